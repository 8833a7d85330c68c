/*
 * Sends a built receipt out. printReceipt picks the configured printer, folder and file stem and
 * hands them to sendReceipt. sendReceipt prints each sheet as its own printer document or, with a
 * null printer, writes all sheets into one A4 PDF. receiptQFont turns the receipt's font settings
 * into the QFont that both paths render with. A receipt with no sheets succeeds with no output.
 */
#include "desk/receipt_output.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

#include "ui/page_printer.h"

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

// `stem`.pdf in `folder`, or `stem`-2.pdf and so on when it exists.
QString freeFileName(const QDir& folder, const QString& stem) {
    QString path = folder.filePath(stem + ".pdf");
    // If stem.pdf and stem-2.pdf both exist, the loop returns stem-3.pdf.
    for (int n = 2; QFileInfo::exists(path); ++n) path = folder.filePath(stem + '-' + QString::number(n) + ".pdf");
    return path;
}

bool writePdf(const Receipt& receipt, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const QFont font = receiptQFont(receipt.font);
    for (std::size_t i = 0; i < receipt.sheets.size(); ++i) {
        // Each sheet after the first starts a new page, so sheets and PDF pages match one to one.
        if (i > 0) writer.newPage();
        ui::renderPage(receipt.sheets[i], painter, font);
    }
    // end() reports whether the file was finished, so a failure there fails the whole write.
    return painter.end();
}

}  // namespace

QFont receiptQFont(const ReceiptFont& font) {
    QFont f = ui::receiptFont(font.pointSize);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

QString receiptFileStem(int EVNO, const QString& ESERI, const QString& EMAKNO) {
    return 'V' + QString::number(EVNO) + '-' + lettersAndDigits(ESERI) + '-' + lettersAndDigits(EMAKNO);
}

QString receiptFolder(const session::WorkstationSettings& settings) {
    if (settings.SRV.trimmed().isEmpty()) return QDir(settings.YOL).filePath("RECEIPTS");
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("MRX/RECEIPTS");
}

ReceiptOutcome sendReceipt(const Receipt& receipt, const QPrinterInfo& printer, const QString& folder,
                           const QString& fileStem) {
    if (receipt.sheets.empty()) return {true, {}, {}};
    if (!printer.isNull()) {
        const QFont font = receiptQFont(receipt.font);
        for (const CharPage& sheet : receipt.sheets) {
            // The first sheet that fails stops the loop, and the sheets before it have already
            // been printed.
            if (!ui::printPage(sheet, printer, font)) return {false, {}, kReceiptNotPrinted};
        }
        return {true, {}, {}};
    }
    const QDir dir(folder);
    const QString path = freeFileName(dir, fileStem);
    // The message names the file path even when only creating the folder failed.
    if (!dir.mkpath(".") || !writePdf(receipt, path)) return {false, {}, kReceiptFileNotWritten + path};
    return {true, path, {}};
}

ReceiptOutcome printReceipt(const session::WorkstationSettings& settings, const Receipt& receipt, const ReceiptInput& in) {
    // The file stem is built from the desk number, series and typed receipt number of the input.
    return sendReceipt(receipt, ui::receiptPrinter(settings.MAKBUZPRN, settings.MAKBUZPRNAD), receiptFolder(settings),
                       receiptFileStem(in.EVNO, in.ESERI, in.EMAKNO));
}

}  // namespace mrx::desk
