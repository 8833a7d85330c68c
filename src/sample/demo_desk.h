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

// Written after the rest of the demo, in the caller's transaction: numbers
// come from the generators and desk 1's receipt counter, which move on.
void writeDeskExamples(data::Transaction& tr, const QDate& today);

}  // namespace mrx::sample::demo
