#pragma once
// Renders a character-cell page (receipts) onto a printer or a PDF file in a
// fixed-pitch font: the text at (column, line) goes to x = column × the
// width of "X" and y = line × the height of "X" in that font.

#include <QFont>
#include <QPoint>
#include <QPrinterInfo>
#include <QString>

#include "common/char_page.h"

class QPainter;
class QPaintDevice;

namespace mrx::ui {

// The receipt font: Liberation Mono, the metric twin of Courier New.
[[nodiscard]] QFont receiptFont(int pointSize = 10);

class CellGeometry {
public:
    CellGeometry(const QFont& font, QPaintDevice* device);
    [[nodiscard]] int cellWidth() const { return width_; }
    [[nodiscard]] int cellHeight() const { return height_; }
    // Top-left corner of a cell in device pixels.
    [[nodiscard]] QPoint cell(int column, int line) const { return {column * width_, line * height_}; }

private:
    int width_;
    int height_;
};

void renderPage(const CharPage& page, QPainter& painter, const QFont& font);

// Writes the page to a PDF file; false when the file cannot be written.
[[nodiscard]] bool writePagePdf(const CharPage& page, const QString& path, const QFont& font = receiptFont());

// The receipt printer: the one named `storedName` when it still exists (the
// order of printers is not stable), else the one at `index` of the list,
// else the default printer (index -1).
[[nodiscard]] QPrinterInfo receiptPrinter(int index, const QString& storedName);

// Prints the page on the given printer; false when printing failed.
[[nodiscard]] bool printPage(const CharPage& page, const QPrinterInfo& printer, const QFont& font = receiptFont());

}  // namespace mrx::ui
