// The surcharge rules with their worked examples.

#include <gtest/gtest.h>

#include <limits>

#include "support/qt_print.h"

#include "common/surcharge.h"

using namespace mrx;

namespace {

DateTime at(int y, int mo, int d, int h = 0) { return DateTime::of(QDate(y, mo, d), QTime(h, 0)); }
// Takes kuruş, so lira(10000) is 100,00, the default amount of every case.
Money lira(std::int64_t kurus) { return Money::fromKurus(kurus); }
Money m(const char* text) { return parseMoney(QString::fromUtf8(text)).value(); }
// 2,5 percent is held as 25000 units, i.e. ten-thousandths of a percent.
RatePercent pct(double percent) { return RatePercent::fromDouble(percent); }

// An account has surcharge on (E) or off (H), then its method: 1 is the fixed rate and 2 is the
// rate table.
const AccountSwitches kFixed{"E", "1"};
const AccountSwitches kTable{"E", "2"};
const AccountSwitches kNone{"H", "2"};

// Settings are the last-segment mode (A monthly, G daily, anything else nothing), the discount
// percent and the rounding step. The fee is given in kuruş, and the expected discount and the
// amount default to zero and 100,00.
struct Case {
    const char* why;
    const AccountSwitches* account;
    std::vector<RateRow> rates;
    SurchargeSettings settings;
    DateTime due, calc;
    std::int64_t feeKurus;
    Money discount{};
    Money amount = lira(10000);
};

void check(const Case& c) {
    // The rules are built first and their stored settings and rates are passed on, so each case
    // goes through what SurchargeRules keeps.
    const SurchargeRules rules(c.settings, c.rates);
    // The calculation moment also stands in for the clock, the last argument.
    const Surcharge s = computeSurcharge(c.account, rules.settings(), rules.rates(), c.amount, c.due, c.calc, c.calc);
    EXPECT_EQ(s.fee, lira(c.feeKurus)) << c.why;
    EXPECT_EQ(s.discount, c.discount) << c.why;
}

const std::vector<RateRow> k25From2020 = {{QDate(2020, 1, 1), pct(2.5)}};

}  // namespace

