#pragma once
// Whether a laid-out report is legible: every amount printed whole, the
// column titles above the first line.

#include <QStringList>

#include <vector>

#include "print/report.h"
#include "print/report_pages.h"

namespace mrx::print::testing {

// The money values of the report's lines and totals that its pages do not
// print whole, each as "row r: value not whole" (row -1 the totals).
inline QStringList cutMoney(const Report& report, const ReportPages& pages) {
    QStringList cut;
    const auto check = [&](const Band& band, int row, const std::vector<ReportValue>& values) {
        for (std::size_t c = 0; c < values.size() && c < report.columns.size(); ++c) {
            if (report.columns[c].kind != ColumnKind::Money) continue;
            const QString value = formatValue(values[c]);
            if (value.isEmpty()) continue;
            bool whole = false;
            for (const BandText& t : band.texts) {
                whole = whole || (t.text == value && PageMetrics::room(t.box.width(), t.pointSize) >= value.size());
            }
            if (!whole) cut << QStringLiteral("row %1: %2 not whole").arg(row).arg(value);
        }
    };
    for (const ReportPage& page : pages.pages()) {
        for (const Band& band : page.bands) {
            if (band.kind == BandKind::Detail) {
                const ReportRow& row = report.rows.at(static_cast<std::size_t>(band.row));
                std::vector<ReportValue> values;
                for (std::size_t c = 0; c < report.columns.size(); ++c) values.push_back(valueAt(row, c));
                check(band, band.row, values);
            } else if (band.kind == BandKind::Summary) {
                check(band, -1, reportTotals(report));
            }
        }
    }
    return cut;
}

// The texts of each page's header that reach below the header into the
// first line under it.
inline QStringList headingsOverLines(const ReportPages& pages) {
    QStringList over;
    for (const ReportPage& page : pages.pages()) {
        const Band& header = page.bands.front();
        for (const BandText& t : header.texts) {
            if (t.box.bottom() >= header.height) over << t.text;
        }
    }
    return over;
}

}  // namespace mrx::print::testing
