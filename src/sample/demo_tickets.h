#pragma once
// The ticket books of the demo: four ticket types, two ticket payers tied to
// registry records 5 and 6, the ranges handed out to them (the first payer
// holds more open ranges than one receipt takes), one ticket collection
// made at the desk and two recorded by the ticket office's own system, one
// for the cancellation and one for the deletion from the ticket list.

#include <QDate>

#include "data/database.h"

namespace mrx::sample::demo {

struct TicketExample {
    int busyPayer = 0;    // MUKNO of the payer with many open ranges
    int otherPayer = 0;
    int deskVoucher = 0;  // the collection made at desk 1 (VEZ "E")
    int toCancel = 0;     // recorded elsewhere: for "Tahsilat İptal"
    int toDelete = 0;     // recorded elsewhere: for "Tahsilat Sil"
};

// Written after the rest of the demo, in the caller's transaction; voucher,
// line and receipt numbers come from the generators.
TicketExample writeTicketExample(data::Transaction& tr, const QDate& today);

}  // namespace mrx::sample::demo