TEST(Gecikmebedeli, WorkedExamples) {
    // Fixed rate: 65 days 10 hours holds 2 average months, and 100,00 × 2 × 0,75 % = 1,50. Table:
    // 2 × 2,5 % = 5,00, and a 20 % discount takes 1,00 off to leave 4,00. Daily: 100,00 × 15 × 2,5
    // % / 30 = 1,25.
    const Case cases[] = {
        {"fixed rate, 2 whole average months", &kFixed, {}, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 150},
        {"fixed rate, step 0,50 lifts 1,50", &kFixed, {}, {"A", 0, lira(50)}, at(2024, 1, 10), at(2024, 3, 15, 10), 200},
        {"fixed rate, less than a month is 0", &kFixed, {}, {"A", 0, {}}, at(2024, 1, 10), at(2024, 2, 5), 0},
        {"step rounding leaves a zero fee at zero", &kFixed, {}, {"A", 0, lira(50)}, at(2024, 1, 10), at(2024, 2, 5), 0},
        {"fixed rate ignores the discount", &kFixed, {}, {"A", 20, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 150},
        {"table, 2 months at 2,5", &kTable, k25From2020, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 500},
        {"table, discount 20", &kTable, k25From2020, {"A", 20, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 400, lira(100)},
        {"table, under a month counts as one", &kTable, k25From2020, {"A", 0, {}}, at(2024, 1, 10), at(2024, 1, 30), 250},
        {"daily, 15 days", &kTable, k25From2020, {"G", 0, {}}, at(2024, 1, 10), at(2024, 1, 25, 9), 125},
        {"daily, halves away from zero: 0,125 is 0,13 (to even it would be 0,12)",
         &kTable, {{QDate(2020, 1, 1), pct(3.75)}}, {"G", 0, {}}, at(2024, 1, 10), at(2024, 1, 11, 9), 13},
        {"rate change: the 22 days before it are charged 0, then 2 months at 3,0",
         &kTable, {{QDate(2023, 1, 1), pct(2.5)}, {QDate(2024, 2, 1), pct(3.0)}}, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 4, 20, 10), 600},
        {"rate change: whole months before it at the old rate",
         &kTable, {{QDate(2023, 1, 1), pct(2.5)}, {QDate(2024, 4, 1), pct(3.0)}}, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 6, 5, 10), 500 + 600},
        {"rates dated after the calculation are not used", &kTable,
         {{QDate(2023, 1, 1), pct(2.5)}, {QDate(2024, 6, 1), pct(9.0)}}, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 500},
        {"no rate in force yet gives 0", &kTable, {{QDate(2025, 1, 1), pct(2.5)}}, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 3, 15, 10), 0},
        {"no rate rows", &kTable, {}, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 0},
        {"another last-segment mode charges nothing", &kTable, k25From2020, {"X", 0, {}},
         at(2024, 1, 10), at(2024, 3, 15, 10), 0},
        {"Saturday due date moves to Monday: Monday afternoon is not overdue", &kTable, k25From2020,
         {"A", 0, {}}, at(2024, 1, 13), at(2024, 1, 15, 14), 0},
        {"Saturday due date: Tuesday morning is overdue", &kTable, k25From2020, {"A", 0, {}},
         at(2024, 1, 13), at(2024, 1, 16, 9), 250},
        {"Sunday due date moves to Monday", &kTable, k25From2020, {"A", 0, {}}, at(2024, 1, 14),
         at(2024, 1, 15, 23), 0},
        {"discount 100 means no surcharge", &kFixed, {}, {"A", 100, {}}, at(2020, 1, 10), at(2024, 3, 15), 0},
        {"discount above 100 reads as 100: no surcharge, never a negative one", &kTable, k25From2020,
         {"A", 150, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 0},
        {"discount above 100 on the fixed rate: no surcharge either", &kFixed, {}, {"A", 101, {}},
         at(2024, 1, 10), at(2024, 3, 15, 10), 0},
        {"discount below 0 reads as 0: nothing taken off, nothing added", &kTable, k25From2020,
         {"A", -20, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 500},
        {"daily, discount below 0 reads as 0", &kTable, k25From2020, {"G", -5, {}}, at(2024, 1, 10),
         at(2024, 1, 25, 9), 125},
        {"account without surcharge", &kNone, k25From2020, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 0},
        {"no such account", nullptr, k25From2020, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 0},
    };
    for (const Case& c : cases) check(c);
}

// Exact halves of a ten-thousandth in every branch. The product is worked by
// hand beside each row: rounded once to four decimals with ties to even, then
// to two decimals with halves away from zero. A rate held as a binary
// fraction lands a hair beside the half and rounds the wrong way.
TEST(Gecikmebedeli, TiesRoundToEvenExactly) {
    const std::vector<RateRow> k15 = {{QDate(2020, 1, 1), pct(1.5)}};
    const std::vector<RateRow> k1 = {{QDate(2020, 1, 1), pct(1.0)}};
    const std::vector<RateRow> k3 = {{QDate(2020, 1, 1), pct(3.0)}};
    // The dates give the counts in each product: 10 January 2024 to 14 July 2025 10:00 holds 18
    // average months, and to 31 January 09:00 holds 21 days.
    const Case ties[] = {
        {"fixed: 13,37 x 18 x 0,75 % = 1,80495 -> 1,8050 -> 1,81", &kFixed, {}, {"A", 0, {}},
         at(2024, 1, 10), at(2025, 7, 14, 10), 181, m("0"), m("13,37")},
        {"fixed with step 0,50: 833,33 x 2 x 0,75 % = 12,49995 -> 12,5000; 0,50 is not below the step -> 13,00",
         &kFixed, {}, {"A", 0, m("0,50")}, at(2024, 1, 10), at(2024, 3, 15, 10), 1300, m("0"), m("833,33")},
        {"one rate: 13,37 x 9 x 1,5 % = 1,80495 -> 1,8050 -> 1,81", &kTable, k15, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 10, 14, 10), 181, m("0"), m("13,37")},
        {"rate change: 58,78 x 3 x 2,75 % = 4,84935 -> 4,8494 before it, + 58,78 x 1 x 2 % = 1,1756 after it"
         " = 6,0250 -> 6,03",
         &kTable, {{QDate(2023, 1, 1), pct(2.75)}, {QDate(2024, 4, 12), pct(2.0)}}, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 5, 17, 10), 603, m("0"), m("58,78")},
        {"daily: 85,95 x 21 x 3 % / 30 = 1,80495 -> 1,8050 -> 1,81", &kTable, k3, {"G", 0, {}},
         at(2024, 1, 10), at(2024, 1, 31, 9), 181, m("0"), m("85,95")},
        {"daily, discount 25: 1,8050 x 25 % = 0,45125 -> 0,4512 (to even); 1,8050 - 0,4512 = 1,3538 -> 1,35",
         &kTable, k3, {"G", 25, {}}, at(2024, 1, 10), at(2024, 1, 31, 9), 135, m("0,4512"), m("85,95")},
        {"discount 50 up: 124,99 x 1 x 1 % = 1,2499; half is 0,62495 -> 0,6250; 1,2499 - 0,6250 = 0,6249 -> 0,62",
         &kTable, k1, {"A", 50, {}}, at(2024, 1, 10), at(2024, 2, 15, 10), 62, m("0,6250"), m("124,99")},
        {"discount 50 down: 125,01 x 1 x 1 % = 1,2501; half is 0,62505 -> 0,6250; 1,2501 - 0,6250 = 0,6251 -> 0,63",
         &kTable, k1, {"A", 50, {}}, at(2024, 1, 10), at(2024, 2, 15, 10), 63, m("0,6250"), m("125,01")},
    };
    for (const Case& c : ties) check(c);
}

