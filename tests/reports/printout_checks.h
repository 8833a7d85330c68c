#pragma once
// Reading a printout back in the tests: a row's cells as printed, the texts
// of its PDF pages and the cells of its spreadsheet.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <string>

#include "print/read_back.h"
#include "print/report_painter.h"
#include "print/report_pages.h"

namespace mrx::reports::test {

// The cells of row `row`, as printed, parted by "|".
inline std::string shownRow(const print::Report& report, std::size_t row) {
    QStringList cells;
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        cells << print::formatValue(print::valueAt(report.rows.at(row), c));
    }
    return cells.join('|').toStdString();
}

// Every text drawn on the PDF's pages, without white space.
inline QStringList pdfTexts(const print::Report& report, const QString& path) {
    EXPECT_TRUE(print::writeReportPdf(report, path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList pages = print::testing::pdfPageTexts(file.readAll());
    for (QString& page : pages) page.remove(QRegularExpression(QStringLiteral("\\s")));
    return pages;
}

// Whether a cell of the written spreadsheet holds `value`.
inline bool sheetHas(const QString& path, const QString& value) {
    const auto cells = print::testing::readSheet(path);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (it.value().value == value) return true;
    }
    return false;
}

}  // namespace mrx::reports::test
