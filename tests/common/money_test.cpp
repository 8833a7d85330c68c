/*
 * Pins down Money, counted in ten-thousandths of a lira (fromUnits(10000) is 1,00). The tests
 * cover formatting in three Turkish styles, parsing text without doubles, the rounding modes of
 * products, saturation at the largest amount, and conversion to and from doubles. The same file
 * covers YUVARLA, KDVHESAPLA and shareToKurus. Test amounts are either raw units or text passed
 * through m().
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/amount_texts.h"
#include "support/qt_print.h"

#include "common/money.h"
#include "common/vat.h"

using namespace mrx;

namespace {
// value() throws when the text is rejected, so a mistyped case fails loudly instead of becoming
// zero.
Money m(const char* text) { return parseMoney(QString::fromUtf8(text)).value(); }
}  // namespace

TEST(Money, FormatsTheTurkishWayWithHalvesAwayFromZero) {
    struct Case {
        std::int64_t units;
        const char* plain;    // "0.00"
        const char* grouped;  // "#,0.00"
        const char* hash;     // "#.00"
    };
    // At 10000 units a lira, 1250 units is 0,125, which goes to 0,13 because halves move away from
    // zero. NoLeadingZero drops only a zero whole part, keeping the sign.
    const Case cases[] = {
        {0, "0,00", "0,00", ",00"},
        {5000, "0,50", "0,50", ",50"},
        {12345678900, "1234567,89", "1.234.567,89", "1234567,89"},
        {1250, "0,13", "0,13", ",13"},     // 0,125: away from zero, not to even (0,12)
        {-1250, "-0,13", "-0,13", "-,13"},
        {129950, "13,00", "13,00", "13,00"},
        {129949, "12,99", "12,99", "12,99"},
        {10000000, "1000,00", "1.000,00", "1000,00"},
    };
    for (const Case& c : cases) {
        const Money a = Money::fromUnits(c.units);
        EXPECT_EQ(formatMoney(a, MoneyFormat::Plain), QString::fromUtf8(c.plain)) << c.units;
        EXPECT_EQ(formatMoney(a, MoneyFormat::Grouped), QString::fromUtf8(c.grouped)) << c.units;
        EXPECT_EQ(formatMoney(a, MoneyFormat::NoLeadingZero), QString::fromUtf8(c.hash)) << c.units;
    }
}

TEST(Money, ParsesTurkishTextWithoutDoubles) {
    // A dot groups the thousands and a comma marks the decimals; four decimals are kept exactly,
    // so -0,0001 is one negative unit.
    EXPECT_EQ(m("1.234,56"), Money::fromUnits(12345600));
    EXPECT_EQ(m("-0,0001"), Money::fromUnits(-1));
    EXPECT_EQ(m("0,1"), Money::fromKurus(10));  // 0.1 has no exact double; here it is exact
    // Each shared row gives a text, the expected units (or none for a reject) and the reason.
    for (const test::AmountText& t : test::amountTexts()) {
        const std::optional<Money> read = parseMoney(QString::fromUtf8(t.text));
        const std::optional<Money> expected =
            t.units ? std::optional<Money>(Money::fromUnits(*t.units)) : std::nullopt;
        EXPECT_EQ(read, expected) << '"' << t.text << "\": " << t.why;
    }
}

TEST(Money, EveryFormattedAmountReadsBack) {
    for (const std::int64_t units : {0LL, 5000LL, -1250LL, 12345678900LL, -99999999999999LL * 10000, 10000000LL})
        for (const MoneyFormat f : {MoneyFormat::Plain, MoneyFormat::Grouped, MoneyFormat::NoLeadingZero}) {
            // Every format shows two decimals, so each amount is rounded to kuruş first for the
            // round trip to be exact.
            const Money a = Money::fromUnits(units).roundedToKurus();
            EXPECT_EQ(parseMoney(formatMoney(a, f)), a) << formatMoney(a, f).toStdString();
        }
}

TEST(Money, ProductsRoundToTheTenThousandthWithTiesToEven) {
    // 0,06 × 0,0075 = 0,00045: four units and a half, to even gives 4.
    EXPECT_EQ(Money::fromKurus(6).multipliedBy(0.0075L), Money::fromUnits(4));
    // 0,0003 × 0,5 = 1,5 units: to even gives 2.
    EXPECT_EQ(Money::fromUnits(3).multipliedBy(0.5L), Money::fromUnits(2));
    EXPECT_EQ(Money::fromUnits(-5).multipliedBy(0.5L), Money::fromUnits(-2));
    // An absurd product stops at the largest amount instead of wrapping round.
    const Money huge = Money::fromLira(99'999'999'999'999);
    // 99 999 999 999 999 lira times 1000 is past the int64 range, so the product saturates at the
    // int64 maximum, and the negative one at minus that maximum rather than at int64 min.
    EXPECT_EQ(huge.multipliedBy(1000.0L), Money::fromUnits(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ((-huge).multipliedBy(1000.0L), Money::fromUnits(-std::numeric_limits<std::int64_t>::max()));
    // The daily rate needs floating rates: 15 × 100 × 0,025 / 30 = 1,25.
    EXPECT_EQ(Money::fromLira(100).multipliedBy(15.0L * (0.025L / 30.0L)), Money::fromKurus(125));
}

// multipliedExactly works units × count × numerator / denominator and rounds once at the end, ties
// to even. It clamps at ±kLargestUnits, even when the intermediate product is wider than 128 bits.
TEST(Money, ExactProductsRoundOnceWithTiesToEven) {
    struct Case {
        std::int64_t units, count, numerator, denominator;
        std::int64_t expected;
        const char* why;
    };
    constexpr std::int64_t top = Money::kLargestUnits;
    const Case cases[] = {
        {133700, 18, 75, 10000, 18050, "13,37 x 18 x 0,75 % = 1,80495: the half goes up to the even 1,8050"},
        {133900, 18, 75, 10000, 18076, "13,39 x 18 x 0,75 % = 1,80765: the half goes down to the even 1,8076"},
        {3, 1, 1, 2, 2, "1,5 units: to the even 2"},
        {5, 1, 1, 2, 2, "2,5 units: to the even 2"},
        {-5, 1, 1, 2, -2, "-2,5 units: to the even -2"},
        {-3, 1, 1, 2, -2, "-1,5 units: to the even -2"},
        {100, 1, 1, 3, 33, "a third, not a tie"},
        {1000000, 15, 25000, 30000000, 12500, "100,00 x 15 days x 2,5 % / 30 = 1,25 exactly"},
        {top, 2, 1, 1, top, "past the top stops there"},
        {top, -2, 1, 1, -top, "and past the bottom at its negative"},
        {top, top, top, 1, top, "even past 128 bits"},
        {-top, top, top, 3, -top, "the sign of a product beyond 128 bits"},
        {top, 0, top, 1, 0, "a zero count is nothing"},
    };
    // For example, 13,37 is 133700 units: × 18 = 2406600, × 75 = 180495000, and / 10000 = 18049,5,
    // a tie that goes to the even 18050.
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromUnits(c.units).multipliedExactly(c.count, c.numerator, c.denominator),
                  Money::fromUnits(c.expected))
            << c.why;
}

TEST(Money, SumsAndKurusRoundingStopAtTheLargestAmount) {
    const Money top = Money::largest();
    // Sums clamp at ±largest(), and the top plus its negative is exactly zero.
    EXPECT_EQ(top.plusSaturated(Money::fromUnits(1)), top);
    EXPECT_EQ((-top).plusSaturated(Money::fromUnits(-5)), -top);
    EXPECT_EQ(top.plusSaturated(-top), Money());
    // ...5807 units: the half kuruş added on the way must not run over.
    EXPECT_EQ(top.roundedToKurus(), Money::fromUnits(top.units() - 7));
    EXPECT_EQ((-top).roundedToKurus(), Money::fromUnits(-(top.units() - 7)));
    // int64 min lies one below minus the top and rounds as minus the top does.
    EXPECT_EQ(Money::fromUnits(std::numeric_limits<std::int64_t>::min()).roundedToKurus(),
              Money::fromUnits(-(top.units() - 7)));
}

TEST(Money, DatabaseDoublesConvertOnceAtTheBoundary) {
    // The double is read to the nearest unit once, so 0,30000000000000004 lands exactly on 3000
    // units.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2), Money::fromUnits(3000));
    EXPECT_EQ(Money::fromDouble(1234567.89), Money::fromUnits(12345678900));
    EXPECT_EQ(Money::fromDouble(-12.3456), Money::fromUnits(-123456));
    EXPECT_DOUBLE_EQ(Money::fromUnits(123456).toDouble(), 12.3456);
}

// The amount is always lifted to the next multiple of the step, even when it is already on one
// (12,00 to 12,50, 12,50 to 13,00); a zero step or a zero amount comes back unchanged.
TEST(Yuvarla, RoundsUpToTheStep) {
    struct Case {
        const char* amount;
        const char* step;
        const char* expected;
    };
    const Case cases[] = {
        {"12,30", "0,50", "12,50"}, {"12,70", "0,50", "13,00"}, {"12,00", "0,50", "12,50"},
        {"12,50", "0,50", "13,00"}, {"12,37", "0,01", "13,00"},  // a step of 0,01 lifts to the lira
        {"12,37", "0", "12,37"},    {"0", "0,50", "0"},           {"0", "0,01", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YUVARLA(m(c.amount), m(c.step)), m(c.expected)) << c.amount << " / " << c.step;
}

// VatSwitches hold the account's on/off letter and its own rate; VatSettings hold the rate source,
// the general rate (18) and the rounding step. Source G takes the general rate and H the account's
// own rate, and any other source gives no VAT. An account switched off (H), or no account at all,
// also gives no VAT.
TEST(Kdvhesapla, RateSourceSwitchAndRounding) {
    const VatSwitches withVat{"E", 8};
    const VatSwitches withoutVat{"H", 20};
    struct Case {
        const VatSwitches* account;
        const char* kdvsek;
        const char* yuv;
        const char* net;
        const char* expected;
    };
    const Case cases[] = {
        {&withVat, "G", "0", "100,00", "18,00"},
        {&withVat, "G", "0,50", "100,00", "18,50"},  // 18,00 has fraction 0, below the step
        {&withVat, "H", "0", "100,00", "8,00"},      // the account's own rate
        {&withVat, "G", "0", "10,05", "1,81"},       // 1,809 to two decimals
        {&withVat, "G", "0", "0,25", "0,05"},        // 0,045 rounds half away from zero
        {&withoutVat, "G", "0", "100,00", "0"},
        {&withVat, "X", "0", "100,00", "0"},  // an unknown rate source means no VAT
        {nullptr, "G", "0", "100,00", "0"},   // no such account
    };
    for (const Case& c : cases) {
        VatSettings s{c.kdvsek, 18, m(c.yuv)};
        EXPECT_EQ(KDVHESAPLA(c.account, s, m(c.net)), m(c.expected)) << c.net << " " << c.kdvsek;
    }
}

// The VAT (or principal) share a partial payment or a split takes: the
// quotient at four decimals first, then the kuruş.
TEST(Money, SharesRoundAtFourDecimalsThenToTheKurus) {
    struct Case {
        const char* part;
        const char* paid;
        const char* whole;
        const char* expected;
    };
    // The share is part × paid / whole, held at four decimals and then rounded to kuruş: 18 ×
    // 10,01 / 118 = 1,52694... gives 1,5269 and then 1,53. A zero paid amount or a zero whole
    // gives 0.
    const Case cases[] = {
        {"18,00", "59,00", "118,00", "9,00"},
        {"18,00", "10,01", "118,00", "1,53"},  // 1,52694...
        // 0,004995 is 0,0050 at four decimals and so 0,01; rounded straight
        // to the kuruş it would have been 0,00 (the accrual split once did so).
        {"9,99", "1,00", "2.000,00", "0,01"},
        {"18,00", "0,00", "118,00", "0,00"},
        {"18,00", "59,00", "0,00", "0,00"},      // nothing to divide by
        {"-10,00", "5,00", "-20,00", "2,50"},   // a credit: the signs cancel
        {"100,00", "-30,00", "120,00", "-25,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shareToKurus(m(c.part), m(c.paid), m(c.whole)), m(c.expected))
            << c.part << " x " << c.paid << " / " << c.whole;
    }
}
