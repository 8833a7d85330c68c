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
#include <optional>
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

// A text or a value placed on a form-like printout (a receipt, a voucher)
// at millimetres from the top-left corner of its band, in a box of the
// given width; or the report's logo in a box that wide and `height` high.
struct PlacedItem {
    double left = 0;
    double top = 0;
    double width = 0;
    ReportValue value;  // a caption is a text
    Align align = Align::Left;
    bool bold = false;
    bool italic = false;
    int pointSize = 8;
    // A caption that must be read whole (its dots and colon included) is
    // set smaller, down to 5 points, until it fits its box.
    bool shrinkToFit = false;
    bool logo = false;
    double height = 0;  // the logo's; a text is one line high
};

// Where a report column goes on a form-like printout, in millimetres.
struct PlacedColumn {
    double left = 0;
    double width = 0;
};

// A report laid out as a form rather than as a list: items at fixed places
// in a header band (repeated on every sheet), optionally one line per row
// with the report's columns at fixed places (their titles in the header
// band at `headingTop`), and a footer band under the last line with its
// own items and the sums of the summed columns under their columns.
struct PlacedLayout {
    double margin = 10;  // on every side of the A4 sheet
    double headerHeight = 0;
    std::vector<PlacedItem> header;
    std::vector<PlacedColumn> columns;  // one per report column; none for a form without lines
    double headingTop = 0;
    double lineHeight = 4;
    bool footer = false;
    double footerHeight = 0;
    std::vector<PlacedItem> footerItems;
};

// A text item; a logo item.
[[nodiscard]] PlacedItem placed(double left, double top, double width, ReportValue value, Align align = Align::Left,
                                bool bold = false, bool italic = false);
// A caption read whole: shrinks to its box (PlacedItem::shrinkToFit).
[[nodiscard]] PlacedItem placedCaption(double left, double top, double width, const QString& text, bool bold = false);
[[nodiscard]] PlacedItem placedLogo(double left, double top, double width, double height);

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
    // The totals line as the screen that prints the report states it, a
    // value a column (nothing where none is printed), for a report whose
    // totals are more than its rows' sums; empty: the sums of the summed
    // columns.
    std::vector<ReportValue> totals;
    // Set for a form-like printout: the layout above replaces the banded
    // one (header fields, summary, note and page footer are not printed).
    std::optional<PlacedLayout> placed;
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

// The report's totals line: its stated totals, else the sums of its summed
// columns over every row.
[[nodiscard]] std::vector<ReportValue> reportTotals(const Report& report);

// "Sayfa No: n / N"
[[nodiscard]] QString pageNumberText(int page, int pages);

}  // namespace mrx::print
