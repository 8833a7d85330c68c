#pragma once
// The demo's dispatches to accounting, made by the collection transfer as
// the chief cashier would on the two days before the demo's last one: on
// each of those days a water deposit paid back whole by the desk's refund,
// then the day before yesterday handed over as a final voucher (with its
// journal number and delivery note: the register refuses to delete it) and
// yesterday as a preparatory voucher (the register deletes it, and its
// refund with it is free again). The refunds go with the dispatches, so that
// the refund list shows one booked (not deletable) and, once that dispatch
// is deleted, one free. Each refunded deposit is a subscription of its own,
// so that the deposit the README refunds at the desk stays to refund.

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
