/*
 * Draws a CharPage on any paint device by placing each text at its cell's corner, with cell sizes
 * measured from the font on that same device. The PDF and printer paths differ only in how they
 * open the painter; each gives false when begin or end fails. receiptPrinter chooses the printer
 * by stored name, then by list index, then the system default.
 */
#include "ui/page_printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace mrx::ui {

QFont receiptFont(int pointSize) {
    // If the family is missing, the TypeWriter hint and fixed pitch steer font matching toward
    // another monospaced font.
    QFont font("Liberation Mono", pointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

CellGeometry::CellGeometry(const QFont& font, QPaintDevice* device) {
    // Metrics are taken for the device, so on a high-resolution printer the cells are measured in
    // its dots.
    const QFontMetrics metrics(font, device);
    width_ = metrics.horizontalAdvance('X');
    height_ = metrics.height();
}

void renderPage(const CharPage& page, QPainter& painter, const QFont& font) {
    painter.setFont(font);
    const CellGeometry geometry(font, painter.device());
    const int ascent = QFontMetrics(font, painter.device()).ascent();
    for (const CharPage::Text& t : page.texts()) {
        const QPoint corner = geometry.cell(t.column, t.line);
        painter.drawText(QPoint(corner.x(), corner.y() + ascent), t.text);
    }
}

bool writePagePdf(const CharPage& page, const QString& path, const QFont& font) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Zero margins keep the drawing origin at the paper's corner, as setFullPage does on the
    // printer path.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    renderPage(page, painter, font);
    return painter.end();
}

QPrinterInfo receiptPrinter(int index, const QString& storedName) {
    if (!storedName.isEmpty()) {
        const QPrinterInfo named = QPrinterInfo::printerInfo(storedName);
        if (!named.isNull()) return named;
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (index >= 0 && index < printers.size()) return printers[index];
    return QPrinterInfo::defaultPrinter();
}

bool printPage(const CharPage& page, const QPrinterInfo& printerInfo, const QFont& font) {
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    // A full page puts the painter's origin at the paper's corner rather than at the printable
    // area's.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    renderPage(page, painter, font);
    return painter.end();
}

}  // namespace mrx::ui
