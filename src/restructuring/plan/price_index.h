#pragma once
// The monthly changes of the price index from January 1993 to August 2014
// and the uplift of a restructured debt: the sum of the changes from the
// debt's due month up to April 2014 replaces the late-payment surcharge.

#include <QDate>

#include <map>
#include <optional>

#include "common/money.h"

namespace mrx::restructuring {

// The last month whose change is counted (April 2014).
inline constexpr int kLastIndexYear = 2014;
inline constexpr int kLastIndexMonth = 4;

// The change of one month in hundredths of a percent (3.32 % is 332);
// nothing for a month outside the table.
[[nodiscard]] std::optional<int> indexChange(int year, int month);

// TEFEHESAPLA: the coefficient of a due month, the changes from that month
// up to April 2014 summed and divided by 100, rounded to two decimals
// (halves away from zero): January 2014 sums 5.53 and gives 0.06. Months
// before January 1993 have no value and count 0, so an earlier due month
// sums every month from January 1993; a month after April 2014 gives 0.
// Held as an amount (0.06 is Money of 600 units).
[[nodiscard]] Money TEFEHESAPLA(int year, int month);

// ANABORC × coefficient + ANABORC, to the ten-thousandth (ties to even);
// beyond the largest amount it stops there.
[[nodiscard]] Money upliftedAmount(Money anaborc, Money coefficient);

// DETHESAPLA: the restructured amount of a whole accrual from its principal
// (TUTAR + KDV) per due date: each date's principal uplifted by its
// month's coefficient, the sum (stopping at the largest amount) rounded to
// two decimals.
[[nodiscard]] Money DETHESAPLA(const std::map<QDate, Money>& principalByDueDate);

}  // namespace mrx::restructuring
