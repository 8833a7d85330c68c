/*
 * Checks DateTime arithmetic and the day.month.year text helpers. The tests cover month and day
 * differences by table, stepping by wall-clock hours, strict date parsing with its rejects, and
 * the names TARIHBUL returns for parsed dates.
 */
#include <gtest/gtest.h>

#include "support/qt_print.h"

#include "common/datetime.h"

using namespace mrx;

namespace {
// Builds a DateTime from calendar parts, at midnight unless an hour and minute are given.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime::of(QDate(y, mo, d), QTime(h, mi)); }
}  // namespace

TEST(DateTime, MonthsAndDaysBetweenAreWholeAndOrderFree) {
    struct Case {
        DateTime a, b;
        std::int64_t months, days;
    };
    // Both counts are whole and truncated. 15 March 10:00 back to 10 January is 65 days 10 hours,
    // so DaysBetween gives 65, and MonthsBetween gives 2 because that span holds two average
    // months (kMsPerAverageMonth) but not three.
    const Case cases[] = {
        {at(2024, 3, 15, 10), at(2024, 1, 10), 2, 65},       // 65 days 10 hours
        {at(2024, 1, 10), at(2024, 3, 15, 10), 2, 65},       // the order does not matter
        {at(2024, 2, 1), at(2024, 1, 10), 0, 22},
        {at(2024, 4, 20, 10), at(2024, 2, 1), 2, 79},
        {at(2024, 1, 25, 9), at(2024, 1, 10), 0, 15},
        // 30.4375 days make a month: 30 days 10 hours 29 minutes are not one yet.
        {at(2024, 1, 1).addMSecs(DateTime::kMsPerAverageMonth - 1), at(2024, 1, 1), 0, 30},
        {at(2024, 1, 1).addMSecs(DateTime::kMsPerAverageMonth), at(2024, 1, 1), 1, 30},
        // No daylight saving: the night the clocks used to change has 24 hours.
        {at(2015, 3, 30), at(2015, 3, 29), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonthsBetween(c.a, c.b), c.months) << c.a.toQDateTime().toString();
        EXPECT_EQ(DaysBetween(c.a, c.b), c.days) << c.a.toQDateTime().toString();
    }
}

TEST(DateTime, KeepsDateAndTimeOfTheWallClock) {
    // Saturday 13 January 23:30 plus 48 hours is Monday 15 January 23:30; dayOfWeek 1 is Monday,
    // as in QDate.
    const DateTime d = at(2024, 1, 13, 23, 30).addHours(48);
    EXPECT_EQ(d.date(), QDate(2024, 1, 15));
    EXPECT_EQ(d.time(), QTime(23, 30));
    EXPECT_EQ(d.dayOfWeek(), 1);
    // A UTC QDateTime with the same wall time compares equal, so no zone offset is mixed into the
    // value.
    EXPECT_EQ(DateTime::of(QDateTime(QDate(2024, 1, 15), QTime(23, 30), Qt::UTC)), d);
}

TEST(DateTime, ParsesAndFormatsDayMonthYear) {
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"13.12.2026", QDate(2026, 12, 13)},
        {"1.2.2024", QDate(2024, 2, 1)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2023", QDate()},  // not a leap year
        {"31.04.2024", QDate()},
        {"13.12.26", QDate()},  // the year has four digits
        {"  .  .    ", QDate()},
        {"13/12/2026", QDate()},
        {"13.12.-026", QDate()},  // found by fuzzing: a sign made a negative year
        {"+1.12.2026", QDate()},
        {"1. 2.2024", QDate()},
        {" 01.02.2024 ", QDate(2024, 2, 1)},
    };
    // Only digits in d.m.yyyy with dots are accepted, and outer spaces are allowed. Impossible
    // dates, two-digit years, other separators, signs and inner spaces all give the null QDate.
    for (const Case& c : cases) EXPECT_EQ(parseDate(c.text), c.expected) << c.text;
    // Formatting pads the day and the month to two digits.
    EXPECT_EQ(formatDate(QDate(2025, 1, 5)), "05.01.2025");
}

TEST(Tarihbul, GivesTurkishMonthAndDayNames) {
    struct Case {
        const char* text;
        int day, month, year;
        const char* monthName;
        const char* dayName;
    };
    const Case cases[] = {
        {"13.12.2026", 13, 12, 2026, "ARALIK", "PAZAR"},
        {"29.02.2024", 29, 2, 2024, "ŞUBAT", "PERŞEMBE"},
        {"1.4.2024", 1, 4, 2024, "NİSAN", "PAZARTESİ"},
        {"17.8.2024", 17, 8, 2024, "AĞUSTOS", "CUMARTESİ"},
        {"2.10.2024", 2, 10, 2024, "EKİM", "ÇARŞAMBA"},
    };
    for (const Case& c : cases) {
        const DateTexts t = TARIHBUL(c.text);
        EXPECT_EQ(t.GUN, c.day);
        EXPECT_EQ(t.AY, c.month);
        EXPECT_EQ(t.YIL, c.year);
        EXPECT_EQ(t.AYADI, QString::fromUtf8(c.monthName));
        EXPECT_EQ(t.GUNADI, QString::fromUtf8(c.dayName));
    }
    // Text that does not parse leaves the month name empty.
    EXPECT_EQ(TARIHBUL("yok").AYADI, QString());
}
