#pragma once
// A built report as the tests read it: a row as printed, "|" between its
// cells, every text drawn on each page of its PDF without white space, and
// the cells of its spreadsheet.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <string>

#include "print/read_back.h"
#include "print/report.h"
#include "print/report_painter.h"

namespace mrx::print::testing {

inline std::string shownRow(const Report& report, std::size_t row) {
    QStringList cells;
    for (std::size_t c = 0; c < report.columns.size(); ++c) cells << formatValue(valueAt(report.rows.at(row), c));
    return cells.join('|').toStdString();
}

// The report's head as "label=value" pairs parted by spaces.
inline std::string shownHeader(const Report& report) {
    QStringList out;
    for (const ReportField& f : report.header) out << f.label + '=' + f.value;
    return out.join(' ').toStdString();
}

// The totals line of the whole report as printed, the columns with a value
// only, "|" between them.
inline std::string shownSums(const Report& report) {
    QStringList out;
    for (const ReportValue& v : reportTotals(report)) {
        const QString text = formatValue(v);
        if (!text.isEmpty()) out << text;
    }
    return out.join('|').toStdString();
}

inline QStringList pdfTexts(const Report& report, const QString& path) {
    EXPECT_TRUE(writeReportPdf(report, path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList pages = pdfPageTexts(file.readAll());
    for (QString& page : pages) page.remove(QRegularExpression(QStringLiteral("\\s")));
    return pages;
}

// Whether a cell of the written spreadsheet holds `value`.
inline bool sheetHas(const QString& path, const QString& value) {
    const auto cells = readSheet(path);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (it.value().value == value) return true;
    }
    return false;
}

}  // namespace mrx::print::testing
