#pragma once
// "Now" of the program. Screens and logic ask a Clock, never the system
// directly, so that tests can fix the day.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace mrx {

class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock date and time, naive (no time zone).
    [[nodiscard]] virtual QDateTime now() const = 0;
    [[nodiscard]] QDate today() const { return now().date(); }
    [[nodiscard]] QTime time() const { return now().time(); }
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] QDateTime now() const override;
};

// A clock that stands still at the moment it was given; tests move it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment) : moment_(std::move(moment)) {}
    [[nodiscard]] QDateTime now() const override { return moment_; }
    void set(QDateTime moment) { moment_ = std::move(moment); }

private:
    QDateTime moment_;
};

// The clock the program runs on; tests may replace it.
Clock& programClock();
void setProgramClock(Clock* clock);  // nullptr restores the system clock

}  // namespace mrx
