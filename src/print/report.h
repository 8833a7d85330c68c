#pragma once
// A report as plain data: what logic code builds and the report layer lays
// out (report_pages.h) and renders (report_painter.h, report_xlsx.h). Values
// keep their kind (text, whole number, money, date) so that every renderer
// can write them its own way: formatted on paper, typed in a spreadsheet.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

#include "common/money.h"

namespace mrx::print {

enum class ColumnKind { Text, Number, Money, Date };
enum class Align { Left, Center, Right };
enum class Orientation { Portrait, Landscape };

struct ReportColumn {
    QString caption;   // first line of the column title
    QString caption2;  // second line, empty for a one-line title
    int width = 1;     // relative to the other columns
    ColumnKind kind = ColumnKind::Text;
    Align align = Align::Left;
    bool summed = false;  // money and number columns: subtotals and totals
};

// Nothing, a text, a whole number, an amount or a date.
using ReportValue = std::variant<std::monostate, QString, std::int64_t, Money, QDate>;

struct ReportRow {
    std::vector<ReportValue> values;  // one per column
    QString group;                    // rows of one group follow one another
};

struct ReportField {
    QString label;
    QString value;
};

// What every printout carries besides its own content: the institution
// (TANIM.KURUM) and its logo (TANIM.LOGO), the user printing and the moment.
struct ReportFrame {
    QString institution;
    QByteArray logo;
    QString user;
    QDateTime printed;
};

struct Report {
    QString title;
    QString institution;
    QByteArray logo;  // a picture in any format Qt reads; empty for none
    std::vector<ReportField> header;
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;
    bool grouped = false;  // a group header and subtotals at each change of group
    std::vector<ReportField> summary;  // printed under the totals
    QString note;
    QString user;
    QDateTime printed;
    Orientation orientation = Orientation::Portrait;
    QString subtotalCaption = "Ara Toplam";
    QString totalCaption = "Genel Toplam";
};

// A report of `title` in `frame`.
[[nodiscard]] Report framedReport(const QString& title, const ReportFrame& frame);

// A column of the given kind with the alignment that kind takes.
[[nodiscard]] ReportColumn column(const QString& caption, int width, ColumnKind kind, bool summed = false,
                                  const QString& caption2 = {});

// The value as the printout shows it: money "#,0.00", dates "dd.MM.yyyy".
[[nodiscard]] QString formatValue(const ReportValue& value);

// The row's value in a column; nothing where the row is short.
[[nodiscard]] const ReportValue& valueAt(const ReportRow& row, std::size_t column);

// Sums of the summed columns of a run of rows; other columns stay empty.
[[nodiscard]] std::vector<ReportValue> columnSums(const std::vector<ReportColumn>& columns,
                                                  const std::vector<ReportRow>& rows, std::size_t first,
                                                  std::size_t end);

// "Sayfa No: n / N"
[[nodiscard]] QString pageNumberText(int page, int pages);

}  // namespace mrx::print
