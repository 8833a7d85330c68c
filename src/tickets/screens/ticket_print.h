#pragma once
// A ticket receipt on its way out through the desk's receipt route: the
// printer chosen on the screen, the page handed to whoever watches the
// route, then printed (or written to a file where there is no printer).

#include <QPrinterInfo>
#include <QStringList>

#include <optional>

#include "desk/screens/collection_recorder.h"
#include "tickets/tickets.h"

namespace mrx::tickets {

// The printer dialog of the route over `screen`; nothing when it was
// cancelled.
[[nodiscard]] std::optional<QPrinterInfo> chooseTicketPrinter(QWidget& screen, const desk::ReceiptRoute& route);

// Sends `receipt` of receipt number `makno`; what is to be said about its
// paper (nothing when it came out).
[[nodiscard]] QStringList sendTicketReceipt(const session::Session& session, const TicketReceipt& receipt,
                                            const QPrinterInfo& printer, const desk::ReceiptRoute& route, int makno);

}  // namespace mrx::tickets
