#include "restructuring/plan/instalment_plan.h"

namespace mrx::restructuring {

const std::vector<InstalmentChoice>& instalmentChoices() {
    static const std::vector<InstalmentChoice> choices{
        {QStringLiteral("Peşin Ödeme"), 0, 0},     {QStringLiteral("6 Eşit Taksit"), 6, 105},
        {QStringLiteral("9 Eşit Taksit"), 9, 107},   {QStringLiteral("12 Eşit Taksit"), 12, 110},
        {QStringLiteral("18 Eşit Taksit"), 18, 115}, {QStringLiteral("24 Eşit Taksit"), 24, 120},
        {QStringLiteral("30 Eşit Taksit"), 30, 125}, {QStringLiteral("36 Eşit Taksit"), 36, 130},
    };
    return choices;
}

std::optional<int> choiceIndexOfCount(int count) {
    const auto& choices = instalmentChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].count == count || (count == 1 && choices[i].count == 0)) return static_cast<int>(i);
    }
    return std::nullopt;
}

QString multiplierText(const InstalmentChoice& choice) {
    if (choice.count == 0) return QStringLiteral("0");
    return QStringLiteral("%1,%2").arg(choice.multiplier / 100).arg(choice.multiplier % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// An n-th of a whole-kuruş total cut down to the kuruş: the last line
// takes what the others leave, so it is never below them.
Money shareCutToKurus(Money total, int n) {
    const std::int64_t step = static_cast<std::int64_t>(n) * Money::kUnitsPerKurus;
    std::int64_t units = total.units() / step;
    if (total.units() % step < 0) --units;  // down, also below zero
    return Money::fromKurus(units);
}

}  // namespace

InstalmentAmounts instalmentAmounts(const InstalmentChoice& choice, Money sumYTUTAR) {
    InstalmentAmounts a;
    if (choice.count == 0) {
        a.total = a.instalment = a.last = sumYTUTAR;
        return a;
    }
    a.lines = choice.count;
    a.total = sumYTUTAR.multipliedExactly(1, choice.multiplier, 100).roundedToKurus();
    a.increase = a.total - sumYTUTAR;
    a.instalment = shareCutToKurus(a.total, choice.count);
    a.last = a.total - a.instalment.multipliedExactly(choice.count - 1, 1, 1);
    return a;
}

namespace {

// The digits of a field as a number; nothing for an empty text or one with
// anything but digits (a sign included).
std::optional<int> digitsOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    return t.toInt();
}

}  // namespace

std::optional<QDate> firstDueDate(const QString& day, const QString& month, const QString& year) {
    const std::optional<int> d = digitsOf(day), m = digitsOf(month), y = digitsOf(year);
    if (!d || !m || !y) return std::nullopt;
    const QDate date(*y, *m, *d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

QDate instalmentDueDate(const QDate& first, int k) { return first.addMonths(2 * (k - 1)); }

std::vector<QDate> dueDates(const QDate& first, int lines) {
    std::vector<QDate> dates;
    for (int k = 1; k <= lines; ++k) dates.push_back(instalmentDueDate(first, k));
    return dates;
}

namespace {

// A field's text on leaving it: `fallback` when empty, not a number (a sign
// makes it none) or at least `tooLarge`; two digits at least when `pad`.
QString leftField(const QString& text, int tooLarge, const QString& fallback, bool pad) {
    const std::optional<int> value = digitsOf(text);
    if (!value || *value >= tooLarge) return fallback;
    return pad ? QStringLiteral("%1").arg(*value, 2, 10, QLatin1Char('0')) : QString::number(*value);
}

}  // namespace

QString EDGUNExit(const QString& text) { return leftField(text, 32, QStringLiteral("20"), true); }
QString EDAYExit(const QString& text) { return leftField(text, 13, QStringLiteral("05"), true); }
QString EDYILExit(const QString& text) { return leftField(text, 2016, QStringLiteral("2015"), false); }

}  // namespace mrx::restructuring
