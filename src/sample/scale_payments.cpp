#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "common/datetime.h"
#include "sample/scale_plan.h"

// Which groups of lines were paid is drawn over all of them at once, so that
// exactly as many collections come out as asked: each group gets a random
// key weighted by how likely such a debt is paid (weighted sampling without
// replacement) and the highest keys are paid.

namespace mrx::sample::scale {

namespace {

using demo::Dice;

std::int32_t julian(const QDate& d) { return static_cast<std::int32_t>(d.toJulianDay()); }

struct Window {
    std::int32_t first = 0;  // the first day of the year of collections
    std::int32_t today = 0;
};

// A whole voucher is one group; a line voucher's lines of one due date are one.
void makeGroups(Plan& plan) {
    plan.groups.clear();
    for (std::size_t vi = 0; vi < plan.vouchers.size(); ++vi) {
        const Voucher& v = plan.vouchers[vi];
        const auto end = v.firstLine + v.lineCount;
        for (std::int32_t from = v.firstLine; from < end;) {
            std::int32_t to = from + 1;
            if (v.thsdur == 'T') {
                to = end;
            } else {
                const std::int32_t due = plan.lines[static_cast<std::size_t>(from)].due;
                while (to < end && plan.lines[static_cast<std::size_t>(to)].due == due) ++to;
            }
            plan.groups.push_back({static_cast<std::int32_t>(vi), from, static_cast<std::uint16_t>(to - from)});
            from = to;
        }
    }
}

// Overdue debts of the last year are paid most; old arrears and debts not
// yet due less.
double payLikelihood(std::int32_t due, const Window& w) {
    if (due > w.today) return 0.15;
    return due >= w.first ? 0.8 : 0.25;
}

std::vector<std::int32_t> choosePaidGroups(const Plan& plan, int collections, const Window& w, Dice& dice) {
    struct Keyed {
        double key;
        std::int32_t group;
    };
    std::vector<Keyed> keyed;
    for (std::size_t g = 0; g < plan.groups.size(); ++g) {
        const Group& group = plan.groups[g];
        const Voucher& v = plan.vouchers[static_cast<std::size_t>(group.voucher)];
        if (v.teksicno == plan.heavyRecord || v.icrano > 0) continue;
        const double u = dice.between(1, 1 << 30) / static_cast<double>(1 << 30);
        const double p = payLikelihood(plan.lines[static_cast<std::size_t>(group.firstLine)].due, w);
        keyed.push_back({std::log(u) / p, static_cast<std::int32_t>(g)});
    }
    if (static_cast<std::size_t>(collections) > keyed.size()) {
        throw std::invalid_argument("Veri üretimi: " + std::to_string(collections) + " tahsilat istendi, ödenebilecek " +
                                    std::to_string(keyed.size()) + " borç grubu var; satır sayısını artırın");
    }
    const auto higher = [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key > b.key : a.group < b.group; };
    const auto cut = keyed.begin() + collections;
    std::nth_element(keyed.begin(), cut, keyed.end(), higher);
    std::vector<std::int32_t> paid;
    paid.reserve(static_cast<std::size_t>(collections));
    for (auto it = keyed.begin(); it != cut; ++it) paid.push_back(it->group);
    std::sort(paid.begin(), paid.end());
    return paid;
}

// Paid around the due date when that fell in the year (mostly a little
// before it, else up to three months late), on any day of the year when it
// did not or when that day is not in the year; never before the accrual.
// Drawn again rather than moved to the bounds, so that no day gathers the
// payments that fell outside (the last day is an ordinary day).
std::int32_t payDay(std::int32_t accrued, std::int32_t due, const Window& w, Dice& dice) {
    const std::int32_t lower = std::min(std::max(accrued, w.first), w.today);
    if (due >= w.first && due <= w.today) {
        const std::int32_t day = dice.chance(70) ? due - dice.between(0, 20) : due + dice.between(1, 90);
        if (day >= lower && day <= w.today) return day;
    }
    return dice.between(lower, w.today);
}

// Water is mostly paid at the water desk (the second); a desk's own cashier
// takes most of its money, the users of every desk the rest.
void seatAtDesk(Collection& c, const Rules& rules, char tur, Dice& dice) {
    const int desks = static_cast<int>(rules.desks.size());
    c.desk = static_cast<std::int16_t>(tur == '1' && desks > 1 && dice.chance(60) ? 1 : dice.between(0, desks - 1));
    const std::vector<Desk::User>& users = rules.desks[static_cast<std::size_t>(c.desk)].users;
    int total = 0;
    for (const Desk::User& u : users) total += u.ownDesk ? 8 : 1;
    int pick = dice.between(1, total);
    for (std::size_t i = 0; i < users.size(); ++i) {
        pick -= users[i].ownDesk ? 8 : 1;
        if (pick <= 0) {
            c.user = static_cast<std::int16_t>(i);
            break;
        }
    }
}

Collection drawCollection(const Plan& plan, const Rules& rules, std::int32_t g, const Window& w, Dice& dice) {
    const Group& group = plan.groups[static_cast<std::size_t>(g)];
    const Voucher& v = plan.vouchers[static_cast<std::size_t>(group.voucher)];
    Collection c;
    c.group = g;
    c.date = payDay(v.date, plan.lines[static_cast<std::size_t>(group.firstLine)].due, w, dice);
    seatAtDesk(c, rules, v.tur, dice);
    const int roll = dice.between(1, 100);
    c.odtur = roll <= 80 ? 'N' : (roll <= 95 ? 'K' : 'B');
    return c;
}

// Ticket money is taken in cash, on the day the payer brought it.
Collection ticketCollection(const Plan& plan, const Rules& rules, std::int32_t g, Dice& dice) {
    Collection c;
    c.group = g;
    c.ticket = true;
    c.date = plan.ticketGroups[static_cast<std::size_t>(g)].date;
    seatAtDesk(c, rules, '8', dice);
    c.odtur = 'N';
    return c;
}

// In date order, as the desks issued them: voucher numbers overall, receipt
// numbers per desk.
void numberCollections(Plan& plan, const Rules& rules) {
    std::sort(plan.collections.begin(), plan.collections.end(), [](const Collection& a, const Collection& b) {
        if (a.date != b.date) return a.date < b.date;
        return a.ticket != b.ticket ? b.ticket : a.group < b.group;
    });
    std::vector<std::int32_t> last(rules.desks.size(), 0);
    for (Collection& c : plan.collections) c.makno = ++last[static_cast<std::size_t>(c.desk)];
    for (std::size_t d = 0; d < rules.desks.size(); ++d) plan.lastReceipt[rules.desks[d].vezno] = last[d];
}

// Each paid line (and ticket range) points at its collection; a line
// carries the surcharge charged when it was paid after its due date.
void chargeSurcharges(Plan& plan, const Rules& rules) {
    for (std::size_t ci = 0; ci < plan.collections.size(); ++ci) {
        const Collection& c = plan.collections[ci];
        if (c.ticket) {
            const TicketGroup& paid = plan.ticketGroups[static_cast<std::size_t>(c.group)];
            for (std::int32_t ri = paid.firstRange; ri < paid.firstRange + paid.rangeCount; ++ri)
                plan.ticketRanges[static_cast<std::size_t>(ri)].collection = static_cast<std::int32_t>(ci);
            continue;
        }
        const Group& group = plan.groups[static_cast<std::size_t>(c.group)];
        const DateTime paid = DateTime::of(QDate::fromJulianDay(c.date));
        for (std::int32_t li = group.firstLine; li < group.firstLine + group.lineCount; ++li) {
            Line& line = plan.lines[static_cast<std::size_t>(li)];
            line.collection = static_cast<std::int32_t>(ci);
            if (c.date <= line.due) continue;
            const Account& account = rules.accounts[line.account];
            line.fee = computeSurcharge(&account.late, rules.surcharge, rules.rates, line.amount + line.vat,
                                        DateTime::of(QDate::fromJulianDay(line.due)), paid, paid)
                           .fee;
        }
    }
}

}  // namespace

void planPayments(Plan& plan, const Rules& rules, int collections, Dice& dice) {
    if (rules.desks.empty()) throw std::invalid_argument("Veri üretimi: tanımlı vezne yok");
    const Window w{julian(plan.today) - kCollectionDays + 1, julian(plan.today)};
    makeGroups(plan);
    const int tickets = static_cast<int>(plan.ticketGroups.size());
    if (tickets > collections) {
        throw std::invalid_argument("Veri üretimi: " + std::to_string(collections) + " tahsilat istendi, bilet tahsilatı " +
                                    std::to_string(tickets));
    }
    plan.collections.clear();
    plan.collections.reserve(static_cast<std::size_t>(collections));
    for (std::int32_t g : choosePaidGroups(plan, collections - tickets, w, dice))
        plan.collections.push_back(drawCollection(plan, rules, g, w, dice));
    for (std::int32_t g = 0; g < tickets; ++g) plan.collections.push_back(ticketCollection(plan, rules, g, dice));
    numberCollections(plan, rules);
    chargeSurcharges(plan, rules);
}

}  // namespace mrx::sample::scale
