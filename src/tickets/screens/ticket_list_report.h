#pragma once
// "BİLET TAHSİLAT LİSTESİ": a payer's ticket collections as the list screen
// shows them, on the report layer.

#include <QString>

#include <vector>

#include "print/report.h"
#include "tickets/tickets.h"

namespace mrx::tickets {

// One row per collection: its date, the payer's name, the description the
// list shows ("Bilet Cinsi") and the amount; "Toplam" under the amounts.
[[nodiscard]] print::Report ticketListReport(const std::vector<Collection>& collections, const QString& payerName,
                                             const print::ReportFrame& frame);

}  // namespace mrx::tickets
