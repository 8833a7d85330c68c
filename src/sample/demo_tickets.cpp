/*
 * Writes the ticket office's rows for the demo: ticket types, payers, handed-out ranges and
 * collections. TicketBooks must run types() before books(), because books name the type's BKOD,
 * and books() before collect(), because collect() stamps the books. Range and accrual numbers come
 * from counters that continue across books() calls. Voucher, receipt and line numbers come from
 * the generators. writeTicketExample makes these calls in order: open ranges, then the books it
 * collects, then one desk collection and two office collections.
 */
#include "sample/demo_tickets.h"

#include <QString>

#include <vector>

#include "common/money.h"
#include "data/generators.h"
#include "data/statement.h"
#include "sample/demo_water.h"

namespace mrx::sample::demo {

namespace {

// The index of each type in this array is TicketRange::type, and the price is in lira.
const TicketType kTypes[] = {{"OTO", "Otopark Bileti", 5, 100},
                             {"PZR", "Pazar Yeri Bileti", 10, 100},
                             {"WC", "Umumi Tuvalet Bileti", 2, 50},
                             {"MZE", "Müze Giriş Bileti", 20, 25}};

// Open ranges of the busy payer: ten books of four types.
const TicketRange kBusyOpen[] = {{0, 1001, 1100, 40}, {0, 1101, 1200, 30}, {0, 1201, 1300, 12}, {1, 501, 600, 35},
                           {1, 601, 700, 20},   {1, 701, 800, 8},    {2, 2001, 2050, 25}, {2, 2051, 2100, 5},
                           {3, 3001, 3025, 18}, {3, 3026, 3050, 3}};
// The second payer's open ranges, one each of the toilet, parking and museum types.
const TicketRange kOtherOpen[] = {{2, 2101, 2150, 15}, {0, 1301, 1400, 9}, {3, 3051, 3075, 2}};
// Paid: two books at desk 1, one each in the two collections of the ticket office.
const TicketRange kPaidAtDesk[] = {{0, 801, 900, 60}, {0, 901, 1000, 50}};
// Each of these two books is collected on a voucher of its own, so one can be cancelled and the
// other deleted.
const TicketRange kPaidElsewhere[] = {{1, 301, 400, 45}, {1, 401, 500, 42}};

// USRNO on vouchers taken at the desk, and 0 for the ticket office's.
constexpr int kDeskCashier = 1;    // AYILMAZ

Money amountOf(const TicketRange& r) { return ticketAmount(r.type, r.basno, r.sonno); }

}  // namespace

// A view of the static array, valid for the program's life.
std::span<const TicketType> ticketTypes() { return kTypes; }

// `type` must index kTypes (0 to 3).
Money ticketAmount(int type, int basno, int sonno) {
    // Tickets counted inclusively, times the price, times 100 kuruş. For {0,1001,1100}: 100 × 5 ×
    // 100 = 50000 kuruş, i.e. 500,00. The count is widened before the multiplication.
    return Money::fromKurus(static_cast<std::int64_t>(sonno - basno + 1) * kTypes[type].price * 100);
}

// The account TUR "8", YHKOD "93" is the one collect() writes its lines on.
void TicketBooks::types() {
    // The revenue account the ticket lines are written on.
    data::Statement(tr_, insertSql("HESKOD", {"TUR", "YHKOD", "YHADI", "HKOD", "KDV", "KDVOR"}))
        .bind("TUR", "8").bind("YHKOD", "93").bind("YHADI", QStringLiteral("Bilet Satış Gelirleri"))
        .bind("HKOD", "600.01.93").bind("KDV", "H").bind("KDVOR", 0.0)
        .execute();
    data::Statement st(tr_, insertSql("BILET", {"BKOD", "ACIK"}));
    for (const TicketType& t : kTypes) st.bind("BKOD", t.bkod).bind("ACIK", QString::fromUtf8(t.name)).execute();
}

void TicketBooks::payer(int mukno, int teksicno) {
    data::Statement(tr_, insertSql("BLTMUK", {"MUKNO", "TEKSICNO"}))
        .bind("MUKNO", mukno)
        .bind("TEKSICNO", teksicno)
        .execute();
}

// For the calls of writeTicketExample, the busy payer's ten open ranges get HARNO 1..10 and THKNO
// 7001..7010. The other payer's ranges get 11..13, the desk books 14 and 15, and the office books
// 16 and 17. THSNO 0 marks a book unpaid until collect() stamps it.
std::vector<TicketBook> TicketBooks::books(int mukno, const TicketRange* first, const TicketRange* end) {
    data::Statement st(tr_, insertSql("BLTTHK", {"HARNO", "BKOD", "BASNO", "SONNO", "TUTAR", "THKNO", "MUKNO",
                                                 "TARIH", "THSNO"}));
    std::vector<TicketBook> made;
    for (const TicketRange* r = first; r != end; ++r) {
        const TicketBook b{nextRange_++, nextAccrual_++, *r};
        st.bind("HARNO", b.harno).bind("BKOD", kTypes[r->type].bkod).bind("BASNO", r->basno)
            .bind("SONNO", r->sonno).bind("TUTAR", amountOf(*r)).bind("THKNO", b.thkno).bind("MUKNO", mukno)
            .bind("TARIH", today_.addDays(-r->daysAgo)).bind("THSNO", 0)
            .execute();
        made.push_back(b);
    }
    return made;
}

// One voucher and one receipt number cover all books of the call.
int TicketBooks::collect(int teksicno, int mukno, const std::vector<TicketBook>& paid, bool atDesk, int daysAgo) {
    const QDate day = today_.addDays(-daysAgo);
    const int thsfisno = static_cast<int>(data::nextId(tr_, data::Generator::THSFISNO));
    const int makno = static_cast<int>(data::nextId(tr_, data::Generator::MAKNO));
    Money total;
    data::Statement line(tr_, insertSql("THKTHS", {"THSFISNO", "TEKSICNO", "TUTAR", "TUR", "YHKOD", "KDV", "GEC",
                                                   "THKFISNO", "YIL", "DONEM", "MAKNO", "MUKNO", "ILGNO", "HARNO",
                                                   "VTAR", "TAKNO", "BELGENO", "TAKFISNO", "YFISNO", "YTAKNO",
                                                   "ICRANO", "EICRNO"}));
    data::Statement stamp(tr_, "UPDATE BLTTHK SET THSNO=:TN WHERE HARNO=:HN");
    for (const TicketBook& b : paid) {
        // Each line names its book twice: THKFISNO carries the book's accrual number and ILGNO its
        // BLTTHK HARNO. The line's own HARNO comes from the generator, apart from the book's.
        const Money amount = amountOf(b.range);
        total += amount;
        line.bind("THSFISNO", thsfisno).bind("TEKSICNO", teksicno).bind("TUTAR", amount).bind("TUR", "8")
            .bind("YHKOD", "93").bind("KDV", Money()).bind("GEC", Money()).bind("THKFISNO", b.thkno)
            .bind("YIL", QString::number(day.year())).bind("DONEM", day.month()).bind("MAKNO", makno)
            .bind("MUKNO", mukno).bind("ILGNO", b.harno)
            .bind("HARNO", static_cast<int>(data::nextId(tr_, data::Generator::HARNO))).bind("VTAR", day)
            .bind("TAKNO", 0).bind("BELGENO", 0).bind("TAKFISNO", 0).bind("YFISNO", 0).bind("YTAKNO", 0)
            .bind("ICRANO", 0).bind("EICRNO", 0)
            .execute();
        // Ties the book to the voucher, marking it paid.
        stamp.bind("TN", thsfisno).bind("HN", b.harno).execute();
    }
    // The voucher's total is the sum of its lines. The two desk books of 500,00 each give
    // 1.000,00.
    data::Statement(tr_, insertSql("TAHSIL", {"THSFISNO", "TEKSICNO", "TUTAR", "ODTUR", "TUR", "THSTUR", "MUKNO",
                                              "USRNO", "MAKNO", "TARIH", "ACIK", "VEZ", "BELGENO", "IRSNO"}))
        .bind("THSFISNO", thsfisno).bind("TEKSICNO", teksicno).bind("TUTAR", total).bind("ODTUR", "N")
        .bind("TUR", "8").bind("THSTUR", "N").bind("MUKNO", mukno).bind("USRNO", atDesk ? kDeskCashier : 0)
        .bind("MAKNO", makno).bind("TARIH", day).bind("ACIK", QStringLiteral("Bilet Tahsilatı"))
        .bind("VEZ", atDesk ? "E" : "H").bind("BELGENO", 0).bind("IRSNO", 0)
        .execute();
    return thsfisno;
}


// The payers take MUKNO 1 and 2, tied to registry records 5 and 6.
TicketExample writeTicketExample(data::Transaction& tr, const QDate& today) {
    constexpr int kBusyRecord = 5;
    constexpr int kOtherRecord = 6;
    TicketExample out{1, 2, 0, 0, 0};
    TicketBooks w(tr, today);
    w.types();
    w.payer(out.busyPayer, kBusyRecord);
    w.payer(out.otherPayer, kOtherRecord);
    (void)w.books(out.busyPayer, std::begin(kBusyOpen), std::end(kBusyOpen));
    (void)w.books(out.otherPayer, std::begin(kOtherOpen), std::end(kOtherOpen));
    // The collected books are written last, so they take the highest range numbers.
    const std::vector<TicketBook> atDesk = w.books(out.busyPayer, std::begin(kPaidAtDesk), std::end(kPaidAtDesk));
    const std::vector<TicketBook> elsewhere =
        w.books(out.busyPayer, std::begin(kPaidElsewhere), std::end(kPaidElsewhere));
    // Collected 50 days ago, after the desk books were handed out 60 and 50 days ago.
    out.deskVoucher = w.collect(kBusyRecord, out.busyPayer, atDesk, true, 50);
    // The office books are collected 45 and 42 days ago, on the days they were handed out, each on
    // its own voucher.
    out.toCancel = w.collect(kBusyRecord, out.busyPayer, {elsewhere[0]}, false, 45);
    out.toDelete = w.collect(kBusyRecord, out.busyPayer, {elsewhere[1]}, false, 42);
    return out;
}

}  // namespace mrx::sample::demo
