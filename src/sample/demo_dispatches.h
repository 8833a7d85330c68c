#pragma once
// The demo's dispatches to accounting, made by the collection transfer as
// the chief cashier would on the two days before the demo's last one: half
// of a water deposit refunded in cash on each of those days, then the day before
// yesterday handed over as a final voucher (with its journal number and
// delivery note: the register refuses to delete it) and yesterday as a
// preparatory voucher (the register deletes it, and its refund with it is
// free again). The refunds go with the dispatches, so that the refund list
// shows one booked (not deletable) and, once that dispatch is deleted, one
// free.

#include <QDate>

#include "data/database.h"

namespace mrx::sample {

struct DemoDispatches {
    int finalIRSNO = 0;
    int preparatoryIRSNO = 0;
};

// After loadDemoData() on `main` and loadAccountingDemo() on `accounting`
// for the working year `year`; the days are counted back from `today`.
DemoDispatches writeDemoDispatches(data::Database& main, data::Database& accounting, const QDate& today, int year);

}  // namespace mrx::sample
