/*
 * Draws character-cell pages with Qt. pageFont builds the fixed-pitch face, CellGeometry measures
 * one cell on the target device, and renderPage draws each text of a page at its cell. writePdf
 * draws every page into one A4 PDF with no margins. printPages opens a separate high-resolution,
 * full-page printer job for each page, and receiptPrinter chooses the printer for it.
 */
#include "print/page_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace mrx::print {

QFont pageFont(const PageFont& font) {
    QFont f("Liberation Mono", font.pointSize);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

CellGeometry::CellGeometry(const QFont& font, QPaintDevice* device) {
    const QFontMetrics metrics(font, device);
    // Cells are measured on the device being drawn on, since metrics depend on its resolution. A
    // PDF and a printer give different pixel sizes for the same point size.
    width_ = metrics.horizontalAdvance('X');
    height_ = metrics.height();
}

void renderPage(const CharPage& page, QPainter& painter, const QFont& font) {
    painter.setFont(font);
    const CellGeometry geometry(font, painter.device());
    const int ascent = QFontMetrics(font, painter.device()).ascent();
    for (const CharPage::Text& t : page.texts()) {
        const QPoint corner = geometry.cell(t.column, t.line);
        // drawText takes the baseline point, so the ascent is added to bring the top of the glyphs
        // to the cell's corner.
        painter.drawText(QPoint(corner.x(), corner.y() + ascent), t.text);
    }
}

bool writePdf(const std::vector<CharPage>& pages, const QString& path, const PageFont& font) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const QFont f = pageFont(font);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Every page after the first needs newPage before drawing; without it, pages would be
        // drawn over one another.
        if (i > 0) writer.newPage();
        renderPage(pages[i], painter, f);
    }
    return painter.end();
}

QString freePdfPath(const QString& folder, const QString& stem) {
    const QDir dir(folder);
    QString path = dir.filePath(stem + ".pdf");
    // Tries -2, -3 and so on until a name is not taken. For example, with r.pdf and r-2.pdf
    // present it returns r-3.pdf.
    for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(stem + '-' + QString::number(n) + ".pdf");
    return path;
}

QPrinterInfo receiptPrinter(int index, const QString& storedName) {
    if (!storedName.isEmpty()) {
        const QPrinterInfo named = QPrinterInfo::printerInfo(storedName);
        if (!named.isNull()) return named;
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // An index outside the list, -1 included, falls back to the system's default printer.
    if (index >= 0 && index < printers.size()) return printers[index];
    return QPrinterInfo::defaultPrinter();
}

namespace {

bool printPage(const CharPage& page, const QPrinterInfo& printerInfo, const QFont& font) {
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    renderPage(page, painter, font);
    return painter.end();
}

}  // namespace

bool printPages(const std::vector<CharPage>& pages, const QPrinterInfo& printer, const PageFont& font) {
    const QFont f = pageFont(font);
    for (const CharPage& page : pages) {
        if (!printPage(page, printer, f)) return false;
    }
    return true;
}

}  // namespace mrx::print
