// The voucher's lines in the three variants, built from the work lines alone.
// Every variant credits the revenue (principal, VAT, surcharge), debits the
// refunds, the bank, the card and (merged) the offsets, passes the bank
// amount through cash and cash equivalents, and mirrors the budget revenue on
// the memo accounts: the bank line is what the credits leave, so every
// voucher balances. Accounting keeps kuruş: every line is rounded to the
// kuruş, and the revenue lines together make the collected total rounded to
// the kuruş, the rounding difference riding on the largest principal line.

#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include "accounting/transfer/collection_transfer.h"

namespace mrx::accounting {

namespace {

struct Sums {
    Money TUTAR, KDV, GEC;
};

// Work lines summed per key, in the key's order.
template <typename Key>
std::map<Key, Sums> groupBy(const std::vector<WorkLine>& work, const std::function<bool(const WorkLine&)>& take,
                            const std::function<Key(const WorkLine&)>& key) {
    std::map<Key, Sums> groups;
    for (const WorkLine& l : work) {
        if (!take(l)) continue;
        Sums& s = groups[key(l)];
        s.TUTAR += l.TUTAR;
        s.KDV += l.KDV;
        s.GEC += l.GEC;
    }
    return groups;
}

bool isKind(const WorkLine& l, const char* kind) { return l.kind == QLatin1String(kind); }
// Codes of the balance sheet's third class (refunds, VAT, offsets) have no
// budget revenue to mirror.
bool hasBudgetMemo(const QString& code) { return !code.startsWith(QLatin1Char('3')); }
QString memoAccount(const QString& code) { return QStringLiteral("800.") + accountTail(code); }

// Lines rounded one by one may miss their rounded whole by a few kuruş (two
// instalment shares of 58,3334 and 33,3333 are 91,66 of 91,67): the largest
// line of the group, a principal one first, takes the difference.
struct RoundedGroup {
    Money exact, booked;
    int largest = -1;
    Money largestSize;
    bool largestIsPrincipal = false;

    void add(int index, Money exactAmount, Money bookedAmount, bool principal) {
        exact += exactAmount;
        booked += bookedAmount;
        const Money size = bookedAmount.isNegative() ? -bookedAmount : bookedAmount;
        if (largest < 0 || (principal && !largestIsPrincipal) ||
            (principal == largestIsPrincipal && size > largestSize)) {
            largest = index;
            largestSize = size;
            largestIsPrincipal = principal;
        }
    }
};

class Writer {
public:
    // A negative credit is written as a debit of its size, and the other
    // way round: no line carries a negative amount.
    Money credit(const QString& code, Money amount) {
        amount = amount.roundedToKurus();
        if (amount.isNegative()) {
            voucher_.lines.push_back({code, -amount, {}});
        } else {
            voucher_.lines.push_back({code, {}, amount});
        }
        return amount;
    }
    void debit(const QString& code, Money amount) { (void)credit(code, -amount); }

    // A revenue, VAT or surcharge credit; a principal one may take the
    // rounding difference of the whole.
    void revenue(const QString& code, Money amount, bool principal = false) {
        const Money booked = credit(code, amount);
        revenue_.add(lastLine(), amount, booked, principal);
    }

    // The refunds, the bank, the card and the offsets take what the revenue
    // credits brought; the bank amount passes through cash and cash
    // equivalents.
    void settle(const VoucherFigures& f, bool offsets) {
        evenOut(revenue_);
        const Money zero;
        const Money refunds = f.refunds.roundedToKurus(), card = f.card.roundedToKurus();
        const Money offset = offsets ? f.offsets.roundedToKurus() : zero;
        const Money bank = revenue_.booked - refunds - card - offset;
        if (refunds > zero) debit(QStringLiteral("330.99"), refunds);
        debit(f.bankAccount, bank);
        if (card > zero) debit(f.cardAccount, card);
        if (offset > zero) debit(QStringLiteral("330.01.01"), offset);
        for (const char* code : {"100", "108.01"}) {
            debit(QString::fromLatin1(code), bank);
            credit(QString::fromLatin1(code), bank);
        }
        voucher_.bank = bank;
    }
    void memo(const QString& code, Money amount) {
        const Money booked = credit(memoAccount(code), amount);
        budget_.add(lastLine(), amount, booked, true);
    }
    // `lessOnTah`: what the header's TAH leaves out of the revenue.
    // A part that rounds to nothing by itself is no line of the voucher.
    [[nodiscard]] Voucher done(Money lessOnTah = {}) {
        evenOut(budget_);
        debit(QStringLiteral("805"), budget_.booked);
        voucher_.revenue = revenue_.booked;
        voucher_.TAH = revenue_.booked - lessOnTah;
        std::erase_if(voucher_.lines, [](const VoucherLine& l) { return l.BORC.isZero() && l.ALACAK.isZero(); });
        return std::move(voucher_);
    }

private:
    [[nodiscard]] int lastLine() const { return static_cast<int>(voucher_.lines.size()) - 1; }

    // The group's booked lines made its exact whole rounded to the kuruş.
    void evenOut(RoundedGroup& g) {
        const Money missing = g.exact.roundedToKurus() - g.booked;
        if (missing.isZero() || g.largest < 0) return;
        const auto at = voucher_.lines.begin() + g.largest;
        const Money net = at->ALACAK - at->BORC + missing;
        at->ALACAK = net.isNegative() ? Money() : net;
        at->BORC = net.isNegative() ? -net : Money();
        g.booked += missing;
        g.largest = -1;
    }

