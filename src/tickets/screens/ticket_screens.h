#pragma once
// The ticket screens under their system names: the ticket list the entry
// screens' "Bilet Tahsilatı" opens (TFRMBTHSLST), the collection of a payer
// (TFRMBLTTAHSIL) and the detail of a ticket collection (TFRMBTHSDET).

#include "desk/screens/collection_recorder.h"

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::tickets {

// Registers the ticket screens; `route` takes the ticket receipts printed.
// Also the pictures of --open: TFRMBLTTAHSIL and TFRMBTHSLST on the payer
// whose MUKNO is the value "TEXT".
void registerTicketScreens(ui::ScreenRegistry& screens, desk::ReceiptRoute route = {});

}  // namespace mrx::tickets
