/*
 * Builds report data and computes what every renderer shares. framedReport copies a frame into a
 * new report. placed, placedCaption and placedLogo build items for form-like printouts, and column
 * sets a column's alignment by its kind. formatValue turns any ReportValue into printed text.
 * valueAt reads a row's value and tolerates short rows. columnSums and reportTotals give subtotal
 * and total lines with one entry per column, so they line up with the columns.
 */
#include "print/report.h"

#include "common/datetime.h"

#include <utility>

namespace mrx::print {

Report framedReport(const QString& title, const ReportFrame& frame) {
    Report report;
    report.title = title;
    report.institution = frame.institution;
    report.logo = frame.logo;
    report.user = frame.user;
    report.printed = frame.printed;
    return report;
}

PlacedItem placed(double left, double top, double width, ReportValue value, Align align, bool bold, bool italic) {
    PlacedItem item;
    item.left = left;
    item.top = top;
    item.width = width;
    item.value = std::move(value);
    item.align = align;
    item.bold = bold;
    item.italic = italic;
    return item;
}

PlacedItem placedCaption(double left, double top, double width, const QString& text, bool bold) {
    PlacedItem item = placed(left, top, width, text, Align::Left, bold);
    item.shrinkToFit = true;
    return item;
}

PlacedItem placedLogo(double left, double top, double width, double height) {
    PlacedItem item;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    item.logo = true;
    return item;
}

ReportColumn column(const QString& caption, int width, ColumnKind kind, bool summed, const QString& caption2) {
    ReportColumn c;
    c.caption = caption;
    c.caption2 = caption2;
    c.width = width;
    c.kind = kind;
    // summed is dropped for text and date columns, since only money and whole numbers are added.
    // For example, a Date column asked to be summed comes back with summed false.
    c.summed = summed && (kind == ColumnKind::Money || kind == ColumnKind::Number);
    switch (kind) {
    case ColumnKind::Text: c.align = Align::Left; break;
    case ColumnKind::Date: c.align = Align::Center; break;
    case ColumnKind::Number:
    case ColumnKind::Money: c.align = Align::Right; break;
    }
    return c;
}

namespace {

struct Formatter {
    // An empty value prints as nothing, and an invalid date also prints as nothing.
    QString operator()(std::monostate) const { return {}; }
    QString operator()(const QString& s) const { return s; }
    QString operator()(std::int64_t n) const { return QString::number(n); }
    QString operator()(Money m) const { return formatMoney(m, MoneyFormat::Grouped); }
    QString operator()(const QDate& d) const { return d.isValid() ? formatDate(d) : QString(); }
};

}  // namespace

QString formatValue(const ReportValue& value) { return std::visit(Formatter{}, value); }

const ReportValue& valueAt(const ReportRow& row, std::size_t column) {
    // A static empty value lets a short row still return a reference, and that reference stays
    // valid for the life of the program.
    static const ReportValue none;
    return column < row.values.size() ? row.values[column] : none;
}

std::vector<ReportValue> columnSums(const std::vector<ReportColumn>& columns, const std::vector<ReportRow>& rows,
                                    std::size_t first, std::size_t end) {
    std::vector<ReportValue> sums(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].summed) continue;
        if (columns[c].kind == ColumnKind::Money) {
            Money sum;
            for (std::size_t r = first; r < end; ++r)
                if (const Money* m = std::get_if<Money>(&valueAt(rows[r], c))) sum = sum.plusSaturated(*m);
            sums[c] = sum;
        } else {
            std::int64_t sum = 0;
            for (std::size_t r = first; r < end; ++r)
                if (const std::int64_t* n = std::get_if<std::int64_t>(&valueAt(rows[r], c))) sum += *n;
            sums[c] = sum;
        }
    }
    return sums;
}

std::vector<ReportValue> reportTotals(const Report& report) {
    // Stated totals win over sums. They are padded or cut to one entry per column so that
    // renderers can index them by column; for example, two stated values on a three-column report
    // get an empty third.
    if (report.totals.empty()) return columnSums(report.columns, report.rows, 0, report.rows.size());
    std::vector<ReportValue> totals = report.totals;
    totals.resize(report.columns.size());
    return totals;
}

QString pageNumberText(int page, int pages) {
    return QString("Sayfa No: %1 / %2").arg(page).arg(pages);
}

}  // namespace mrx::print
