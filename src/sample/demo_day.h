#pragma once
// The demo's last day at the two desks, taken through the desk's own code
// as the cashiers would: at each desk a collection in cash, by card, by bank
// and by offset; an instalment of plan kLastDayPlan; a collection recorded
// and cancelled by the chief cashier; a water deposit refunded; then the
// accruals the accrual office raised that day. The day's end is what the
// dispatch lists, their summaries and the transfers to accounting are tried
// on.

#include <QDate>

#include "data/database.h"

namespace mrx::sample::demo {

// After the rest of the demo was committed: each desk works on its own
// connection to `db` (its ConnectParams), logged in as the demo's users,
// and commits as it goes.
void writeLastDay(const data::Database& db, const QDate& today);

}  // namespace mrx::sample::demo
