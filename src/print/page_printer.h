#pragma once
// Puts character-cell pages (receipts) on paper or into a PDF file in a
// fixed-pitch font: the text at (column, line) goes to x = column × the width
// of "X" and y = line × the height of "X" in that font.

#include <QFont>
#include <QPoint>
#include <QPrinterInfo>
#include <QString>

#include <vector>

#include "common/char_page.h"
#include "print/page_font.h"

class QPainter;
class QPaintDevice;

namespace mrx::print {

// The one font every page is printed in.
[[nodiscard]] QFont pageFont(const PageFont& font = {});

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

// Writes the pages to an A4 PDF file, one PDF page each; false when the file
// cannot be written.
[[nodiscard]] bool writePdf(const std::vector<CharPage>& pages, const QString& path, const PageFont& font = {});

// `stem`.pdf in `folder`, or `stem`-2.pdf and so on when such a file exists.
[[nodiscard]] QString freePdfPath(const QString& folder, const QString& stem);

// The receipt printer: the one named `storedName` when it still exists (the
// order of printers is not stable), else the one at `index` of the list,
// else the default printer (index -1).
[[nodiscard]] QPrinterInfo receiptPrinter(int index, const QString& storedName);

// Prints the pages on the given printer, one printer document each; false
// at the first page that failed.
[[nodiscard]] bool printPages(const std::vector<CharPage>& pages, const QPrinterInfo& printer,
                              const PageFont& font = {});

}  // namespace mrx::print
