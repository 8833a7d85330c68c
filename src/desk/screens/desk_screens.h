#pragma once
// The collection desk's screens under their system names: the entry screens
// the main form's "Tahsilat Giriş" opens (TFRMTHSLST, TFRMTHSLST1 and the
// older TFRMTHSLST4 of one installation), each made once and shown again at
// every pass of the menu's loop, and the collection screen behind them
// (TFRMTAHSIL; TFRMTAHSIL1 for the older one).

#include "desk/screens/collection_recorder.h"

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::desk {

// Registers the desk's screens; `route` takes the receipts the collection
// screen prints. Also the pictures of --open: TFRMTHSLST1 on the registry
// record and TFRMTAHSIL on the record with its overdue debts picked (the
// number in the value "TEXT").
void registerDeskScreens(ui::ScreenRegistry& screens, ReceiptRoute route = {});

}  // namespace mrx::desk
