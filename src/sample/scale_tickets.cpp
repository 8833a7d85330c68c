#include "sample/scale_tickets.h"

#include <QString>

#include <algorithm>

#include "data/bulk_insert.h"
#include "sample/demo_tickets.h"

// Books go out to every payer at its own pace, numbered per type in the
// order they went out; a payer comes to a desk every so often and pays the
// oldest books it holds, at most four on one receipt.

namespace mrx::sample::scale {

namespace {

using demo::Dice;

constexpr std::size_t kBusy = 0;
// Four books fit a receipt's body however it prints: four lines one by one,
// or at most four types of two lines each, a list of four ranges within 60
// characters.
constexpr int kMostPerCollection = 4;
constexpr int kFirstTicket = 100001;
// Books go out from a month before the year of collections.
constexpr int kHandedBeforeYear = 30;
// A book is paid two days after it went out at the earliest.
constexpr int kSellingDays = 2;
// The busy payer has paid nothing in the last month.
constexpr int kBusyOwes = 30;

struct Handout {
    std::int32_t day = 0;
    std::int32_t payer = 0;
    std::uint8_t type = 0;
};

std::int32_t julian(const QDate& d) { return static_cast<std::int32_t>(d.toJulianDay()); }

// Registry numbers spread over the registry, the heavy record skipped.
int payerRecord(int k, int payers, int records, int heavy) {
    const int step = std::max(1, records / (payers + 1));
    const int no = step * (k + 1);
    return no == heavy ? no + 1 : no;
}

struct Pace {
    int handEvery = 0;  // days between two books; 0: every day or two (the busy payer)
    int payEvery = 0;   // days between two payments; 0: every three to five
};

std::vector<Handout> handOut(Plan& plan, int payers, std::vector<Pace>& paces, Dice& dice) {
    const int types = static_cast<int>(demo::ticketTypes().size());
    const std::int32_t today = julian(plan.today);
    const std::int32_t first = today - kCollectionDays + 1 - kHandedBeforeYear;
    const int records = static_cast<int>(plan.registry.size());
    std::vector<Handout> out;
    for (int p = 0; p < payers; ++p) {
        plan.ticketPayers.push_back({payerRecord(p, payers, records, plan.heavyRecord), p + 1});
        const bool busy = static_cast<std::size_t>(p) == kBusy;
        const int mainType = dice.between(0, types - 1);
        const int otherType = dice.chance(20) ? dice.between(0, types - 1) : mainType;
        Pace pace;
        if (!busy) {
            pace.handEvery = dice.between(7, 30);
            pace.payEvery = pace.handEvery + dice.between(0, 10);
        }
        paces.push_back(pace);
        for (std::int32_t day = first + dice.between(0, 6); day <= today;
             day += busy ? dice.between(1, 2) : pace.handEvery + dice.between(-3, 3)) {
            const int type = busy ? dice.between(0, types - 1) : (dice.chance(75) ? mainType : otherType);
            out.push_back({day, p, static_cast<std::uint8_t>(type)});
        }
    }
    std::sort(out.begin(), out.end(), [](const Handout& a, const Handout& b) {
        return a.day != b.day ? a.day < b.day : a.payer < b.payer;
    });
    return out;
}

// The books numbered per type as they went out, then laid out payer by
// payer, each payer's in the order they went out.
void numberBooks(Plan& plan, const std::vector<Handout>& out) {
    const std::span<const demo::TicketType> types = demo::ticketTypes();
    std::vector<int> next(types.size(), kFirstTicket);
    for (const Handout& h : out) {
        TicketRange r;
        r.basno = next[h.type];
        r.sonno = r.basno + types[h.type].book - 1;
        next[h.type] = r.sonno + 1;
        r.amount = demo::ticketAmount(h.type, r.basno, r.sonno);
        r.handedOut = h.day;
        r.payer = h.payer;
        r.type = h.type;
        plan.ticketRanges.push_back(r);
    }
    std::stable_sort(plan.ticketRanges.begin(), plan.ticketRanges.end(),
                     [](const TicketRange& a, const TicketRange& b) { return a.payer < b.payer; });
}

// The payer's visits to a desk, each paying its oldest books; returns the
// books paid.
std::int64_t payBooks(Plan& plan, std::int32_t from, std::int32_t to, const Pace& pace, bool busy, Dice& dice) {
    const std::int32_t today = julian(plan.today);
    const std::int32_t stop = busy ? today - kBusyOwes : today;
    std::int32_t next = from;
    std::int64_t paid = 0;
    for (std::int32_t visit = today - kCollectionDays + 1 + dice.between(0, busy ? 4 : pace.payEvery);
         visit <= stop && next < to; visit += busy ? dice.between(3, 5) : pace.payEvery + dice.between(-3, 3)) {
        int count = 0;
        while (next + count < to && count < kMostPerCollection &&
               plan.ticketRanges[static_cast<std::size_t>(next + count)].handedOut <= visit - kSellingDays) {
            ++count;
        }
        if (count == 0) continue;
        plan.ticketGroups.push_back({next, visit, static_cast<std::uint16_t>(count)});
        next += count;
        paid += count;
    }
    return paid;
}

}  // namespace

std::int64_t planTickets(Plan& plan, const ScaleOptions& options, Dice& dice) {
    plan.ticketPayers.clear();
    plan.ticketRanges.clear();
    plan.ticketGroups.clear();
    if (!hasTicketOffice(options)) return 0;
    const int payers = ticketPayersFor(static_cast<int>(plan.registry.size()));
    std::vector<Pace> paces;
    numberBooks(plan, handOut(plan, payers, paces, dice));
    std::int64_t lines = 0;
    std::int32_t from = 0;
    const auto count = static_cast<std::int32_t>(plan.ticketRanges.size());
    for (int p = 0; p < payers; ++p) {
        std::int32_t to = from;
        while (to < count && plan.ticketRanges[static_cast<std::size_t>(to)].payer == p) ++to;
        lines += payBooks(plan, from, to, paces[static_cast<std::size_t>(p)], static_cast<std::size_t>(p) == kBusy,
                          dice);
        from = to;
    }
    // The office takes a small share of the year, or none.
    if (lines > options.lines / 10 || static_cast<int>(plan.ticketGroups.size()) > options.collections / 4) {
        plan.ticketPayers.clear();
        plan.ticketRanges.clear();
        plan.ticketGroups.clear();
        return 0;
    }
    return lines;
}

std::int64_t writeTickets(data::Transaction& tr, const Plan& plan, int year, int lastHarno) {
    if (plan.ticketPayers.empty()) return 0;
    demo::TicketBooks(tr, plan.today).types();
    data::BulkInsert payers(tr, "BLTMUK", {"MUKNO", "TEKSICNO"});
    for (const TicketPayer& p : plan.ticketPayers) payers.bind("MUKNO", p.mukno).bind("TEKSICNO", p.teksicno).execute();
    payers.flush();
    const std::span<const demo::TicketType> types = demo::ticketTypes();
    data::BulkInsert books(tr, "BLTTHK",
                           {"HARNO", "BKOD", "BASNO", "SONNO", "TUTAR", "THKNO", "MUKNO", "TARIH", "THSNO"});
    data::BulkInsert lines(tr, "THKTHS", {"THSFISNO", "TEKSICNO", "TUTAR", "TUR", "YHKOD", "KDV", "GEC", "THKFISNO",
                                          "YIL", "DONEM", "MAKNO", "MUKNO", "ILGNO", "HARNO", "VTAR", "TAKNO",
                                          "BELGENO", "TAKFISNO", "YFISNO", "YTAKNO", "ICRANO", "EICRNO"});
    for (std::size_t i = 0; i < plan.ticketRanges.size(); ++i) {
        const TicketRange& r = plan.ticketRanges[i];
        const TicketPayer& payer = plan.ticketPayers[static_cast<std::size_t>(r.payer)];
        const int harno = static_cast<int>(i) + 1;
        const int thkno = ticketAccrualNumber(static_cast<int>(i));
        books.bind("HARNO", harno).bind("BKOD", types[r.type].bkod).bind("BASNO", r.basno).bind("SONNO", r.sonno)
            .bind("TUTAR", r.amount).bind("THKNO", thkno).bind("MUKNO", payer.mukno)
            .bind("TARIH", QDate::fromJulianDay(r.handedOut)).bind("THSNO", r.collection + 1);
        books.execute();
        if (r.collection < 0) continue;
        const Collection& c = plan.collections[static_cast<std::size_t>(r.collection)];
        const QDate day = QDate::fromJulianDay(c.date);
        lines.bind("THSFISNO", r.collection + 1).bind("TEKSICNO", payer.teksicno).bind("TUTAR", r.amount)
            .bind("TUR", "8").bind("YHKOD", "93").bind("KDV", Money()).bind("GEC", Money()).bind("THKFISNO", thkno)
            .bind("YIL", QString::number(year)).bind("DONEM", day.month()).bind("MAKNO", c.makno)
            .bind("MUKNO", payer.mukno).bind("ILGNO", harno).bind("HARNO", ++lastHarno).bind("VTAR", day)
            .bind("TAKNO", 0).bind("BELGENO", 0).bind("TAKFISNO", 0).bind("YFISNO", 0).bind("YTAKNO", 0)
            .bind("ICRANO", 0).bind("EICRNO", 0);
        lines.execute();
    }
    books.flush();
    lines.flush();
    return lines.rows();
}

}  // namespace mrx::sample::scale
