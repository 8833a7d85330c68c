#pragma once
// A built receipt on its way out: to the receipt printer, one printer
// document per sheet, or, where this machine has no printer, into a PDF file
// (one page per sheet) that the cashier can open.

#include <QPrinterInfo>
#include <QString>

#include "session/settings.h"
#include "desk/receipt/receipt.h"

namespace mrx::desk {

struct ReceiptOutcome {
    bool done = false;
    QString pdfPath;  // the file written when there was no printer
    QString message;  // what the screen shows when the receipt did not come out
};

// The name of a receipt's file: desk, series and receipt number ("V1-AB12-42").
// Only letters and digits of the series and the number are kept.
[[nodiscard]] QString receiptFileStem(int EVNO, const QString& ESERI, const QString& EMAKNO);

// Where receipts are written as files: a folder RECEIPTS beside a local
// database file; the user's documents folder when the database is on a server.
[[nodiscard]] QString receiptFolder(const session::WorkstationSettings& settings);

// Prints the sheets on `printer`; a null printer writes them into `folder`
// as `fileStem`.pdf (a number is added when such a file exists already).
[[nodiscard]] ReceiptOutcome sendReceipt(const Receipt& receipt, const QPrinterInfo& printer, const QString& folder,
                                         const QString& fileStem);

extern const QString kReceiptNotPrinted;
extern const QString kReceiptFileNotWritten;

}  // namespace mrx::desk
