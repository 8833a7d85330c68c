#include "common/surcharge.h"

#include <algorithm>
#include <cmath>

namespace mrx {

namespace {

// The fixed rate of 0,75 % a month as a fraction of the amount.
constexpr std::int64_t kFixedRateNumerator = 75;
constexpr std::int64_t kFixedRateDenominator = 10000;
// A rate's units (ten-thousandths of a percent) as a fraction of the amount.
constexpr std::int64_t kRateDenominator = RatePercent::kUnitsPerPercent * 100;
// The daily rate is the monthly one over 30, divided last.
constexpr std::int64_t kDaysPerRateMonth = 30;

// Saturday and Sunday due dates move to the following Monday.
DateTime afterWeekend(DateTime due) {
    if (due.dayOfWeek() == 6) due = due.addHours(48);
    if (due.dayOfWeek() == 7) due = due.addHours(24);
    return due;
}

// amount × periods × rate, each product rounded once.
Money charged(Money amount, std::int64_t periods, RatePercent rate, std::int64_t periodsPerMonth = 1) {
    return amount.multipliedExactly(periods, rate.units(), kRateDenominator * periodsPerMonth);
}

void takeDiscount(Money& fee, int percent, Money& discount) {
    if (percent > 0) {
        discount = fee.multipliedExactly(1, percent, 100);
        fee -= discount;
    }
}

Money fromRateTable(const SurchargeSettings& settings, int discountPercent, const std::vector<RateRow>& rates,
                    Money amount, DateTime due, DateTime calc, DateTime now, Money& discount) {
    if (rates.empty()) return {};
    const QDate calcDay = calc.date();
    DateTime prev = due;
    RatePercent rate = rates.front().ORAN;
    bool moved = false;
    const RateRow* last = nullptr;
    Money fee;
    for (const RateRow& row : rates) {
        if (row.TAR > calcDay) break;
        last = &row;
        const DateTime from = DateTime::of(row.TAR);
        if (prev < from) {
            // The interval up to a rate change is charged at the rate in
            // force before it, in whole months.
            fee = fee.plusSaturated(charged(amount, MonthsBetween(from, prev), rate));
            prev = from;
            moved = true;
        }
        rate = row.ORAN;
    }
    if (!moved) {
        rate = last ? last->ORAN : RatePercent();
        prev = due;
    }
    std::int64_t months = MonthsBetween(calc, prev);
    const std::int64_t days = DaysBetween(prev, calc);
    if (settings.GBSEK == "A") {
        if (months == 0 && now > prev) months = 1;
        fee = fee.plusSaturated(charged(amount, months, rate));
        takeDiscount(fee, discountPercent, discount);
    } else if (settings.GBSEK == "G" && days > 0) {
        fee = fee.plusSaturated(charged(amount, days, rate, kDaysPerRateMonth));
        takeDiscount(fee, discountPercent, discount);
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

RatePercent RatePercent::fromDouble(double percent) {
    if (!std::isfinite(percent)) return {};
    // Far beyond any rate, and still inside the range of the units.
    constexpr double kLimit = 1e14;
    return fromUnits(std::llround(std::clamp(percent, -kLimit, kLimit) * static_cast<double>(kUnitsPerPercent)));
}

Money roundUpToStep(Money amount, Money step) {
    if (step <= Money()) return amount;
    const Money whole = amount.wholeLira();
    return whole.plusSaturated(step > amount.fraction() ? step : Money::fromLira(1));
}

Surcharge computeSurcharge(const AccountSwitches* account, const SurchargeSettings& settings,
                           const std::vector<RateRow>& rates, Money amount, DateTime dueDate,
                           DateTime calcDate, DateTime now) {
    Surcharge out;
    // A discount above 100 % is none of the surcharge; below 0 no discount.
    const int discountPercent = std::clamp(settings.GBIND, 0, 100);
    if (discountPercent == 100 || amount.isNegative()) return out;
    const DateTime due = afterWeekend(dueDate);
    if (due > calcDate.addDays(-1)) return out;  // not a full day overdue
    if (!account || account->GEC != "E") return out;

    Money fee;
    if (account->YOR == "1") {
        fee = amount.multipliedExactly(MonthsBetween(calcDate, due), kFixedRateNumerator, kFixedRateDenominator);
    } else {
        fee = fromRateTable(settings, discountPercent, rates, amount, due, calcDate, now, out.discount);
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
