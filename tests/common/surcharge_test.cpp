// The surcharge rules with their worked examples.

#include <gtest/gtest.h>

#include "support/qt_print.h"

#include "common/surcharge.h"

using namespace mrx;

namespace {

DateTime at(int y, int mo, int d, int h = 0) { return DateTime::of(QDate(y, mo, d), QTime(h, 0)); }
Money lira(std::int64_t kurus) { return Money::fromKurus(kurus); }

const AccountSwitches kFixed{"E", "1"};
const AccountSwitches kTable{"E", "2"};
const AccountSwitches kNone{"H", "2"};

struct Case {
    const char* why;
    const AccountSwitches* account;
    std::vector<RateRow> rates;
    SurchargeSettings settings;
    DateTime due, calc;
    std::int64_t feeKurus;
    std::int64_t discountKurus = 0;
};

const std::vector<RateRow> k25From2020 = {{QDate(2020, 1, 1), 2.5}};

}  // namespace

TEST(Gecikmebedeli, WorkedExamples) {
    const Case cases[] = {
        {"fixed rate, 2 whole average months", &kFixed, {}, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 150},
        {"fixed rate, step 0,50 lifts 1,50", &kFixed, {}, {"A", 0, lira(50)}, at(2024, 1, 10), at(2024, 3, 15, 10), 200},
        {"fixed rate, less than a month is 0", &kFixed, {}, {"A", 0, {}}, at(2024, 1, 10), at(2024, 2, 5), 0},
        {"step rounding leaves a zero fee at zero", &kFixed, {}, {"A", 0, lira(50)}, at(2024, 1, 10), at(2024, 2, 5), 0},
        {"fixed rate ignores the discount", &kFixed, {}, {"A", 20, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 150},
        {"table, 2 months at 2,5", &kTable, k25From2020, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 500},
        {"table, discount 20", &kTable, k25From2020, {"A", 20, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 400, 100},
        {"table, under a month counts as one", &kTable, k25From2020, {"A", 0, {}}, at(2024, 1, 10), at(2024, 1, 30), 250},
        {"daily, 15 days", &kTable, k25From2020, {"G", 0, {}}, at(2024, 1, 10), at(2024, 1, 25, 9), 125},
        {"daily, halves away from zero: 0,125 is 0,13 (to even it would be 0,12)",
         &kTable, {{QDate(2020, 1, 1), 3.75}}, {"G", 0, {}}, at(2024, 1, 10), at(2024, 1, 11, 9), 13},
        {"rate change: the 22 days before it are charged 0, then 2 months at 3,0",
         &kTable, {{QDate(2023, 1, 1), 2.5}, {QDate(2024, 2, 1), 3.0}}, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 4, 20, 10), 600},
        {"rate change: whole months before it at the old rate",
         &kTable, {{QDate(2023, 1, 1), 2.5}, {QDate(2024, 4, 1), 3.0}}, {"A", 0, {}},
         at(2024, 1, 10), at(2024, 6, 5, 10), 500 + 600},
        {"rates dated after the calculation are not used", &kTable,
         {{QDate(2023, 1, 1), 2.5}, {QDate(2024, 6, 1), 9.0}}, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 500},
        {"no rate in force yet gives 0", &kTable, {{QDate(2025, 1, 1), 2.5}}, {"A", 0, {}},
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
        {"account without surcharge", &kNone, k25From2020, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 0},
        {"no such account", nullptr, k25From2020, {"A", 0, {}}, at(2024, 1, 10), at(2024, 3, 15, 10), 0},
    };
    for (const Case& c : cases) {
        const SurchargeRules rules(c.settings, c.rates);
        const Surcharge s = computeSurcharge(c.account, rules.settings(), rules.rates(), lira(10000),
                                             c.due, c.calc, c.calc);
        EXPECT_EQ(s.fee, lira(c.feeKurus)) << c.why;
        EXPECT_EQ(s.discount, lira(c.discountKurus)) << c.why;
    }
}

TEST(Gecikmebedeli, NegativeAmountGivesZero) {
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
    EXPECT_EQ(s.fee, Money());
}

TEST(Gecikmebedeli, AccountsAreLookedUpByRevenueTypeThenByCodeAlone) {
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
    EXPECT_EQ(rules.account("2", "99"), nullptr);
}

TEST(RoundUpToStep, AlwaysLiftsAboveTheInput) {
    EXPECT_EQ(roundUpToStep(lira(1230), lira(50)), lira(1250));
    EXPECT_EQ(roundUpToStep(lira(1250), lira(50)), lira(1300));
    EXPECT_EQ(roundUpToStep(lira(1200), lira(50)), lira(1250));
    EXPECT_EQ(roundUpToStep(lira(1230), Money()), lira(1230));
}
