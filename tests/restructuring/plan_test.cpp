// The price index, the uplift and the instalment plan: no database.
#include <gtest/gtest.h>

#include "restructuring/plan/instalment_plan.h"
#include "restructuring/plan/price_index.h"

namespace mrx::restructuring {
namespace {

Money tl(const char* text) { return *parseMoney(QString::fromUtf8(text)); }

TEST(PriceIndex, CoefficientOfADueMonth) {
    struct Case {
        int year, month;
        const char* coefficient;
        const char* why;
    };
    const Case cases[] = {
        {2014, 1, "0,06", "3.32 + 1.38 + 0.74 + 0.09 = 5.53 %, rounded"},
        {2014, 4, "0,00", "0.09 % alone rounds to 0"},
        {2014, 3, "0,01", "0.74 + 0.09 = 0.83 %"},
        {2013, 12, "0,07", "1.11 + 5.53 = 6.64 %"},
        {2012, 3, "0,14", "March 2012 to April 2014 sum 14.48 %"},
        {2014, 5, "0,00", "after April 2014 nothing is counted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TEFEHESAPLA(c.year, c.month), tl(c.coefficient));
    }
}

TEST(PriceIndex, April1994AndMonthsBeforeTheTable) {
    // April 1994's 32.8 % is counted: its coefficient is about 0.33 above May's.
    const Money step = TEFEHESAPLA(1994, 4) - TEFEHESAPLA(1994, 5);
    EXPECT_GE(step, tl("0,32"));
    EXPECT_LE(step, tl("0,34"));
    // Before 1993 months have no value: the walk counts every month from
    // January 1993, whose 5.0 % is in it.
    EXPECT_EQ(TEFEHESAPLA(1990, 6), TEFEHESAPLA(1993, 1));
    EXPECT_EQ(TEFEHESAPLA(1992, 12), TEFEHESAPLA(1993, 1));
    const Money january1993 = TEFEHESAPLA(1993, 1) - TEFEHESAPLA(1993, 2);
    EXPECT_GE(january1993, tl("0,04"));
    EXPECT_LE(january1993, tl("0,06"));
}

TEST(PriceIndex, TableHoldsJanuary1993ToAugust2014) {
    int months = 0;
    for (int y = 1990; y <= 2016; ++y) {
        for (int m = 1; m <= 12; ++m) months += indexChange(y, m).has_value() ? 1 : 0;
    }
    EXPECT_EQ(months, 260);
    EXPECT_EQ(indexChange(1993, 1), 500);
    EXPECT_EQ(indexChange(2005, 1), -41);
    EXPECT_EQ(indexChange(2014, 8), 42);
    EXPECT_FALSE(indexChange(2014, 9));
    EXPECT_FALSE(indexChange(1992, 12));
}

TEST(PriceIndex, UpliftOfALineAndOfAWholeAccrual) {
    // 100.00 due in January 2014: 106.00, an uplift of 6.00.
    EXPECT_EQ(upliftedAmount(tl("100"), TEFEHESAPLA(2014, 1)), tl("106"));
    EXPECT_EQ(upliftedAmount(tl("100"), TEFEHESAPLA(2014, 4)), tl("100"));
    // A whole accrual uplifts each due date by its own month.
    const std::map<QDate, Money> byDate{{QDate(2014, 1, 15), tl("118")}, {QDate(2014, 4, 10), tl("50")}};
    EXPECT_EQ(DETHESAPLA(byDate), tl("175,08"));
    // 33.33 × 0.07 = 2.3331: the sum is rounded once, to the kuruş.
    EXPECT_EQ(DETHESAPLA({{QDate(2013, 12, 1), tl("33,33")}}), tl("35,66"));
}

TEST(PriceIndex, UpliftStopsAtTheLargestAmount) {
    // 9·10¹⁴ × 3.57 is beyond the largest amount: the uplift stays there
    // instead of wrapping to a negative.
    const Money huge = Money::fromLira(900'000'000'000'000);
    EXPECT_EQ(upliftedAmount(huge, tl("3,57")), Money::largest());
    EXPECT_EQ(upliftedAmount(-huge, tl("3,57")), -Money::largest());
    // The product alone fits; adding the principal would run over.
    EXPECT_EQ(upliftedAmount(huge, tl("0,03")), Money::largest());
    // A whole accrual's sum stops there too (then goes to the kuruş).
    EXPECT_EQ(DETHESAPLA({{QDate(2014, 1, 1), huge}, {QDate(2014, 4, 1), huge}}), Money::largest().roundedToKurus());
}

TEST(InstalmentPlan, EveryChoiceOn1000) {
    struct Case {
        const char* text;
        const char* multiplier;
        int lines;
        const char* total;
        const char* instalment;
        const char* last;
    };
    const Case cases[] = {
        {"Peşin Ödeme", "0", 1, "1000", "1000", "1000"},
        {"6 Eşit Taksit", "1,05", 6, "1050", "175", "175"},
        {"9 Eşit Taksit", "1,07", 9, "1070", "118,88", "118,96"},
        {"12 Eşit Taksit", "1,10", 12, "1100", "91,66", "91,74"},
        {"18 Eşit Taksit", "1,15", 18, "1150", "63,88", "64,04"},
        {"24 Eşit Taksit", "1,20", 24, "1200", "50", "50"},
        {"30 Eşit Taksit", "1,25", 30, "1250", "41,66", "41,86"},
        {"36 Eşit Taksit", "1,30", 36, "1300", "36,11", "36,15"},
    };
    ASSERT_EQ(instalmentChoices().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        const InstalmentChoice& choice = instalmentChoices()[i];
        EXPECT_EQ(choice.text, QString::fromUtf8(c.text));
        EXPECT_EQ(multiplierText(choice), QString::fromUtf8(c.multiplier));
        const InstalmentAmounts a = instalmentAmounts(choice, tl("1000"));
        EXPECT_EQ(a.lines, c.lines);
        EXPECT_EQ(a.total, tl(c.total));
        EXPECT_EQ(a.increase, tl(c.total) - tl("1000"));
        EXPECT_EQ(a.instalment, tl(c.instalment));
        EXPECT_EQ(a.last, tl(c.last));
        Money sum;
        for (int k = 1; k <= a.lines; ++k) sum += a.line(k);
        EXPECT_EQ(sum, a.total) << "instalments add up to the total";
    }
    EXPECT_EQ(choiceIndexOfCount(1), 0);
    EXPECT_EQ(choiceIndexOfCount(12), 3);
    EXPECT_FALSE(choiceIndexOfCount(7));
}

// Small totals: the instalment is cut down to the kuruş and the last takes
// the rest, so no line goes below a kuruş; a total below one kuruş a line
// refuses the choice.
TEST(InstalmentPlan, SmallTotals) {
    struct Case {
        const char* sumYTUTAR;
        int choice;
        const char* total;
        const char* instalment;  // nullptr: the choice is refused
        const char* last;
        const char* why;
    };
    const Case cases[] = {
        {"1", 7, "1,30", "0,03", "0,25", "1.30 / 36 = 0.0361: rounded half-up it left a last of -0.10"},
        {"4,57", 7, "5,94", "0,16", "0,34", "5.94 / 36 = 0.165: half-up gave 0.17 and a last of -0.01"},
        {"3,24", 6, "4,05", "0,13", "0,28", "4.05 / 30 = 0.135: half-up gave 0.14 and a last of -0.01"},
        {"2,10", 5, "2,52", "0,10", "0,22", "2.52 / 24 = 0.105: half-up gave 0.11 and a last of -0.01"},
        {"0,49", 3, "0,54", "0,04", "0,10", "0.54 / 12 = 0.045: half-up gave 0.05 and a last of -0.01"},
        {"0,28", 7, "0,36", "0,01", "0,01", "exactly a kuruş a line"},
        {"0,27", 7, "0,35", nullptr, nullptr, "0.35 is below 36 kuruş"},
        {"0,05", 1, "0,05", nullptr, nullptr, "0.0525 rounds to 0.05, below 6 kuruş"},
        {"0,01", 0, "0,01", "0,01", "0,01", "one kuruş at once"},
        {"0,0050", 0, "0,0050", nullptr, nullptr, "half a kuruş at once is below a kuruş"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const InstalmentAmounts a = instalmentAmounts(instalmentChoices()[static_cast<std::size_t>(c.choice)],
                                                      tl(c.sumYTUTAR));
        EXPECT_EQ(a.total, tl(c.total));
        EXPECT_EQ(a.tooSmall(), c.instalment == nullptr);
        if (c.instalment == nullptr) continue;
        EXPECT_EQ(a.instalment, tl(c.instalment));
        EXPECT_EQ(a.last, tl(c.last));
    }
}

// Every total from 0,01 to 1.000,00 under every choice: a plan that is not
// refused writes no line below a kuruş, its last line is never below the
// others, and its lines add up to its total; a refused one is below a kuruş
// a line.
TEST(InstalmentPlan, NoLineBelowAKurusForAnyTotalUpTo1000) {
    const Money kurus = Money::fromKurus(1);
    int refused = 0;
    for (const InstalmentChoice& choice : instalmentChoices()) {
        for (std::int64_t k = 1; k <= 100000; ++k) {
            const InstalmentAmounts a = instalmentAmounts(choice, Money::fromKurus(k));
            if (a.tooSmall()) {
                ++refused;
                ASSERT_LT(a.total, Money::fromKurus(a.lines)) << choice.text.toStdString() << " " << k;
                continue;
            }
            ASSERT_GE(a.instalment, kurus) << choice.text.toStdString() << " " << k;
            ASSERT_GE(a.last, a.instalment) << choice.text.toStdString() << " " << k;
            ASSERT_EQ(a.instalment.multipliedExactly(a.lines - 1, 1, 1) + a.last, a.total)
                << choice.text.toStdString() << " " << k;
        }
    }
    // Refused are the totals up to 0,05 for 6 (0,05 × 1,05 rounds to 5 kuruş),
    // 0,07 for 9, 0,10 for 12, 0,15 for 18, 0,19 for 24, 0,23 for 30 and 0,27
    // for 36; none at once.
    EXPECT_EQ(refused, 5 + 7 + 10 + 15 + 19 + 23 + 27);
}

TEST(InstalmentPlan, DueDatesTwoMonthsApart) {
    const std::vector<QDate> six = dueDates(QDate(2015, 2, 2), 6);
    const std::vector<QDate> expected{{2015, 2, 2}, {2015, 4, 2}, {2015, 6, 2},
                                      {2015, 8, 2}, {2015, 10, 2}, {2015, 12, 2}};
    EXPECT_EQ(six, expected);
    // A shorter month takes its last day; the next date counts from the first again.
    const std::vector<QDate> fromEnd = dueDates(QDate(2014, 12, 31), 4);
    const std::vector<QDate> ends{{2014, 12, 31}, {2015, 2, 28}, {2015, 4, 30}, {2015, 6, 30}};
    EXPECT_EQ(fromEnd, ends);
}

TEST(InstalmentPlan, FirstDueDateMustBeARealDay) {
    struct Case {
        const char *day, *month, *year;
        bool real;
    };
    const Case cases[] = {
        {"02", "02", "2015", true}, {"31", "04", "2015", false}, {"29", "02", "2015", false},
        {"00", "05", "2015", false}, {"29", "02", "2016", true}, {"1a", "05", "2015", false},
        // A sign is not part of a day, month or year.
        {"+3", "05", "2015", false}, {"03", "+5", "2015", false}, {"03", "05", "+2015", false},
        {"-1", "05", "2015", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "." + c.month + "." + c.year);
        EXPECT_EQ(firstDueDate(c.day, c.month, c.year).has_value(), c.real);
    }
}

TEST(InstalmentPlan, DateFieldsOnLeaving) {
    struct Case {
        QString (*exit)(const QString&);
        const char* typed;
        const char* becomes;
    };
    const Case cases[] = {
        {EDGUNExit, "", "20"},    {EDGUNExit, "5", "05"},    {EDGUNExit, "31", "31"},
        {EDGUNExit, "32", "20"},  {EDGUNExit, "x", "20"},    {EDAYExit, "", "05"},
        {EDAYExit, "2", "02"},    {EDAYExit, "12", "12"},    {EDAYExit, "13", "05"},
        {EDYILExit, "", "2015"},  {EDYILExit, "2014", "2014"}, {EDYILExit, "2016", "2015"},
        {EDYILExit, "yıl", "2015"},
        // A sign makes the text no number.
        {EDGUNExit, "+3", "20"},  {EDGUNExit, "-1", "20"},   {EDAYExit, "+3", "05"},
        {EDAYExit, "-0", "05"},   {EDYILExit, "+2014", "2015"}, {EDYILExit, "-2014", "2015"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(c.exit(QString::fromUtf8(c.typed)), QString::fromUtf8(c.becomes));
    }
}

}  // namespace
}  // namespace mrx::restructuring
