#pragma once
// Tariffs built in memory for the calculation's tests: steps, template lines
// and settings given as the cashier reads them.

#include <QString>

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

}  // namespace water::test
}  // namespace mrx
