#include "common/surcharge.h"

#include <algorithm>

namespace mrx {

namespace {

constexpr long double kFixedMonthlyRate = 0.75L / 100.0L;

// Saturday and Sunday due dates move to the following Monday.
DateTime afterWeekend(DateTime due) {
    if (due.dayOfWeek() == 6) due = due.addHours(48);
    if (due.dayOfWeek() == 7) due = due.addHours(24);
    return due;
}

long double rateOf(const RateRow& row) { return static_cast<long double>(row.ORAN) / 100.0L; }

Money takeDiscount(Money& fee, int percent, Money& discount) {
    if (percent > 0) {
        discount = fee.multipliedBy(static_cast<long double>(percent) / 100.0L);
        fee -= discount;
    }
    return fee;
}

Money fromRateTable(const SurchargeSettings& settings, const std::vector<RateRow>& rates, Money amount,
                    DateTime due, DateTime calc, DateTime now, Money& discount) {
    if (rates.empty()) return {};
    const QDate calcDay = calc.date();
    DateTime prev = due;
    long double rate = rateOf(rates.front());
    bool moved = false;
    bool any = false;
    Money fee;
    const RateRow* last = nullptr;
    for (const RateRow& row : rates) {
        if (row.TAR > calcDay) break;
        any = true;
        last = &row;
        const DateTime from = DateTime::of(row.TAR);
        if (prev < from) {
            // The interval up to a rate change is charged at the rate in
            // force before it, in whole months.
            fee += amount.multipliedBy(static_cast<long double>(MonthsBetween(from, prev)) * rate);
            prev = from;
            moved = true;
        }
        rate = rateOf(row);
    }
    if (!moved) {
        rate = any ? rateOf(*last) : 0.0L;
        prev = due;
    }
    std::int64_t months = MonthsBetween(calc, prev);
    const std::int64_t days = DaysBetween(prev, calc);
    if (settings.GBSEK == "A") {
        if (months == 0 && now > prev) months = 1;
        fee += amount.multipliedBy(static_cast<long double>(months) * rate);
        takeDiscount(fee, settings.GBIND, discount);
    } else if (settings.GBSEK == "G" && days > 0) {
        fee += amount.multipliedBy(static_cast<long double>(days) * (rate / 30.0L));
        takeDiscount(fee, settings.GBIND, discount);
    }
    return fee;
}

}  // namespace

SurchargeRules::SurchargeRules(SurchargeSettings settings, std::vector<RateRow> rates)
    : settings_(std::move(settings)), rates_(std::move(rates)) {
    std::stable_sort(rates_.begin(), rates_.end(),
                     [](const RateRow& a, const RateRow& b) { return a.TAR < b.TAR; });
}

void SurchargeRules::addAccount(const QString& tur, const QString& yhkod, AccountSwitches switches) {
    byTypeAndCode_.try_emplace({tur, yhkod}, switches);
    byCode_.try_emplace(yhkod, std::move(switches));
}

const AccountSwitches* SurchargeRules::account(const QString& tur, const QString& yhkod) const {
    if (auto it = byTypeAndCode_.find({tur, yhkod}); it != byTypeAndCode_.end()) return &it->second;
    if (auto it = byCode_.find(yhkod); it != byCode_.end()) return &it->second;
    return nullptr;
}

Money roundUpToStep(Money amount, Money step) {
    if (step <= Money()) return amount;
    const Money whole = amount.wholeLira();
    return step > amount.fraction() ? whole + step : whole + Money::fromLira(1);
}

Surcharge computeSurcharge(const AccountSwitches* account, const SurchargeSettings& settings,
                           const std::vector<RateRow>& rates, Money amount, DateTime dueDate,
                           DateTime calcDate, DateTime now) {
    Surcharge out;
    if (settings.GBIND == 100 || amount.isNegative()) return out;
    const DateTime due = afterWeekend(dueDate);
    if (due > calcDate.addDays(-1)) return out;  // not a full day overdue
    if (!account || account->GEC != "E") return out;

    Money fee;
    if (account->YOR == "1") {
        const auto months = static_cast<long double>(MonthsBetween(calcDate, due));
        fee = amount.multipliedBy(months * kFixedMonthlyRate);
    } else {
        fee = fromRateTable(settings, rates, amount, due, calcDate, now, out.discount);
    }
    // Less than a whole month at the fixed rate, or any other zero fee,
    // stays zero: the step only rounds a fee there is.
    if (fee > Money()) fee = roundUpToStep(fee, settings.GYUV);
    out.fee = fee.roundedToKurus();
    return out;
}

Surcharge GECIKMEBEDELI(const SurchargeRules& rules, const QString& tur, const QString& yhkod,
                        Money amount, DateTime dueDate, DateTime calcDate, DateTime now) {
    return computeSurcharge(rules.account(tur, yhkod), rules.settings(), rules.rates(), amount, dueDate,
                            calcDate, now);
}

}  // namespace mrx
