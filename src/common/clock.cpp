#include "common/clock.h"

namespace mrx {

QDateTime SystemClock::now() const {
    const QDateTime local = QDateTime::currentDateTime();
    // Keep the wall-clock reading and drop the zone: the program's dates are
    // naive local dates and times.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

namespace {
SystemClock systemClock;
Clock* current = &systemClock;
}  // namespace

Clock& programClock() { return *current; }

void setProgramClock(Clock* clock) { current = clock ? clock : &systemClock; }

}  // namespace mrx