// The edges of the rules, worked by hand: the first moment a debt is overdue
// (a due date later than the calculation less one day is not), a rate change
// dated on the due day itself, and step rounding after a discount.
TEST(Gecikmebedeli, EdgesOfOverdueRateChangeAndStep) {
    // A row dated on the due day is in force from the start. A row dated the next day leaves a
    // one-day segment at the old rate, which, being under a month before a change, is charged
    // nothing.
    const std::vector<RateRow> changeOnDueDay = {{QDate(2023, 1, 1), pct(2.5)}, {QDate(2024, 1, 10), pct(3.0)}};
    const std::vector<RateRow> changeDayAfter = {{QDate(2023, 1, 1), pct(2.5)}, {QDate(2024, 1, 11), pct(3.0)}};
    // A debt is overdue only after a full day. At 23 hours the fee is 0. At 24 hours the table
    // charges a whole month at 2,5 %, daily mode charges one day at 2,5 % / 30, and the fixed rate
    // charges nothing because it needs whole months.
    const Case edges[] = {
        {"one hour short of a full day overdue: 0", &kTable, k25From2020, {"A", 0, {}}, at(2024, 1, 10),
         at(2024, 1, 10, 23), 0},
        {"exactly one day overdue: under a month counts as one, 2,50", &kTable, k25From2020, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 1, 11), 250},
        {"exactly one day overdue, daily: 100 x 1 x 2,5 % / 30 = 0,0833 -> 0,08", &kTable, k25From2020,
         {"G", 0, {}}, at(2024, 1, 10), at(2024, 1, 11), 8},
        {"exactly one day overdue, fixed rate: under a whole month is 0", &kFixed, {}, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 1, 11), 0},
        {"rate change on the due day: the new rate from the start, 2 months x 3,0", &kTable, changeOnDueDay,
         {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 600},
        {"rate change the day after: the day before it is charged 0, then 2 months x 3,0", &kTable,
         changeDayAfter, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 600},
        {"rate change on the due day, daily: 15 days x 3,0 % / 30 = 1,50", &kTable, changeOnDueDay,
         {"G", 0, {}}, at(2024, 1, 10), at(2024, 1, 25, 9), 150},
        {"discount 20 then step 0,50: 5,00 - 1,00 = 4,00 -> 4,50", &kTable, k25From2020, {"A", 20, m("0,50")},
         at(2024, 1, 10), at(2024, 3, 15, 10), 450, m("1,00")},
        {"discount 10 then step 0,50: 5,00 - 0,50 = 4,50; 0,50 is not below the step -> 5,00", &kTable,
         k25From2020, {"A", 10, m("0,50")}, at(2024, 1, 10), at(2024, 3, 15, 10), 500, m("0,50")},
        {"daily, discount 20 then step 0,50: 1,25 - 0,25 = 1,00 -> 1,50", &kTable, k25From2020,
         {"G", 20, m("0,50")}, at(2024, 1, 10), at(2024, 1, 25, 9), 150, m("0,25")},
    };
    for (const Case& c : edges) check(c);
}

