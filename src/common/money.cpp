#include "common/money.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace mrx {

Money Money::fromDouble(double lira) {
    return fromUnits(std::llround(lira * static_cast<double>(kUnitsPerLira)));
}

double Money::toDouble() const {
    return static_cast<double>(units_) / static_cast<double>(kUnitsPerLira);
}

Money Money::multipliedBy(long double factor) const {
    // nearbyint rounds in the current mode, which the program never changes
    // from round-to-nearest (ties to even).
    const long double product = std::nearbyint(static_cast<long double>(units_) * factor);
    // Beyond the range of an amount (a surcharge of a century on an absurd
    // amount) it stops at the largest one rather than wrapping round.
    constexpr auto top = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    if (!(product < top)) return fromUnits(std::numeric_limits<std::int64_t>::max());
    if (!(product > -top)) return fromUnits(-std::numeric_limits<std::int64_t>::max());
    return fromUnits(static_cast<std::int64_t>(product));
}

Money Money::roundedToKurus() const {
    const std::int64_t magnitude = std::llabs(units_);
    const std::int64_t kurus = (magnitude + kUnitsPerKurus / 2) / kUnitsPerKurus;
    return fromKurus(units_ < 0 ? -kurus : kurus);
}

Money Money::wholeLira() const { return fromLira(units_ / kUnitsPerLira); }

QString formatMoney(Money amount, MoneyFormat format) {
    const std::int64_t kurus = amount.roundedToKurus().units() / Money::kUnitsPerKurus;
    const std::int64_t magnitude = std::llabs(kurus);
    const std::int64_t whole = magnitude / 100;
    const std::int64_t cents = magnitude % 100;
    QString digits = QString::number(whole);
    if (format == MoneyFormat::Grouped) {
        for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3) digits.insert(pos, '.');
    } else if (format == MoneyFormat::NoLeadingZero && whole == 0) {
        digits.clear();
    }
    QString text = digits + ',' + QString::number(cents).rightJustified(2, '0');
    if (kurus < 0) text.prepend('-');
    return text;
}

std::optional<Money> parseMoney(const QString& text) {
    QString s = text.trimmed();
    s.remove('.');
    bool negative = false;
    if (s.startsWith('-')) {
        negative = true;
        s.remove(0, 1);
    }
    const qsizetype comma = s.indexOf(',');
    const QString wholePart = comma < 0 ? s : s.left(comma);
    const QString fracPart = comma < 0 ? QString() : s.mid(comma + 1);
    if ((wholePart.isEmpty() && fracPart.isEmpty()) || fracPart.size() > 4) return std::nullopt;
    auto allDigits = [](const QString& t) {
        for (QChar c : t)
            if (!c.isDigit() || c.unicode() > '9') return false;
        return true;
    };
    if (!allDigits(wholePart) || !allDigits(fracPart) || wholePart.size() > 14) return std::nullopt;
    const std::int64_t whole = wholePart.isEmpty() ? 0 : wholePart.toLongLong();
    const std::int64_t frac = fracPart.isEmpty() ? 0 : fracPart.leftJustified(4, '0').toLongLong();
    const std::int64_t units = whole * Money::kUnitsPerLira + frac;
    return Money::fromUnits(negative ? -units : units);
}

}  // namespace mrx
