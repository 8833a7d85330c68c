/*
 * Picks a printer for a ticket receipt and passes the receipt's sheets and font to the desk
 * receipt sender. The file stem is made of the settings' VEZNO, "BLT" and the receipt number.
 */
#include "tickets/screens/ticket_print.h"

#include "desk/receipt/receipt.h"
#include "desk/receipt/receipt_output.h"

namespace mrx::tickets {

std::optional<QPrinterInfo> chooseTicketPrinter(QWidget& screen, const desk::ReceiptRoute& route) {
    const QPrinterInfo proposed = QPrinterInfo::defaultPrinter();
    // When the route has no printer chooser, the default printer is returned as it is, so the
    // result is never empty in that case.
    return route.choosePrinter ? route.choosePrinter(screen, proposed) : std::optional<QPrinterInfo>(proposed);
}

QStringList sendTicketReceipt(const session::Session& session, const TicketReceipt& receipt,
                              const QPrinterInfo& printer, const desk::ReceiptRoute& route, int makno) {
    desk::Receipt paper;
    paper.sheets = receipt.sheets;
    paper.font = receipt.font;
    // The receipt number goes into the file stem as decimal text; for example, makno 57 gives the
    // stem parts VEZNO, "BLT" and "57".
    return desk::sendBuiltReceipt(session, paper, printer, route,
                                  desk::receiptFileStem(session.settings.VEZNO, QStringLiteral("BLT"),
                                                        QString::number(makno)));
}

}  // namespace mrx::tickets