TEST(Gecikmebedeli, AbsurdAmountsStopAtTheLargestAmount) {
    // Two segments that each run past the largest amount, a step on top and
    // the rounding to kuruş: every sum stops at the top instead of wrapping
    // round to a negative fee.
    const SurchargeRules rules({"A", 0, m("0,50")}, {{QDate(2000, 1, 1), pct(2.5)}, {QDate(2010, 1, 1), pct(3.0)}});
    // One lira below the top, over 2001 to 2010 at 2,5 % and then to 2024 at 3 %, so each
    // segment's product alone saturates. Neither the sum, the step nor the kuruş rounding may wrap
    // round.
    const Money huge = Money::largest() - Money::fromLira(1);
    const Surcharge s =
        computeSurcharge(&kTable, rules.settings(), rules.rates(), huge, at(2001, 1, 10), at(2024, 3, 15), at(2024, 3, 15));
    EXPECT_EQ(s.fee, Money::largest().roundedToKurus());
    EXPECT_EQ(computeSurcharge(&kFixed, rules.settings(), rules.rates(), huge, at(2001, 1, 10), at(2024, 3, 15),
                               at(2024, 3, 15))
                  .fee,
              Money::largest().roundedToKurus());
}

// The double is read once to the nearest ten-thousandth of a percent: 1,23456 gives 12346, NaN
// gives 0, and 1e300 gives a positive clamped value.
TEST(RatePercent, ReadsTheDatabaseDoubleOnceToTheTenThousandthOfAPercent) {
    EXPECT_EQ(pct(2.5).units(), 25000);
    EXPECT_EQ(pct(0.1 + 0.2).units(), 3000);  // 0,30000000000000004 is 0,3
    EXPECT_EQ(pct(1.23456).units(), 12346);
    EXPECT_EQ(pct(-1.5).units(), -15000);
    EXPECT_EQ(pct(std::numeric_limits<double>::quiet_NaN()).units(), 0);
    EXPECT_GT(pct(1e300).units(), 0);  // stops short of wrapping round
}

TEST(Gecikmebedeli, NegativeAmountGivesZero) {
    // A negative amount gives a zero fee, not a credit.
    const SurchargeRules rules({"A", 0, {}}, k25From2020);
    EXPECT_EQ(computeSurcharge(&kTable, rules.settings(), rules.rates(), lira(-10000), at(2024, 1, 10),
                               at(2024, 3, 15), at(2024, 3, 15))
                  .fee,
              Money());
}

TEST(Gecikmebedeli, UnderAMonthCountsOnlyOnceTheClockIsPastTheDueDate) {
    const SurchargeRules rules({"A", 0, {}}, k25From2020);
    // A calculation date typed ahead while the clock still stands before the due date.
    const Surcharge s = computeSurcharge(&kTable, rules.settings(), rules.rates(), lira(10000),
                                         at(2024, 1, 10), at(2024, 1, 30), at(2024, 1, 5));
    // The calculation date is 20 days past due, but the clock stands five days before it, so the
    // under-a-month charge is not made.
    EXPECT_EQ(s.fee, Money());
}

TEST(Gecikmebedeli, AccountsAreLookedUpByRevenueTypeThenByCodeAlone) {
    // Two rows share code 01 under different revenue types, and the fee shows which one decided:
    // nothing for type 1, the fixed 1,50 for type 2.
    SurchargeRules rules({"A", 0, {}}, k25From2020);
    rules.addAccount("1", "01", kNone);   // water account 01: no surcharge
    rules.addAccount("2", "01", kFixed);  // property tax account 01: fixed rate
    const auto fee = [&](const char* tur) {
        return GECIKMEBEDELI(rules, tur, "01", lira(10000), at(2024, 1, 10), at(2024, 3, 15, 10),
                             at(2024, 3, 15, 10))
            .fee;
    };
    EXPECT_EQ(fee("1"), Money());
    EXPECT_EQ(fee("2"), lira(150));
    EXPECT_EQ(fee("5"), Money());  // no row of type 5: the first row of the code decides
    // A code with no row at all gives no account.
    EXPECT_EQ(rules.account("2", "99"), nullptr);
}

TEST(RoundUpToStep, AlwaysLiftsAboveTheInput) {
    // Even an exact multiple is lifted a full step (12,50 to 13,00), while a zero step leaves the
    // amount unchanged.
    EXPECT_EQ(roundUpToStep(lira(1230), lira(50)), lira(1250));
    EXPECT_EQ(roundUpToStep(lira(1250), lira(50)), lira(1300));
    EXPECT_EQ(roundUpToStep(lira(1200), lira(50)), lira(1250));
    EXPECT_EQ(roundUpToStep(lira(1230), Money()), lira(1230));
}
