#pragma once
// The card-meter allocation a correction is tried on: one Manas card-meter
// subscription whose allocation charges (template 4) became an accrual, the
// connection fee split into three monthly instalments of which the water
// desk's cashier collected the first, the deposit left whole. Correcting
// that allocation shows the refusals of a collected line.

#include <QDate>

#include "data/database.h"

namespace mrx::sample::demo {

// The demo's allocation with instalments: the second Manas card-meter
// subscription (the first shares its meter number with a closed one).
struct InstalmentAllocation {
    int ABONENO = 0;
    int KAYNO = 0;     // its allocation record
    int THKFISNO = 0;  // the accrual voucher of its charges
    int THSFISNO = 0;  // the collection of the first instalment
};

// Written after the rest of the demo, in the caller's transaction; the
// numbers come from the generators, the receipt number from desk 2's counter
// (the instalment was collected on `today`).
InstalmentAllocation writeAllocationExample(data::Transaction& tr, const QDate& today);

}  // namespace mrx::sample::demo
