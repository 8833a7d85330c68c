#include "common/money.h"

#include <QList>

#include <cmath>
#include <cstdlib>

namespace mrx {

Money Money::fromDouble(double lira) {
    return fromUnits(std::llround(lira * static_cast<double>(kUnitsPerLira)));
}

double Money::toDouble() const {
    return static_cast<double>(units_) / static_cast<double>(kUnitsPerLira);
}

namespace {

__extension__ typedef __int128 Wide;

constexpr std::int64_t kTop = Money::kLargestUnits;

Money clamped(Wide units) {
    if (units > kTop) return Money::fromUnits(kTop);
    if (units < -kTop) return Money::fromUnits(-kTop);
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

// Beyond the range of an amount (a surcharge of a century on an absurd
// amount) a result stops at the largest one rather than wrapping round.
Money beyondRange(bool negative) { return Money::fromUnits(negative ? -kTop : kTop); }

}  // namespace

Money Money::multipliedBy(long double factor) const {
    // nearbyint rounds in the current mode, which the program never changes
    // from round-to-nearest (ties to even).
    const long double product = std::nearbyint(static_cast<long double>(units_) * factor);
    constexpr auto top = static_cast<long double>(kTop);
    if (!(product < top)) return fromUnits(kTop);
    if (!(product > -top)) return fromUnits(-kTop);
    return fromUnits(static_cast<std::int64_t>(product));
}

Money Money::multipliedExactly(std::int64_t count, std::int64_t numerator, std::int64_t denominator) const {
    Wide product = 0;
    if (__builtin_mul_overflow(static_cast<Wide>(units_), static_cast<Wide>(count), &product) ||
        __builtin_mul_overflow(product, static_cast<Wide>(numerator), &product)) {
        return beyondRange(((units_ < 0) != (count < 0)) != (numerator < 0));
    }
    const Wide den = denominator;
    Wide quotient = product / den;  // towards zero
    const Wide twiceRest = (product % den) * 2;
    const Wide twiceRestSize = twiceRest < 0 ? -twiceRest : twiceRest;
    if (twiceRestSize > den || (twiceRestSize == den && quotient % 2 != 0)) quotient += product < 0 ? -1 : 1;
    return clamped(quotient);
}

Money Money::plusSaturated(Money other) const { return clamped(static_cast<Wide>(units_) + other.units_); }

Money Money::roundedToKurus() const {
    // Through the wide type: the smallest amount has no positive twin, and
    // adding the half kuruş must not run over the top.
    const Wide magnitude = units_ < 0 ? -static_cast<Wide>(units_) : static_cast<Wide>(units_);
    const Wide rounded = (magnitude + kUnitsPerKurus / 2) / kUnitsPerKurus * kUnitsPerKurus;
    return clamped(units_ < 0 ? -rounded : rounded);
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

namespace {

bool allDigits(QStringView t) {
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The lira part: plain digits ("1500"), or groups of three digits after a
// head of one to three that does not start with 0 ("1.500", "12.345.678").
// A full stop anywhere else ("150.50", "1.5", "0.500") is no Turkish amount.
std::optional<QString> liraDigits(QStringView whole) {
    if (!whole.contains(QLatin1Char('.'))) {
        if (!allDigits(whole)) return std::nullopt;
        return whole.toString();
    }
    const QList<QStringView> groups = whole.split(QLatin1Char('.'));
    const QStringView head = groups.front();
    if (head.isEmpty() || head.size() > 3 || head.front() == QLatin1Char('0') || !allDigits(head)) return std::nullopt;
    QString digits = head.toString();
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3 || !allDigits(groups[i])) return std::nullopt;
        digits += groups[i];
    }
    return digits;
}

}  // namespace

std::optional<Money> parseMoney(const QString& text) {
    QStringView s = QStringView(text).trimmed();
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative) s = s.mid(1);
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    const QStringView fracPart = comma < 0 ? QStringView() : s.mid(comma + 1);
    const std::optional<QString> wholePart = liraDigits(comma < 0 ? s : s.left(comma));
    if (!wholePart || !allDigits(fracPart) || fracPart.size() > 4 || wholePart->size() > 14) return std::nullopt;
    if (wholePart->isEmpty() && fracPart.isEmpty()) return std::nullopt;
    const std::int64_t whole = wholePart->isEmpty() ? 0 : wholePart->toLongLong();
    const std::int64_t frac = fracPart.isEmpty() ? 0 : fracPart.toString().leftJustified(4, QLatin1Char('0')).toLongLong();
    const std::int64_t units = whole * Money::kUnitsPerLira + frac;
    return Money::fromUnits(negative ? -units : units);
}

}  // namespace mrx
