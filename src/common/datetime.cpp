/*
 * Stores each moment as one count of milliseconds from Julian day 0. Comparing, adding and the
 * between-functions are therefore plain integer arithmetic with no zone rules, and date() and
 * time() split the count back. Text helpers read and write day.month.year and give Turkish month
 * and day names.
 */
#include "common/datetime.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cstdlib>

namespace mrx {

DateTime DateTime::of(const QDate& date, const QTime& time) {
    DateTime d;
    if (!date.isValid()) return d;
    const QTime t = time.isValid() ? time : QTime(0, 0);
    // Example: 2 January 2024 is Julian day 2460312; at 01:00 that gives 2460312 × 86 400 000 + 3
    // 600 000.
    d.ms_ = date.toJulianDay() * kMsPerDay + t.msecsSinceStartOfDay();
    d.valid_ = true;
    return d;
}

DateTime DateTime::of(const QDateTime& moment) {
    if (!moment.isValid()) return {};
    return of(moment.date(), moment.time());
}

QDate DateTime::date() const {
    if (!valid_) return {};
    std::int64_t day = ms_ / kMsPerDay;
    // Division truncates towards zero, so a count one hour below day 0 gives day 0 with a
    // remainder of −3 600 000. Stepping down to day −1 gives the right day, and time() adds a day
    // to the remainder, giving 23:00.
    if (ms_ % kMsPerDay < 0) --day;
    return QDate::fromJulianDay(day);
}

QTime DateTime::time() const {
    if (!valid_) return {};
    std::int64_t rest = ms_ % kMsPerDay;
    if (rest < 0) rest += kMsPerDay;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest));
}

QDateTime DateTime::toQDateTime() const {
    if (!valid_) return {};
    return QDateTime(date(), time(), Qt::UTC);
}

DateTime DateTime::addMSecs(std::int64_t ms) const {
    DateTime d = *this;
    d.ms_ += ms;
    return d;
}

std::int64_t MonthsBetween(const DateTime& x, const DateTime& y) {
    // Example: 31 days is 2 678 400 000 ms, which gives 1 month; 30 days, 2 592 000 000 ms, gives
    // 0.
    return std::llabs(x.msecs() - y.msecs()) / DateTime::kMsPerAverageMonth;
}

std::int64_t DaysBetween(const DateTime& x, const DateTime& y) {
    return std::llabs(x.msecs() - y.msecs()) / DateTime::kMsPerDay;
}

QString formatDate(const QDate& date) {
    return date.isValid() ? date.toString("dd.MM.yyyy") : QString();
}

QDate parseDate(const QString& text) {
    // Digits only: a sign or a space inside a part is not a date.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());  // invalid for 31.02.2024
}

QString monthName(int month) {
    static const std::array<const char*, 12> names = {
        "OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN",
        "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"};
    // A number outside 1 to 12 gives an empty text instead of indexing past the table.
    if (month < 1 || month > 12) return {};
    return QString::fromUtf8(names[static_cast<std::size_t>(month - 1)]);
}

QString dayName(int dayOfWeek) {
    static const std::array<const char*, 7> names = {
        "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA", "CUMARTESİ", "PAZAR"};
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    return QString::fromUtf8(names[static_cast<std::size_t>(dayOfWeek - 1)]);
}

DateTexts TARIHBUL(const QString& dateText) {
    const QDate d = parseDate(dateText);
    if (!d.isValid()) return {};
    return DateTexts{d.day(), d.month(), d.year(), monthName(d.month()), dayName(d.dayOfWeek())};
}

}  // namespace mrx
