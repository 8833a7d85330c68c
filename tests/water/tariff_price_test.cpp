// The price of a volume: flat and stepped tariffs, the discount, the
// volume-priced and fixed lines, VAT per line and the grid.

#include <gtest/gtest.h>

#include <ostream>

#include "water/tariff_fixture.h"

namespace mrx::water::test {
namespace {

// Steps 1..10 at 2,00 and 11.. at 3,00, water only.
TariffSnapshot twoSteps(const char* kademe) {
    return tariff(kademe, {step(1, 10, "2"), step(11, 0, "3")}, {line("01")});
}

struct VolumeCase {
    const char* kademe;
    double volume;
    const char* water;
};

// The printer names the setting and volume in gtest output, so a failing case is identifiable.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << '"' << c.kademe << "\" " << c.volume << " m3"; }

class TariffWater : public testing::TestWithParam<VolumeCase> {};

TEST_P(TariffWater, PricesTheVolume) {
    const VolumeCase& c = GetParam();
    const Charge charge = HESAPLA(twoSteps(c.kademe), c.volume);
    EXPECT_EQ(charge.amounts.su, m(c.water));
    EXPECT_EQ(lineAmount(charge, "01"), m(c.water));
    EXPECT_EQ(charge.T, m(c.water));
}

// Traced: flat 15 reaches step 2, so 15 × 3 = 45, while flat 10 stays in step 1, giving 10 × 2 =
// 20. Stepped 15 is 10 × 2 + 5 × 3 = 35, and stepped 25 is 20 + 15 × 3 = 65.
INSTANTIATE_TEST_SUITE_P(
    Cases, TariffWater,
    testing::Values(
        // Flat: the last step the volume reaches prices all of it.
        VolumeCase{"H", 15, "45"}, VolumeCase{"H", 5, "10"}, VolumeCase{"H", 10, "20"},
        VolumeCase{"H", 10.5, "31,50"},
        // Stepped: each step its own part.
        VolumeCase{"E", 15, "35"}, VolumeCase{"E", 10.5, "21,50"}, VolumeCase{"E", 25, "65"},
        VolumeCase{"E", 4, "8"},
        // Any other setting prices nothing.
        VolumeCase{"X", 15, "0"}, VolumeCase{"", 15, "0"}));

TEST(TariffPrice, RoundsTheFlatProductToKurusAndSteppedPartsOnlyAtTheEnd) {
    // 2,8567 × 3,3333 = 9,52223… : 9,52.
    EXPECT_EQ(HESAPLA(tariff("H", {step(1, 0, "2,8567")}, {line("01")}), 3.3333).amounts.su, m("9,52"));
    // Two parts of 0,005 each: 0,01 together; rounding each part would give 0,02.
    const TariffSnapshot halves = tariff("E", {step(1, 1, "0,005"), step(2, 0, "0,005")}, {line("01")});
    EXPECT_EQ(HESAPLA(halves, 2).amounts.su, m("0,01"));
}

// A 10 % discount applies to the water, A and K prices but not to C. C gives 15 × 1 = 15
// undiscounted, and 31,50 + 15 + 6,75 + 5,40 = 58,65.
TEST(TariffPrice, DiscountReducesWaterAfiyatAndKfiyatButNotCfiyat) {
    TariffSnapshot t = tariff("E", {step(1, 10, "2", "1", "0,5", "0,4"), step(11, 0, "3", "1", "0,5", "0,4")},
                              {line("01"), line("02"), line("03"), line("09")});
    t.settings.KSIND = m("10");
    const Charge charge = HESAPLA(t, 15);
    EXPECT_EQ(charge.amounts.su, m("31,50"));  // 35,00 less 10 %
    EXPECT_EQ(charge.amounts.c, m("15"));
    EXPECT_EQ(charge.amounts.a, m("6,75"));    // 7,50 less 10 %
    EXPECT_EQ(charge.amounts.k, m("5,40"));    // 6,00 less 10 %
    EXPECT_EQ(charge.T, m("58,65"));
}

struct FixedCase {
    const char* name;
    TemplateLine line;
    double volume;
    const char* amount;
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class TariffFixedLine : public testing::TestWithParam<FixedCase> {};

// T is expected to be the water at 2,00 per m³ plus the line's amount; for the 3 m³ flat-fee case
// that is 6 + 5 = 11.
TEST_P(TariffFixedLine, TakesItsAmount) {
    const FixedCase& c = GetParam();
    const Charge charge = HESAPLA(tariff("E", {step(1, 0, "2")}, {line("01"), c.line}), c.volume);
    EXPECT_EQ(lineAmount(charge, c.line.YHKOD.toLatin1().constData()), m(c.amount)) << c.name;
    EXPECT_EQ(charge.T, m("2").multipliedBy(c.volume) + m(c.amount)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TariffFixedLine,
    testing::Values(FixedCase{"09 flat fee, small volume", line("09", nullptr, "5"), 3, "5"},
                    FixedCase{"09 flat fee, large volume", line("09", nullptr, "5"), 40, "5"},
                    FixedCase{"09 without a type price", line("09"), 3, "0"},
                    FixedCase{"template amount 0 takes the type price", line("04", "0", "7,25"), 3, "7,25"},
                    FixedCase{"empty template amount takes the type price", line("04", nullptr, "7,25"), 3, "7,25"},
                    FixedCase{"template amount 12,5 wins over the type price", line("04", "12,5", "7,25"), 3,
                              "12,50"},
                    FixedCase{"no amount anywhere", line("05"), 3, "0"}));

TEST(TariffPrice, KfiyatPricesLine09WhenTheTariffHasIt) {
    const TariffSnapshot t = tariff("H", {step(1, 0, "2", "0", "0", "0,4")}, {line("01"), line("09", nullptr, "5")});
    EXPECT_EQ(lineAmount(HESAPLA(t, 10), "09"), m("4"));
}

TEST(TariffPrice, VatPerLineByTheAccountsSwitch) {
    TariffSnapshot t = tariff("E", {step(1, 10, "2"), step(11, 0, "3")},
                              {line("01", nullptr, nullptr, "E"), line("02"), line("04", "10", nullptr, "E")});
    t.settings.vat = {"G", 18, {}};
    const Charge charge = HESAPLA(t, 15);
    ASSERT_EQ(charge.lines.size(), 3U);
    EXPECT_EQ(charge.lines[0].KDV, m("6,30"));  // 18 % of 35,00
    EXPECT_EQ(charge.lines[1].KDV, m("0"));
    EXPECT_EQ(charge.lines[2].KDV, m("1,80"));
    EXPECT_EQ(charge.KDV, m("8,10"));
    EXPECT_EQ(charge.T, m("53,10"));
    EXPECT_EQ(linesTotal(charge), charge.T);
}

// `empty` holds the header and one row per template line. Amount and VAT read "0", column 4 holds
// the formatted template amount and column 5 the switch as "E" or "H".
TEST(TariffGrid, ShowsTheTemplateAndTheCharge) {
    TariffSnapshot t = tariff("H", {step(1, 0, "2")}, {line("01", nullptr, nullptr, "E"), line("05", "12,5")});
    t.settings.vat = {"G", 18, {}};
    Grid grid = SG(t);
    const Grid empty = {{"Kod", "Hesap Adı", "Tutarı", "K.D.V.", "", ""},
                        {"01", "Hesap 01", "0", "0", "", "E"},
                        {"05", "Hesap 05", "0", "0", "12,50", "H"}};
    EXPECT_EQ(grid, empty);
    fillGrid(grid, HESAPLA(t, 10));
    EXPECT_EQ(grid[1][2], "20,00");
    EXPECT_EQ(grid[1][3], "3,60");
    EXPECT_EQ(grid[2][2], "12,50");
    EXPECT_EQ(grid[2][3], "0,00");
    // SGBOSALT must put the grid back exactly as it was before filling.
    SGBOSALT(grid);
    EXPECT_EQ(grid, empty);
}

}  // namespace
}  // namespace mrx::water::test
