/*
 * Sends a built receipt out: its sheets go to the printer through print::printPages or, when the
 * printer is null, into one PDF under the folder and stem that receiptFolder and receiptFileStem
 * give the caller.
 */
#include "desk/receipt/receipt_output.h"

#include <QDir>
#include <QStandardPaths>

#include "print/page_printer.h"

namespace mrx::desk {

const QString kReceiptNotPrinted = QStringLiteral("DİKKAT! Makbuz yazdırılamadı. Tahsilat kaydedildi..");
const QString kReceiptFileNotWritten = QStringLiteral("DİKKAT! Makbuz dosyası yazılamadı: ");

namespace {

QString lettersAndDigits(const QString& text) {
    QString kept;
    for (QChar ch : text) {
        if (ch.isLetterOrNumber()) kept += ch;
    }
    return kept;
}

}  // namespace

QString receiptFileStem(int EVNO, const QString& ESERI, const QString& EMAKNO) {
    // With EVNO 1, ESERI "A-B 12" and EMAKNO "42", the stem is "V1-AB12-42".
    return 'V' + QString::number(EVNO) + '-' + lettersAndDigits(ESERI) + '-' + lettersAndDigits(EMAKNO);
}

QString receiptFolder(const session::WorkstationSettings& settings) {
    // A blank SRV means a local database, so receipts go into a RECEIPTS folder under YOL.
    if (settings.SRV.trimmed().isEmpty()) return QDir(settings.YOL).filePath("RECEIPTS");
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("MRX/RECEIPTS");
}

ReceiptOutcome sendReceipt(const Receipt& receipt, const QPrinterInfo& printer, const QString& folder,
                           const QString& fileStem) {
    // A receipt with no sheets counts as done, with nothing printed and no file written.
    if (receipt.sheets.empty()) return {true, {}, {}};
    if (!printer.isNull()) {
        if (!print::printPages(receipt.sheets, printer, receipt.font)) return {false, {}, kReceiptNotPrinted};
        return {true, {}, {}};
    }
    const QString path = print::freePdfPath(folder, fileStem);
    // mkpath creates the folder and any missing parents before the PDF is written to the path
    // chosen above.
    if (!QDir(folder).mkpath(".") || !print::writePdf(receipt.sheets, path, receipt.font)) {
        return {false, {}, kReceiptFileNotWritten + path};
    }
    return {true, path, {}};
}

}  // namespace mrx::desk
