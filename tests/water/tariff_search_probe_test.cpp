// The money search against a walk of its own: random tariffs priced here
// from the tariff's rules (steps, flat or stepped, discount, the "09" fee,
// fixed lines, VAT on top), walked a round at a time with each make's step
// table written out again. The program's search must end on the very same
// volume, and must never refuse nor hang on a purchase a card can hold.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <iostream>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "water/tariff_fixture.h"

namespace mrx::water::test {
namespace {

// ---- The tariff's rules, priced here --------------------------------------

using Units = std::int64_t;

// Half away from zero, to the kuruş (the "0.00" format).
Units toKurus(Units u) {
    const Units mag = u < 0 ? -u : u;
    const Units r = (mag + 50) / 100 * 100;
    return u < 0 ? -r : r;
}

// price × q to the ten-thousandth, ties to even.
Units times(Units price, long double q) {
    return static_cast<Units>(std::nearbyint(static_cast<long double>(price) * q));
}

// amount × p / 100 for a whole percentage p, ties to even.
Units percentOf(Units amount, int p) {
    const Units n = amount * p;
    Units q = n / 100;
    const Units rem = n % 100;
    if (rem * 2 > 100 || (rem * 2 == 100 && (q % 2) != 0)) ++q;
    return q;
}

struct RefStep {
    int ilk, son;
    Units su, c, a, k;
};
struct RefLine {
    std::string code;
    std::optional<Units> tutar;
    std::optional<Units> fiyat;
    bool vat = false;
};
struct RefTariff {
    bool stepped = false;
    int discount = 0;  // whole percent
    int vatRate = 0;   // general rate, percent
    std::vector<RefStep> steps;
    std::vector<RefLine> lines;
};

Units refTotal(const RefTariff& t, double v) {
    const Units reach = std::llround((v + 1) * 10000.0);
    Units su = 0, c = 0, a = 0, k = 0;
    const RefStep* last = nullptr;
    for (const RefStep& s : t.steps) {
        if (static_cast<Units>(s.ilk) * 10000 >= reach) continue;
        last = &s;
        if (t.stepped) {
            const double q = (s.son != 0 && s.son <= v) ? s.son - s.ilk + 1 : v - s.ilk + 1;
            const auto lq = static_cast<long double>(q);
            su += times(s.su, lq), c += times(s.c, lq), a += times(s.a, lq), k += times(s.k, lq);
        }
    }
    if (!t.stepped && last) {
        const auto lv = static_cast<long double>(v);
        su = toKurus(times(last->su, lv)), c = toKurus(times(last->c, lv));
        a = toKurus(times(last->a, lv)), k = toKurus(times(last->k, lv));
    }
    if (t.discount > 0) {
        for (Units* x : {&su, &a, &k}) {
            if (*x > 0) *x -= percentOf(*x, t.discount);
        }
    }
    su = toKurus(su), c = toKurus(c), a = toKurus(a), k = toKurus(k);
    Units total = 0;
    for (const RefLine& l : t.lines) {
        Units amount = 0;
        if (l.code == "01") amount = su;
        else if (l.code == "02") amount = c;
        else if (l.code == "03") amount = a;
        else if (l.code == "09") amount = k != 0 ? k : std::max<Units>(0, l.fiyat.value_or(0));
        else amount = (l.tutar && *l.tutar != 0) ? *l.tutar : l.fiyat.value_or(0);
        total += amount;
        if (l.vat) total += toKurus(times(amount, static_cast<long double>(t.vatRate) / 100.0L));
    }
    return total;
}

// ---- Each make's step table, written out again ---------------------------

double refStep(Make make, bool raise, double r) {
    if (make == Make::Manas) {
        if (1.5 < r && r < 2.0) return raise ? 3 : 10;
        if (1.2 < r && r < 1.5) return raise ? 2 : 5;
        if (1.1 < r && r < 1.2) return raise ? 1 : 3;
        if (1.0 < r && r < (raise ? 1.1 : 1.01)) return 0.001;
        return r;
    }
    const bool closed = make == Make::Euromed;
    const auto in = [&](double lo, double hi) { return (closed ? r >= lo : r > lo) && r < hi; };
    if (in(1.5, 2.0)) return 5;
    if (in(1.2, 1.5)) return raise ? 2 : 4;
    if (in(1.1, 1.2)) return 3;
    if (in(1.05, 1.1)) return 2;
    return 0.1;
}

constexpr double kCardVolume = 9999999.999;

struct Walked {
    bool done = false;  // false: the walk ran past its round budget
    bool sold = false;
    double v = 0;
};

// The plain walk: first guess A / T(1), raise while short, lower while
// above (never below 1 m³), one round at a time.
Walked refWalk(const RefTariff& t, Make make, Units a, long budget) {
    const Units one = refTotal(t, 1);
    const auto ratio = [](Units x, Units y) {
        return static_cast<double>(static_cast<long double>(x) / static_cast<long double>(y));
    };
    double v = std::min(ratio(a, one), kCardVolume * kCardVolume);
    Units total = refTotal(t, v);
    long rounds = 0;
    while (total < a) {
        if (total <= 0 || v > kCardVolume) return {true, false, v};
        if (++rounds > budget) return {};
        v += refStep(make, true, ratio(a, total));
        total = refTotal(t, v);
    }
    while (total > a) {
        if (++rounds > budget) return {};
        v = std::max(1.0, v - refStep(make, false, ratio(total, a)));
        total = refTotal(t, v);
    }
    return {true, true, v};
}

// ---- Random tariffs, the same on both sides ------------------------------

struct Case {
    RefTariff ref;
    TariffSnapshot snap;
    std::string text;
};

Money units(Units u) { return Money::fromUnits(u); }

Case randomCase(std::mt19937_64& rng, bool odd) {
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Prices in ten-thousandths: mostly whole kuruş, sometimes four decimals.
    const auto price = [&](int most) -> Units {
        if (pick(0, 3) == 0) return 0;
        const Units p = pick(1, most);
        return pick(0, 2) == 0 ? p : p / 100 * 100 + 100;
    };
    Case c;
    RefTariff& r = c.ref;
    r.stepped = pick(0, 1) == 1;
    r.discount = pick(0, 3) == 0 ? pick(1, 50) : 0;
    r.vatRate = std::array<int, 4>{0, 1, 8, 18}[static_cast<std::size_t>(pick(0, 3))];
    const int n = pick(1, 3);
    int ilk = 1;
    for (int i = 0; i < n; ++i) {
        const int son = i + 1 == n ? 0 : ilk + pick(0, 30);
        RefStep s{ilk, son, price(200000), price(20000), price(20000), price(5000)};
        if (odd && pick(0, 2) == 0) s.k = pick(1, 99);  // less than a kuruş a m³
        if (s.su == 0) s.su = 100 * pick(1, 500);
        r.steps.push_back(s);
        ilk = son + 1;
    }
    r.lines.push_back({"01", {}, {}, pick(0, 1) == 1});
    if (pick(0, 1)) r.lines.push_back({"02", {}, {}, false});
    if (pick(0, 1)) r.lines.push_back({"03", {}, {}, pick(0, 1) == 1});
    if (pick(0, 1)) r.lines.push_back({"04", Units{100} * pick(0, 10000), Units{100} * pick(0, 3000), pick(0, 1) == 1});
    if (pick(0, 1) || odd) r.lines.push_back({"09", {}, Units{100} * pick(0, 1000), false});

    TariffSnapshot& t = c.snap;
    t.settings.KADEME = r.stepped ? "E" : "H";
    t.settings.KSIND = Money::fromLira(r.discount);
    t.settings.vat.KDVSEK = "G";
    t.settings.vat.KDVOR = r.vatRate;
    std::ostringstream os;
    os << (r.stepped ? "E" : "H") << " disc " << r.discount << " vat " << r.vatRate << " |";
    for (const RefStep& s : r.steps) {
        t.steps.push_back({s.ilk, s.son, units(s.su), units(s.c), units(s.a), units(s.k)});
        os << " " << s.ilk << ".." << s.son << " " << s.su << "/" << s.c << "/" << s.a << "/" << s.k;
    }
    os << " |";
    for (const RefLine& l : r.lines) {
        TemplateLine tl;
        tl.YHKOD = QString::fromStdString(l.code);
        if (l.tutar) tl.TUTAR = units(*l.tutar);
        if (l.fiyat) tl.FIYAT = units(*l.fiyat);
        tl.vat.KDV = l.vat ? "E" : "";
        t.lines.push_back(tl);
        os << " " << l.code << (l.vat ? "v" : "") << " " << l.tutar.value_or(-1) << "/" << l.fiyat.value_or(-1);
    }
    c.text = os.str();
    return c;
}

const char* makeName(Make make) {
    return make == Make::Manas ? "Manas" : make == Make::Baylan ? "Baylan" : "Euromed";
}

// Runs `count` random purchases; `odd` adds fees below a kuruş a m³ on
// "09", whose flat ATFIYAT fee gives way to them once they round above 0.
void compareWithTheWalk(std::uint64_t seed, int count, bool odd) {
    std::mt19937_64 rng(seed);
    int compared = 0, failures = 0;
    for (int i = 0; i < count && failures < 10; ++i) {
        const Case c = randomCase(rng, odd);
        const Make make = std::array<Make, 3>{Make::Manas, Make::Baylan, Make::Euromed}[rng() % 3];
        const Units one = refTotal(c.ref, 1);
        ASSERT_EQ(units(one), HESAPLA(c.snap, 1).T) << c.text;
        if (one <= 0) continue;
        // Money from a kuruş over the price of 1 m³ up to a few hundred
        // times it, often with four decimals.
        const Units extra = std::uniform_int_distribution<Units>(0, one * (rng() % 4 == 0 ? 300 : 8))(rng);
        const Units a = rng() % 3 == 0 ? one + extra : toKurus(one + extra);
        const Walked w = refWalk(c.ref, make, a, 300'000);
        if (!w.done) continue;
        const QString typed = QString::fromStdString(std::to_string(a / 10000) + "," +
                                                     std::to_string(10000 + a % 10000).substr(1));
        const CreditPrice p = SGHESAPLA(c.snap, make, typed, {});
        ++compared;
        const std::string where = std::string(makeName(make)) + " A=" + typed.toStdString() + " " + c.text;
        if (!w.sold) {
            EXPECT_FALSE(p.priced) << where;
            failures += p.priced ? 1 : 0;
            continue;
        }
        const bool same = p.priced && p.litres == std::llround(w.v * 1000) &&
                          HESAPLA(c.snap, p.V).T == units(refTotal(c.ref, w.v)) && p.T == units(a);
        EXPECT_TRUE(same) << where << "\n  walk: V=" << w.v << " T=" << refTotal(c.ref, w.v)
                          << "\n  program: priced=" << p.priced << " " << p.message.toStdString() << " V=" << p.V
                          << " litres=" << p.litres << " T(V)=" << HESAPLA(c.snap, p.V).T.units();
        failures += same ? 0 : 1;
    }
    EXPECT_GT(compared, count / 2);
}

TEST(TariffSearchProbe, EndsWhereThePlainWalkEndsOnRandomTariffs) { compareWithTheWalk(20261214, 1500, false); }

TEST(TariffSearchProbe, EndsWhereThePlainWalkEndsWithFeesBelowAKurus) { compareWithTheWalk(7, 1000, true); }

// Purchases at the far end of a card, over random tariffs: the money of a
// random large volume (up to the most a card holds) is sold within the
// card, quickly, and never refused.
void largePurchases(const std::vector<Make>& makes, int count) {
    std::mt19937_64 rng(99);
    for (int i = 0; i < count; ++i) {
        const Case c = randomCase(rng, false);
        const Make make = makes[static_cast<std::size_t>(i) % makes.size()];
        const double v = i % 5 == 0 ? kCardVolume - 0.5 : std::uniform_real_distribution<double>(1e3, kCardVolume)(rng);
        const Units a = toKurus(refTotal(c.ref, v));
        if (a <= refTotal(c.ref, 1)) continue;
        const QString typed = formatMoney(units(a), MoneyFormat::Plain);
        const auto started = std::chrono::steady_clock::now();
        const CreditPrice p = SGHESAPLA(c.snap, make, typed, {});
        const auto took = std::chrono::steady_clock::now() - started;
        const std::string where = std::string(makeName(make)) + " A=" + typed.toStdString() + " " + c.text;
        EXPECT_LT(took, std::chrono::milliseconds(500)) << where;
        ASSERT_TRUE(p.priced) << where << ": " << p.message.toStdString();
        EXPECT_LE(p.litres, kMostLitres) << where;
        EXPECT_EQ(p.T, units(a)) << where;
        EXPECT_LE(HESAPLA(c.snap, p.V).T, units(a)) << where;
    }
}

TEST(TariffSearchProbe, LargePurchasesAreSoldQuicklyOnRandomTariffsBaylanEuromed) {
    largePurchases({Make::Baylan, Make::Euromed}, 100);
}

// FAULT: Manas's "r itself" band is walked a round at a time. On ordinary
// rising tariffs (two or three steps, no fixed charge needed) the first
// guess A / T(1) lies far beyond the water the money buys, so the lowering
// walk takes r m³ a round over millions of rounds. Done: the money of a
// random volume up to the most a card holds, typed on Manas. Expected: sold
// in well under a second (the search's bench aims at 50 ms). Seen: sold, but
// after up to 32 seconds each: "Manas A=128827735,78 E vat 18 | 1..6
// 0,19/1,03/0,1551/0,37 7..24 2,67/0/0,18/0 25..0 12,83/1,10/0,96/0,0528 |
// 01 09(ATFIYAT 2,33)" took 32 s, and "Manas A=66154072,19 H vat 8 | 1..9
// 0,49/1,83/0,2823/0,2865 10..0 19,71/0,5274/0,2833/0,1882" took 3,1 s and
// "Manas A=121292790,81 E | 1..30 1,98/... 31..0 13,73/..." took 12,4 s; the
// screen hangs meanwhile.
TEST(TariffSearchProbe, DISABLED_LargePurchasesAreSoldQuicklyOnRandomTariffsManas) {
    largePurchases({Make::Manas}, 60);
}

// The smallest purchases: a kuruş of water, and the price of exactly 1 m³
// and a kuruş more, for each make.
TEST(TariffSearchProbe, SmallestPurchases) {
    const TariffSnapshot cheap = tariff("H", {step(1, 0, "0,01")}, {line("01")});
    for (Make make : {Make::Manas, Make::Baylan, Make::Euromed}) {
        const CreditPrice kurus = SGHESAPLA(cheap, make, "0,01", {});
        ASSERT_TRUE(kurus.priced) << makeName(make) << kurus.message.toStdString();
        EXPECT_EQ(kurus.litres, 1000) << makeName(make);
        EXPECT_EQ(kurus.T, m("0,01"));
        const CreditPrice two = SGHESAPLA(cheap, make, "0,02", {});
        ASSERT_TRUE(two.priced) << makeName(make);
        EXPECT_EQ(HESAPLA(cheap, two.V).T, m("0,02")) << makeName(make) << " V=" << two.V;
        EXPECT_EQ(SGHESAPLA(cheap, make, "0,009", {}).message, kKrediTutariAz) << makeName(make);
    }
}

// FAULT: money typed with more than two decimals is sold to the
// ten-thousandth while the field shows it to the kuruş. Done: "50,005" typed
// in "TL Miktarı" and priced (flat 2,00 a m³). Expected: the money the sale
// collects (A, T and line 1, later TAHAK/TAHSIL/KREDI TUTAR) is what "TL
// Miktarı" shows after pricing, or the entry refused. Seen: the field shows
// "50,01", A = T = 50,0050 (line 1 takes the half kuruş); "50,0049" shows
// "50,00" and sells 50,0049.
TEST(TariffSearchProbe, DISABLED_MoneyShownIsTheMoneyCollected) {
    const TariffSnapshot t = tariff("H", {step(1, 0, "2")}, {line("01")});
    for (const char* typed : {"50,005", "50,0049", "99,9999"}) {
        const CreditPrice p = SGHESAPLA(t, Make::Manas, QString::fromLatin1(typed), {});
        ASSERT_TRUE(p.priced) << typed;
        EXPECT_EQ(p.A.units(), parseMoney(p.ETUT)->units()) << typed << " shown " << p.ETUT.toStdString();
        EXPECT_EQ(p.T.units(), parseMoney(p.ETUT)->units()) << typed;
    }
}

// A typed volume below half a litre was sold for money with 0 litres for the
// card; it is now refused. Done: "0,0004" (and "0,0001") typed in "Ton Miktarı" at a
// water price of 100,00 a m³ and priced. Expected: refused (nothing goes on
// the card, so nothing may be charged). Seen: priced and loadable, 0 litres
// for 0,04 (0,01), F2 enabled.
TEST(TariffSearchProbe, VolumeOfNoLitreIsNotSoldForMoney) {
    const TariffSnapshot t = tariff("H", {step(1, 0, "100")}, {line("01")});
    for (const char* typed : {"0,0004", "0,0001"}) {
        const CreditPrice p = SGHESAPLA(t, Make::Manas, {}, QString::fromLatin1(typed));
        EXPECT_FALSE(p.priced && p.litres == 0 && p.A > Money{})
            << typed << ": " << p.litres << " litres for " << formatMoney(p.A).toStdString();
    }
}

// The worst walk of the "r itself" band: Manas, a water price below a
// kuruş a m³ and a fixed charge, money near the most a card holds.
TEST(TariffSearchProbe, ManasSlowestWalkFinishes) {
    const TariffSnapshot t = tariff("H", {step(1, 0, "0,0001")}, {line("01"), line("04", "500")});
    const Money a = HESAPLA(t, kCardVolume).T - m("1");
    const auto started = std::chrono::steady_clock::now();
    const CreditPrice p = SGHESAPLA(t, Make::Manas, formatMoney(a, MoneyFormat::Plain), {});
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    RecordProperty("milliseconds", static_cast<int>(took.count()));
    std::cout << "[ probe ] Manas slowest walk: " << took.count() << " ms\n";
    EXPECT_LT(took, std::chrono::seconds(2));
    ASSERT_TRUE(p.priced) << p.message.toStdString();
    EXPECT_LE(p.litres, kMostLitres);
}

}  // namespace
}  // namespace mrx::water::test
