#pragma once
// The demo's second record, where a cashier tries what undoes and completes
// collections: an instalment plan with one instalment paid, two overdue and
// one ahead; a fee collection with two accrual lines and a fee taken without
// accrual; a new water subscription with its deposit paid, and another whose
// deposit was refunded, that collection already handed to accounting.

#include <QDate>

#include "data/database.h"

namespace mrx::sample::demo {

inline constexpr int kDeskRecord = 2;
inline constexpr int kInstalmentPlan = 801;  // TAKFISNO of the plan
inline constexpr int kLastDayPlan = 803;     // the plan whose first instalment is paid on the last day

// Written after the rest of the demo, in the caller's transaction: numbers
// come from the generators and desk 1's receipt counter, which move on.
void writeDeskExamples(data::Transaction& tr, const QDate& today);

// What the demo's last day needs of the accrual office and of earlier days,
// on the record holding the highest plain water subscription (not record 2):
// plan kLastDayPlan of four instalments, the first due on `today` and none
// paid, and a new subscription whose deposit was collected 120 days before.
struct LastDayGround {
    int TEKSICNO = 0;
    int depositSubscriber = 0;
};
[[nodiscard]] LastDayGround writeLastDayGround(data::Transaction& tr, const QDate& today);

// A new subscription of that same record whose deposit was collected at
// desk 1 on `opened`, its number returned; desk 1's counter moves on.
[[nodiscard]] LastDayGround writePaidDeposit(data::Transaction& tr, const QDate& today, const QDate& opened);

}  // namespace mrx::sample::demo
