#pragma once
// The demo's last day at the two desks, taken through the desk's own code
// as the cashiers would: at each desk a collection in cash, by card, by bank
// and by offset; an instalment of plan kLastDayPlan; a collection recorded
// and cancelled by the chief cashier; a water deposit refunded; then the
// accruals the accrual office raised that day. The day's end is what the
// dispatch lists, their summaries and the transfers to accounting are tried
// on.

#include <QDate>

#include <functional>

#include "data/database.h"
#include "desk/debts/offered_list.h"

namespace mrx::sample::demo {

// After the rest of the demo was committed: each desk works on its own
// connection to `db` (its ConnectParams), logged in as the demo's users,
// and commits as it goes.
void writeLastDay(const data::Database& db, const QDate& today);

// Which offered rows of the collection screen a voucher takes.
using OfferedPick = std::function<bool(const desk::OfferedListRow&)>;

// The chief cashier at desk 1, working on `day` in the work year of
// `today`, takes the offered rows of record `teksicno` and revenue type
// `tur` that `pick` chooses as one voucher in cash; the receipt generator
// then moves past the desk's counter.
void collectAtDesk(const data::Database& db, const QDate& today, const QDate& day, int teksicno, int tur,
                   const OfferedPick& pick);

}  // namespace mrx::sample::demo