    Voucher voucher_;
    RoundedGroup revenue_, budget_;
};

Voucher lineByLine(const std::vector<WorkLine>& work, const VoucherFigures& f) {
    Writer w;
    for (const WorkLine& l : work) w.revenue(l.GECSTR, l.TUTAR, isKind(l, kRevenue));
    w.settle(f, false);
    for (const WorkLine& l : work) {
        if (!isKind(l, kVat) && hasBudgetMemo(l.GECSTR)) w.memo(l.GECSTR, l.TUTAR);
    }
    return w.done();
}

using RevenueKey = std::pair<QString, QString>;  // TUR, YHKOD

// The account of the VAT ("K") or surcharge ("G") lines of a revenue code.
QString accountOfKind(const std::vector<WorkLine>& work, const RevenueKey& code, const char* kind) {
    for (const WorkLine& l : work) {
        if (isKind(l, kind) && l.TUR == code.first && l.YHKOD == code.second) return l.GECSTR;
    }
    return QString::fromLatin1(std::strcmp(kind, kVat) == 0 ? kDefaultVatAccount : kDefaultSurchargeAccount);
}

Voucher grouped(const std::vector<WorkLine>& work, const VoucherFigures& f) {
    Writer w;
    // The revenue's own account first, the working year before earlier years.
    using GroupKey = std::tuple<QString, int, QString, QString, QString>;  // MHKOD, −DONEM, TUR, YHKOD, GECSTR
    const auto revenue = groupBy<GroupKey>(
        work, [](const WorkLine& l) { return isKind(l, kRevenue); },
        [](const WorkLine& l) { return GroupKey{l.MHKOD, -l.DONEM, l.TUR, l.YHKOD, l.GECSTR}; });
    std::map<RevenueKey, Sums> carried;
    for (const auto& [key, sums] : revenue) {
        const RevenueKey code{std::get<2>(key), std::get<3>(key)};
        w.revenue(std::get<4>(key), sums.TUTAR, true);
        if (!sums.KDV.isZero()) w.revenue(accountOfKind(work, code, kVat), sums.KDV);
        if (!sums.GEC.isZero()) w.revenue(accountOfKind(work, code, kSurcharge), sums.GEC);
        carried[code].KDV += sums.KDV;
        carried[code].GEC += sums.GEC;
    }
    // VAT and surcharge of a revenue code without principal ride on no
    // revenue line: what their own lines hold beyond what was carried.
    using OwnKey = std::tuple<QString, QString, int, QString>;  // TUR, YHKOD, VAT first, GECSTR
    for (const auto& [key, sums] : groupBy<OwnKey>(
             work, [](const WorkLine& l) { return !isKind(l, kRevenue); },
             [](const WorkLine& l) { return OwnKey{l.TUR, l.YHKOD, isKind(l, kVat) ? 0 : 1, l.GECSTR}; })) {
        const Sums& on = carried[{std::get<0>(key), std::get<1>(key)}];
        const Money left = sums.TUTAR - (std::get<2>(key) == 0 ? on.KDV : on.GEC);
        if (!left.isZero()) w.revenue(std::get<3>(key), left);
    }
    w.settle(f, false);
    // Budget memo on the revenue's own account, a surcharge on the
    // surcharge's account (as its credit).
    using MemoKey = std::tuple<QString, int, QString, QString>;  // account, −DONEM, TUR, YHKOD
    for (const auto& [key, sums] : groupBy<MemoKey>(
             work, [](const WorkLine& l) { return !isKind(l, kVat) && hasBudgetMemo(l.GECSTR); },
             [](const WorkLine& l) {
                 return MemoKey{isKind(l, kSurcharge) ? l.GECSTR : l.MHKOD, -l.DONEM, l.TUR, l.YHKOD};
             })) {
        w.memo(std::get<0>(key), sums.TUTAR);
    }
    return w.done();
}

Voucher merged(const std::vector<WorkLine>& work, const VoucherFigures& f) {
    Writer w;
    // Revenue per account, then one line per VAT account, then per surcharge account.
    for (const char* kind : {kRevenue, kVat, kSurcharge}) {
        for (const auto& [code, sums] : groupBy<QString>(
                 work, [kind](const WorkLine& l) { return isKind(l, kind); },
                 [](const WorkLine& l) { return l.GECSTR; })) {
            w.revenue(code, sums.TUTAR, std::strcmp(kind, kRevenue) == 0);
        }
    }
    w.settle(f, true);
    using MemoKey = std::pair<QString, QString>;  // GECSTR, kind
    for (const auto& [key, sums] : groupBy<MemoKey>(
             work, [](const WorkLine& l) { return !isKind(l, kVat) && hasBudgetMemo(l.GECSTR); },
             [](const WorkLine& l) { return MemoKey{l.GECSTR, l.kind}; })) {
        w.memo(key.first, sums.TUTAR);
    }
    return w.done(f.refunds.roundedToKurus() + f.card.roundedToKurus());
}

}  // namespace

Variant variantOf(bool group, bool merge) {
    if (!group) return Variant::LineByLine;
    return merge ? Variant::Merged : Variant::Grouped;
}

Money Voucher::debits() const {
    Money sum;
    for (const VoucherLine& l : lines) sum += l.BORC;
    return sum;
}

Money Voucher::credits() const {
    Money sum;
    for (const VoucherLine& l : lines) sum += l.ALACAK;
    return sum;
}

Voucher buildVoucher(Variant variant, const std::vector<WorkLine>& work, const VoucherFigures& figures) {
    switch (variant) {
    case Variant::LineByLine: return lineByLine(work, figures);
    case Variant::Grouped: return grouped(work, figures);
    case Variant::Merged: return merged(work, figures);
    }
    return {};
}

}  // namespace mrx::accounting
