#pragma once
// Tariffs built in memory for the calculation's tests: steps, template lines
// and settings given as the cashier reads them.

#include <QString>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "common/money.h"
#include "water/tariff/tariff.h"

namespace mrx {

inline void PrintTo(Money amount, std::ostream* os) { *os << formatMoney(amount).toStdString(); }

namespace water::test {

// "1.234,56" as an amount.
inline Money m(const char* text) { return *parseMoney(QString::fromUtf8(text)); }

// A step ILK..SON with its water price and, optionally, the other three.
inline TariffStep step(int ilk, int son, const char* su, const char* c = "0", const char* a = "0",
                       const char* k = "0") {
    return {ilk, son, m(su), m(c), m(a), m(k)};
}

// A template line; `tutar` null for an empty template amount, `fiyat` null
// when the type has no ATFIYAT row; `kdv` "E" for an account bearing VAT.
inline TemplateLine line(const char* yhkod, const char* tutar = nullptr, const char* fiyat = nullptr,
                         const char* kdv = "") {
    TemplateLine l;
    l.YHKOD = QString::fromLatin1(yhkod);
    l.YHADI = "Hesap " + l.YHKOD;
    if (tutar) l.TUTAR = m(tutar);
    if (fiyat) l.FIYAT = m(fiyat);
    l.vat.KDV = QString::fromLatin1(kdv);
    return l;
}

inline TariffSnapshot tariff(const char* kademe, std::vector<TariffStep> steps, std::vector<TemplateLine> lines) {
    TariffSnapshot t;
    t.settings.KADEME = QString::fromLatin1(kademe);
    t.steps = std::move(steps);
    t.lines = std::move(lines);
    return t;
}

// The line of `yhkod` in a charge.
inline Money lineAmount(const Charge& c, const char* yhkod) {
    for (const ChargeLine& l : c.lines) {
        if (l.YHKOD == QLatin1String(yhkod)) return l.TUTAR;
    }
    return Money::largest();
}

// Lines and their VAT added up.
inline Money linesTotal(const Charge& c) {
    Money sum;
    for (const ChargeLine& l : c.lines) sum += l.TUTAR + l.KDV;
    return sum;
}

// The walk from money to volume as the screens define it, one round at a
// time and never giving up: what the search must come to, however it gets
// there. Nothing when the volume would leave the card.
inline std::optional<double> walkedVolume(const TariffSnapshot& t, Make make, Money a) {
    const auto ratio = [](Money x, Money y) {
        return static_cast<double>(static_cast<long double>(x.units()) / static_cast<long double>(y.units()));
    };
    double v = ratio(a, HESAPLA(t, 1).T);
    Money total = HESAPLA(t, v).T;
    while (total < a) {
        if (v > static_cast<double>(kMostLitres) / 1000.0) return std::nullopt;
        v += searchStep(make, Direction::Raise, ratio(a, total));
        total = HESAPLA(t, v).T;
    }
    while (total > a) {
        v = std::max(1.0, v - searchStep(make, Direction::Lower, ratio(total, a)));
        total = HESAPLA(t, v).T;
    }
    return v;
}

// Water at 5,00 a m³ bearing 8 % VAT beside a fixed charge of 10,00.
inline TariffSnapshot vatAndFixed() {
    TariffSnapshot t = tariff("H", {step(1, 0, "5")}, {line("01", nullptr, nullptr, "E"), line("04", "10")});
    t.settings.vat.KDVOR = 8;
    return t;
}

}  // namespace water::test
}  // namespace mrx
