// From money to volume and back: each make's step table, the search's raise
// and lower loops, the gap on line 1, the entry rules and the messages.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <ostream>
#include <vector>

#include "water/tariff_fixture.h"

namespace mrx::water::test {
namespace {

// The ratios at the interval ends, and one inside each interval and beyond.
constexpr std::array<double, 5> kEnds = {1.05, 1.1, 1.2, 1.5, 2.0};
constexpr std::array<double, 6> kInside = {1.02, 1.07, 1.15, 1.3, 1.7, 3.0};

struct StepRow {
    Make make;
    Direction direction;
    std::array<double, 5> atEnds;
    std::array<double, 6> inside;
};

void PrintTo(const StepRow& row, std::ostream* os) {
    *os << static_cast<int>(row.make) << (row.direction == Direction::Raise ? " raise" : " lower");
}

class TariffSearchStep : public testing::TestWithParam<StepRow> {};

TEST_P(TariffSearchStep, FollowsTheMakesTable) {
    const StepRow& row = GetParam();
    const char* way = row.direction == Direction::Raise ? " raise " : " lower ";
    for (std::size_t i = 0; i < kEnds.size(); ++i) {
        EXPECT_DOUBLE_EQ(searchStep(row.make, row.direction, kEnds[i]), row.atEnds[i])
            << static_cast<int>(row.make) << way << kEnds[i];
    }
    for (std::size_t i = 0; i < kInside.size(); ++i) {
        EXPECT_DOUBLE_EQ(searchStep(row.make, row.direction, kInside[i]), row.inside[i])
            << static_cast<int>(row.make) << way << kInside[i];
    }
}

constexpr Direction R = Direction::Raise;
constexpr Direction L = Direction::Lower;

// Manas's and Baylan's intervals are open, so their ends fall to "else"
// (Manas: r itself, Baylan 0,1); Euromed's are closed below.
INSTANTIATE_TEST_SUITE_P(
    Makes, TariffSearchStep,
    testing::Values(StepRow{Make::Manas, R, {0.001, 1.1, 1.2, 1.5, 2.0}, {0.001, 0.001, 1, 2, 3, 3.0}},
                    StepRow{Make::Manas, L, {1.05, 1.1, 1.2, 1.5, 2.0}, {1.02, 1.07, 3, 5, 10, 3.0}},
                    StepRow{Make::Baylan, R, {0.1, 0.1, 0.1, 0.1, 0.1}, {0.1, 2, 3, 2, 5, 0.1}},
                    StepRow{Make::Baylan, L, {0.1, 0.1, 0.1, 0.1, 0.1}, {0.1, 2, 3, 4, 5, 0.1}},
                    StepRow{Make::Euromed, R, {2, 3, 2, 5, 0.1}, {0.1, 2, 3, 2, 5, 0.1}},
                    StepRow{Make::Euromed, L, {2, 3, 4, 5, 0.1}, {0.1, 2, 3, 4, 5, 0.1}}));

TEST(TariffSearchStepManas, FinestLoweringEndsAt101) {
    EXPECT_DOUBLE_EQ(searchStep(Make::Manas, L, 1.005), 0.001);
    EXPECT_DOUBLE_EQ(searchStep(Make::Manas, L, 1.01), 1.01);
    EXPECT_DOUBLE_EQ(searchStep(Make::Manas, R, 1.01), 0.001);
}

// Water at 1,00 a m³ and a fixed charge of 1,00: the first guess falls short.
TariffSnapshot withFixedCharge() {
    return tariff("H", {step(1, 0, "1")}, {line("01"), line("04", "1")});
}

// The first 20 m³ free, then 3,00 a m³, and a fixed charge of 5,00: the
// first guess of 10 m³ lies in the free step.
TariffSnapshot freeStep() {
    return tariff("E", {step(1, 20, "0"), step(21, 0, "3")}, {line("01"), line("04", "5")});
}

// Steps 1..10 at 2,00 and 11.. at 3,00: the first guess overshoots.
TariffSnapshot rising() { return tariff("E", {step(1, 10, "2"), step(11, 0, "3")}, {line("01")}); }

// The first m³ at 1,00, every further one at 100,00.
TariffSnapshot steep() { return tariff("E", {step(1, 1, "1"), step(2, 0, "100")}, {line("01")}); }

struct MoneyCase {
    const char* name;
    TariffSnapshot tariff;
    Make make;
    const char* money;
    double volume;     // where the search stops
    double tolerance;  // 0: exactly
    const char* gap;   // added to line 1
};

void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.name; }

class TariffMoneyEntry : public testing::TestWithParam<MoneyCase> {};

TEST_P(TariffMoneyEntry, SellsExactlyTheMoney) {
    const MoneyCase& c = GetParam();
    const CreditPrice p = SGHESAPLA(c.tariff, c.make, QString::fromLatin1(c.money), {});
    ASSERT_TRUE(p.priced) << c.name << ": " << p.message.toStdString();
    EXPECT_TRUE(p.message.isEmpty());
    if (c.tolerance == 0) {
        EXPECT_DOUBLE_EQ(p.V, c.volume) << c.name;
    } else {
        EXPECT_NEAR(p.V, c.volume, c.tolerance) << c.name;
    }
    EXPECT_EQ(p.A, m(c.money));
    EXPECT_EQ(p.T, p.A) << c.name;
    EXPECT_EQ(linesTotal(p.charge), p.A) << c.name;
    // Line 1 is the tariff's amount plus the gap.
    const Charge plain = HESAPLA(c.tariff, p.V);
    EXPECT_EQ(p.charge.lines.front().TUTAR - plain.lines.front().TUTAR, m(c.gap)) << c.name;
    EXPECT_LE(plain.T, p.A) << c.name;
    EXPECT_EQ(p.litres, std::llround(p.V * 1000));
    EXPECT_EQ(p.LLITRE, QString::number(p.litres));
    EXPECT_EQ(p.ETUT, formatMoney(p.A, MoneyFormat::Plain));
    EXPECT_EQ(p.ETON, QString::number(p.V, 'f', 3).replace('.', ','));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TariffMoneyEntry,
    testing::Values(
        // 30,00 / 2,00 = 15 m³ costs 30,00 at once.
        MoneyCase{"exact first guess", tariff("H", {step(1, 0, "2")}, {line("01")}), Make::Baylan, "30", 15, 0, "0"},
        // 20 m³ cost 21,00; +5 (r 1,90), +5 (1,54), +2 (1,29), +2 (1,21), +3 (1,14), +2 (1,05): 39 m³, 40,00.
        MoneyCase{"raise through the intervals", withFixedCharge(), Make::Baylan, "40", 39, 0, "0"},
        MoneyCase{"raise through the closed intervals", withFixedCharge(), Make::Euromed, "40", 39, 0, "0"},
        // Manas ends in steps of a litre: the first volume whose total reaches 40,00.
        MoneyCase{"raise to the litre", withFixedCharge(), Make::Manas, "40", 38.995, 0.0015, "0"},
        // 25,5 m³ cost 66,50; -4 (r 1,30) to 54,50, -2 (1,07) to 48,50: 2,50 short, booked on line 1.
        MoneyCase{"lower loop", rising(), Make::Baylan, "51", 19.5, 0, "2,50"},
        // 25,5 m³; -5 (r 1,30) to 20,5 m³ at 51,50, then a litre at a time down to 51,00.
        MoneyCase{"lower to the litre", rising(), Make::Manas, "51", 20.334, 0.0015, "0"},
        // 1,5 m³ cost 51,00; lowering by r (34) would leave no water: 1 m³ at 1,00.
        MoneyCase{"lowering stops at 1 m³", steep(), Make::Manas, "1,50", 1, 0, "0,50"},
        // 25,675 m³ cost 67,03; -4 (r 1,31) to 55,03, -2 (1,07) to 49,03: 2,32 short.
        // 10 m³ cost 5,00: 0,1 m³ a round through the free step, the bands up to 35,7 m³ at
        // 52,10, then 0,1 m³ a round (r 1,04) down to 35 m³ at 50,00.
        MoneyCase{"through a free step", freeStep(), Make::Baylan, "50", 35, 1e-6, "0"},
        MoneyCase{"lower loop with kuruş", rising(), Make::Euromed, "51,35", 19.675, 0, "2,32"}));

TEST(TariffSearch, VolumeEntrySetsTheMoneyToTheTotal) {
    const CreditPrice p = SGHESAPLA(rising(), Make::Manas, {}, "10,5");
    ASSERT_TRUE(p.priced);
    EXPECT_EQ(p.T, m("21,50"));
    EXPECT_EQ(p.A, p.T);
    EXPECT_EQ(p.ETUT, "21,50");
    EXPECT_EQ(p.ETON, "10,5");
    EXPECT_EQ(p.LLITRE, "10500");
    EXPECT_EQ(p.litres, 10500);
}

struct RefusedCase {
    const char* name;
    TariffSnapshot tariff;
    const char* etut;
    const char* eton;
    const char* message;  // "" nothing happens
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class TariffRefusedEntry : public testing::TestWithParam<RefusedCase> {};

TEST_P(TariffRefusedEntry, LoadsNothing) {
    const RefusedCase& c = GetParam();
    for (Make make : {Make::Manas, Make::Baylan, Make::Euromed}) {
        const auto started = std::chrono::steady_clock::now();
        const CreditPrice p =
            SGHESAPLA(c.tariff, make, QString::fromUtf8(c.etut), QString::fromUtf8(c.eton));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.name;
        EXPECT_EQ(p.message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_FALSE(p.priced) << c.name;
        EXPECT_TRUE(p.charge.lines.empty()) << c.name;
        EXPECT_TRUE(p.LLITRE.isEmpty()) << c.name;
    }
}

TariffSnapshot zeroPriced() { return tariff("H", {step(1, 0, "0")}, {line("01"), line("04", "5")}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TariffRefusedEntry,
    testing::Values(
        RefusedCase{"nothing entered", rising(), "", "", ""},
        RefusedCase{"zeros entered", rising(), "0", "0", ""},
        RefusedCase{"zero with decimals", rising(), "0,00", "", ""},
        RefusedCase{"less than a m³", rising(), "1,99", "", kKrediTutariAz},
        RefusedCase{"less than a m³ with its fixed charges", withFixedCharge(), "1,50", "", kKrediTutariAz},
        RefusedCase{"zero tariff", tariff("H", {step(1, 0, "0")}, {line("01")}), "50", "", kTarifeHatali},
        RefusedCase{"negative tariff", tariff("H", {step(1, 0, "-2")}, {line("01")}), "50", "", kTarifeHatali},
        RefusedCase{"no steps", tariff("H", {}, {line("01")}), "50", "", kTarifeHatali},
        // Only fixed charges: more water never costs more.
        RefusedCase{"zero price with fixed charges", zeroPriced(), "50", "", kTarifeHatali},
        RefusedCase{"no template", tariff("H", {step(1, 0, "2")}, {}), "50", "", kSablonYok},
        // A volume is priced by the same tariff: water that costs nothing is no sale.
        RefusedCase{"volume without steps", tariff("H", {}, {line("01"), line("04", "5")}), "", "100",
                    kTarifeHatali},
        RefusedCase{"volume at a zero price", zeroPriced(), "", "10", kTarifeHatali},
        RefusedCase{"volume at a zero price alone", tariff("H", {step(1, 0, "0")}, {line("01")}), "", "10",
                    kTarifeHatali},
        RefusedCase{"letters", rising(), "50a", "", kGirisHatasi},
        RefusedCase{"full stop", rising(), "1.000", "", kGirisHatasi},
        RefusedCase{"minus", rising(), "-50", "", kGirisHatasi},
        RefusedCase{"two commas", rising(), "", "1,2,3", kGirisHatasi},
        RefusedCase{"five decimals", rising(), "", "1,23456", kGirisHatasi},
        RefusedCase{"pasted blank inside", rising(), "5 0", "", kGirisHatasi},
        // Litres beyond the ten digits of a card command.
        RefusedCase{"ten million m³", rising(), "", "10000000", kGirisHatasi},
        RefusedCase{"fixed charge, money beyond the litres of a card",
                    tariff("H", {step(1, 0, "1")}, {line("01"), line("04", "9000000")}), "19000010", "", kGirisHatasi},
        RefusedCase{"money for more than ten digits of litres", tariff("H", {step(1, 0, "0,01")}, {line("01")}),
                    "200000", "", kGirisHatasi}));

TEST(TariffSearch, ExactFirstGuessWithFixedChargesIsNotRefused) {
    // 5,00 buys 1 m³ of the fixed charge alone: T(1) is the money itself.
    const CreditPrice p = SGHESAPLA(zeroPriced(), Make::Manas, "5", {});
    ASSERT_TRUE(p.priced) << p.message.toStdString();
    EXPECT_DOUBLE_EQ(p.V, 1);
    EXPECT_EQ(p.T, m("5"));
    EXPECT_EQ(p.LLITRE, "1000");
}

TEST(TariffSearch, AbsurdPricesStopAtTheLargestAmount) {
    // A price of a thousand billion a m³ for ten million m³: far beyond any amount.
    const TariffSnapshot t = tariff("E", {step(1, 0, "1000000000000", "1000000000000")}, {line("01"), line("02")});
    const CreditPrice p = SGHESAPLA(t, Make::Euromed, {}, "9999999");
    ASSERT_TRUE(p.priced);
    EXPECT_EQ(p.T, Money::largest());
    EXPECT_EQ(SGHESAPLA(t, Make::Euromed, "50", {}).message, kKrediTutariAz);
}

TEST(TariffSearch, LargestVolumeOfACardCommandIsPriced) {
    const CreditPrice p = SGHESAPLA(tariff("H", {step(1, 0, "1")}, {line("01")}), Make::Manas, {}, "9999999");
    ASSERT_TRUE(p.priced) << p.message.toStdString();
    EXPECT_EQ(p.litres, 9999999000);
    EXPECT_EQ(p.T, m("9999999"));
}

// A typed volume's litres come from its digits: 129,1315 m³ is 129.131,5
// litres, a half rounded away from zero (the binary double of 129,1315 lies
// just below and once gave 129.131).
TEST(TariffSearch, LitresOfATypedVolumeRoundTheDigits) {
    struct Row {
        const char* eton;
        std::int64_t litres;
    };
    for (const Row r : {Row{"129,1315", 129132}, Row{"1,0005", 1001}, Row{"1,0004", 1000}, Row{"2,0015", 2002},
                        Row{"10,5", 10500}}) {
        const CreditPrice p = SGHESAPLA(rising(), Make::Manas, {}, QString::fromLatin1(r.eton));
        ASSERT_TRUE(p.priced) << r.eton << ": " << p.message.toStdString();
        EXPECT_EQ(p.litres, r.litres) << r.eton;
        EXPECT_EQ(p.LLITRE, QString::number(r.litres)) << r.eton;
    }
}

struct LargeCase {
    const char* name;
    TariffSnapshot tariff;
    Make make;
    const char* money;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class TariffLargePurchase : public testing::TestWithParam<LargeCase> {};

// Purchases that need a hundred thousand rounds and more of the walk are
// sold, on the very volume the walk reaches, in well under a second.
TEST_P(TariffLargePurchase, IsSoldWhereTheWalkEnds) {
    const LargeCase& c = GetParam();
    const Money a = m(c.money);
    const auto started = std::chrono::steady_clock::now();
    const CreditPrice p = SGHESAPLA(c.tariff, c.make, QString::fromLatin1(c.money), {});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500)) << c.name;
    ASSERT_TRUE(p.priced) << c.name << ": " << p.message.toStdString();
    EXPECT_EQ(p.T, a);
    EXPECT_EQ(linesTotal(p.charge), a);
    const std::optional<double> walked = walkedVolume(c.tariff, c.make, a);
    ASSERT_TRUE(walked.has_value()) << c.name;
    EXPECT_EQ(p.litres, std::llround(*walked * 1000)) << c.name;
    EXPECT_EQ(HESAPLA(c.tariff, p.V).T, HESAPLA(c.tariff, *walked).T) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TariffLargePurchase,
    testing::Values(
        // 100.372 rounds of the walk, up to 1.109,259 m³.
        LargeCase{"Manas, VAT and a fixed charge, 6.000", vatAndFixed(), Make::Manas, "6000"},
        LargeCase{"Baylan, 1,00 and a fixed 50,00, 20.000",
                  tariff("H", {step(1, 0, "1")}, {line("01"), line("04", "50")}), Make::Baylan, "20000"},
        LargeCase{"Euromed, 1,00 and a fixed 50,00, 20.000",
                  tariff("H", {step(1, 0, "1")}, {line("01"), line("04", "50")}), Make::Euromed, "20000"},
        // 0,05 a m³ beside 1,00: the total rises slowly, yet the money buys 19.980 m³.
        LargeCase{"slowly rising total", tariff("H", {step(1, 0, "0,05")}, {line("01"), line("04", "1")}),
                  Make::Baylan, "1000"},
        LargeCase{"slowly rising total, Manas",
                  tariff("H", {step(1, 0, "0,05")}, {line("01"), line("04", "1")}), Make::Manas, "1000"},
        LargeCase{"stepped, a free step and a fixed charge", freeStep(), Make::Manas, "25000"},
        LargeCase{"stepped, rising", rising(), Make::Euromed, "75000,35"}));

// The money of the most water a card holds, for each make over a few
// tariffs: sold, within the card (the walk itself would take hours here).
TEST(TariffSearch, LargestCardVolumeIsSoldForEachMake) {
    const double most = static_cast<double>(kMostLitres) / 1000.0;
    struct Row {
        const char* name;
        TariffSnapshot tariff;
    };
    const std::vector<Row> rows = {
        {"flat", tariff("H", {step(1, 0, "2")}, {line("01")})},
        {"VAT and a fixed charge", vatAndFixed()},
        {"fixed 50,00", tariff("H", {step(1, 0, "1")}, {line("01"), line("04", "50")})},
        {"stepped", rising()},
        {"a free step", freeStep()},
    };
    for (const Row& row : rows) {
        for (Make make : {Make::Manas, Make::Baylan, Make::Euromed}) {
            // A lira short of the most water: the walk ends just below it.
            const Money a = HESAPLA(row.tariff, most).T - m("1");
            const auto started = std::chrono::steady_clock::now();
            const CreditPrice p = SGHESAPLA(row.tariff, make, formatMoney(a, MoneyFormat::Plain), {});
            // Manas walks "r itself" a round at a time while the total is under
            // half the money: with large fixed charges a million rounds.
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
                << row.name << " " << static_cast<int>(make);
            ASSERT_TRUE(p.priced) << row.name << " " << static_cast<int>(make) << ": " << p.message.toStdString();
            EXPECT_EQ(p.T, a) << row.name;
            EXPECT_LE(p.litres, kMostLitres) << row.name;
            // Within the last steps of the most a card holds.
            EXPECT_GT(p.litres, kMostLitres - 20000) << row.name << " " << static_cast<int>(make);
            EXPECT_LE(HESAPLA(row.tariff, p.V).T, a) << row.name;
        }
    }
}

TEST(TariffEntry, KeysAndPastedTexts) {
    for (QChar key : {QChar(u'0'), QChar(u'9'), QChar(u','), QChar(u'\b')}) EXPECT_TRUE(entryKeyAccepted(key)) << int{key.unicode()};
    for (QChar key : {QChar(u'.'), QChar(u'-'), QChar(u'a'), QChar(u' '), QChar(u'+'), QChar(u'e')}) {
        EXPECT_FALSE(entryKeyAccepted(key)) << int{key.unicode()};
    }
    EXPECT_TRUE(entryTextAccepted("1250,75"));
    EXPECT_TRUE(entryTextAccepted(""));
    EXPECT_FALSE(entryTextAccepted("1.250,75"));
    EXPECT_FALSE(entryTextAccepted("12\b5"));
    EXPECT_FALSE(entryTextAccepted("1e5"));
    EXPECT_FALSE(entryTextAccepted("٣"));  // a digit of another script
}

TEST(TariffEntry, VolumeText) {
    EXPECT_EQ(parseVolume("10,5"), 10.5);
    EXPECT_EQ(parseVolume("7"), 7.0);
    EXPECT_EQ(parseVolume(",25"), 0.25);
    EXPECT_EQ(parseVolume("1,2345"), 1.2345);
    EXPECT_EQ(parseVolume("1,23456"), std::nullopt);
    EXPECT_EQ(parseVolume("1.5"), std::nullopt);
    EXPECT_EQ(parseVolume(""), std::nullopt);
}

TEST(TariffEntry, EuromedUnitPriceIsMoneyOverVolume) {
    EXPECT_EQ(euromedUnitPrice(m("51"), 19.5), m("2,62"));  // 2,6154
    EXPECT_EQ(euromedUnitPrice(m("40"), 16), m("2,50"));
    EXPECT_EQ(euromedUnitPrice(m("40"), 0), m("0"));
}

}  // namespace
}  // namespace mrx::water::test
