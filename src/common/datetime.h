#pragma once
// Naive local dates and times: a day number and the milliseconds of that
// day, with no time zone and no daylight saving. The surcharge counts time
// between such moments, so the arithmetic must not depend on zone rules.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <compare>
#include <cstdint>

namespace mrx {

class DateTime {
public:
    static constexpr std::int64_t kMsPerDay = 86'400'000;
    static constexpr std::int64_t kMsPerAverageMonth = 2'629'800'000;  // 30.4375 days

    constexpr DateTime() = default;
    [[nodiscard]] static DateTime of(const QDate& date, const QTime& time = QTime(0, 0));
    // The wall-clock reading of a QDateTime, whatever zone it carries.
    [[nodiscard]] static DateTime of(const QDateTime& moment);

    [[nodiscard]] QDate date() const;
    [[nodiscard]] QTime time() const;
    [[nodiscard]] QDateTime toQDateTime() const;  // naive, as UTC
    [[nodiscard]] bool isValid() const { return valid_; }

    // Milliseconds since the start of day 0 of the Julian day count.
    [[nodiscard]] constexpr std::int64_t msecs() const { return ms_; }
    [[nodiscard]] DateTime addMSecs(std::int64_t ms) const;
    [[nodiscard]] DateTime addHours(std::int64_t hours) const { return addMSecs(hours * 3'600'000); }
    [[nodiscard]] DateTime addDays(std::int64_t days) const { return addMSecs(days * kMsPerDay); }
    // 1 Monday ... 7 Sunday
    [[nodiscard]] int dayOfWeek() const { return date().dayOfWeek(); }

    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.ms_ <=> b.ms_; }

private:
    std::int64_t ms_ = 0;
    bool valid_ = false;
};

// Whole average months (30.4375 days) between two moments, truncated; the
// order does not matter.
[[nodiscard]] std::int64_t MonthsBetween(const DateTime& x, const DateTime& y);
// Whole days between two moments, truncated; the order does not matter.
[[nodiscard]] std::int64_t DaysBetween(const DateTime& x, const DateTime& y);

// "dd.MM.yyyy" and back (day.month.year, one or two digits for day and month).
[[nodiscard]] QString formatDate(const QDate& date);
[[nodiscard]] QDate parseDate(const QString& text);

// Turkish names: month 1..12, day of week 1 Monday .. 7 Sunday.
[[nodiscard]] QString monthName(int month);
[[nodiscard]] QString dayName(int dayOfWeek);

// The date texts of a day.month.year text: day, month, year, month name and
// day name. An invalid text gives zeros and empty names.
struct DateTexts {
    int GUN = 0;
    int AY = 0;
    int YIL = 0;
    QString AYADI;
    QString GUNADI;
};
[[nodiscard]] DateTexts TARIHBUL(const QString& dateText);

}  // namespace mrx
