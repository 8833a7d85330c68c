/*
 * Lays a Report out on A4 pages measured in tenths of a millimetre, as bands per page that a
 * painter then draws. The constructor takes one of two paths. The banded list sizes columns with
 * layColumns, builds the repeated page header, lays rows as detail bands with group headers and
 * subtotals, then adds the totals and summary, and finally a page footer per page. The form path,
 * layPlaced, sets items and columns at a PlacedLayout's millimetre places. Both go through place,
 * which opens a page with a copy of header_ whenever a band would pass the bottom. A stop from the
 * progress steps leaves no pages.
 */
#include "print/report_pages.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <variant>

#include "common/datetime.h"

namespace mrx::print {

namespace {

// A4 in tenths of a millimetre: 210 by 297 mm.
constexpr int kA4Short = 2100;
constexpr int kA4Long = 2970;
constexpr int kTitlePoints = 12;
constexpr int kInstitutionPoints = 10;
constexpr int kSideBox = 340;  // the logo on the left, the print date on the right
constexpr qint64 kRowsPerStep = 500;
constexpr int kSmallestPoints = 5;

// The words of a text in lines of at most `room` characters; a word longer
// than a line is cut.
QStringList wrapped(const QString& text, int room) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        // A word that would push the line past room starts a new line. For example, "aa bbb cc"
        // with room 6 gives "aa bbb" and "cc".
        if (!line.isEmpty() && line.size() + 1 + word.size() > room) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QString(' ')) + word.left(room);
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

}  // namespace

// Rounds to the nearest tenth; for example, 15.7 mm becomes 157 and 44.3 mm becomes 443.
int tenthsOf(double millimetres) { return static_cast<int>(std::lround(millimetres * 10)); }

namespace {

// A figure (an amount or a whole number) is printed whole: the face steps
// down until it fits its box, and where even the smallest face does not,
// the box widens on the side away from its alignment.
BandText figureText(QRect box, const QString& text, Align align, int points, bool bold) {
    while (points > kSmallestPoints && PageMetrics::room(box.width(), points) < text.size()) --points;
    // This is the width the text needs at the chosen size: its characters times one character's
    // width, rounded up, plus padding on both sides and one unit spare.
    const int needed = static_cast<int>(std::ceil(static_cast<double>(text.size()) * PageMetrics::charWidth(points))) +
                       2 * PageMetrics::kPadding + 1;
    // The box grows away from its alignment. A right-aligned figure keeps its right edge and
    // extends left, a centred one extends half each way, and a left-aligned one extends right. For
    // example, a right-aligned box 100 wide that needs 130 moves its left edge 30 further left.
    if (box.width() < needed) {
        const int more = needed - box.width();
        if (align == Align::Right) box.setLeft(box.left() - more);
        if (align == Align::Center) box.setLeft(box.left() - more / 2);
        box.setWidth(needed);
    }
    return {box, text, align, points, bold};
}

// A column title is read whole: set smaller down to the smallest face, and
// only then cut to its column.
BandText titleText(const QRect& box, const QString& text, Align align) {
    // A title starts at body size whatever the column. It is cut only when even 5 points is too
    // large for the column.
    int points = PageMetrics::kBodyPoints;
    while (points > kSmallestPoints && PageMetrics::room(box.width(), points) < text.size()) --points;
    return {box, cutToRoom(text, box.width(), points), align, points, true};
}

bool isFigure(const ReportValue& value) {
    return std::holds_alternative<Money>(value) || std::holds_alternative<std::int64_t>(value);
}

// A value in its box: a figure whole, any other text cut to the box.
BandText valueText(const QRect& box, const ReportValue& value, Align align, int points, bool bold) {
    const QString text = formatValue(value);
    // Only money and whole numbers count as figures; a date is cut to its box like any text.
    if (isFigure(value)) return figureText(box, text, align, points, bold);
    return {box, cutToRoom(text, box.width(), points), align, points, bold};
}

// An item of a form-like report in its band, the sheet's margin `margin` off.
void addPlaced(Band& band, const PlacedItem& item, int margin) {
    // Items are offset from the sheet's left margin horizontally but from the band's own top
    // vertically. The band is then put at its place by newPage or place.
    const int left = margin + tenthsOf(item.left);
    const int top = tenthsOf(item.top);
    const int width = tenthsOf(item.width);
    if (item.logo) {
        band.logo = QRect(left, top, width, tenthsOf(item.height));
        return;
    }
    const QString text = formatValue(item.value);
    int points = item.pointSize;
    if (item.shrinkToFit)
        while (points > kSmallestPoints && PageMetrics::room(width, points) < text.size()) --points;
    const QRect box(left, top, width, PageMetrics::lineHeight(item.pointSize));
    // A figure goes through figureText, which may shrink it further and widen its box so the
    // number is never cut. Any other text is cut to the box at the chosen size.
    BandText placedText = isFigure(item.value) ? figureText(box, text, item.align, points, item.bold)
                                               : BandText{box, cutToRoom(text, width, points), item.align, points,
                                                          item.bold};
    // Italic is not part of the brace initialisation, so it is set afterwards.
    placedText.italic = item.italic;
    band.texts.push_back(std::move(placedText));
}

// The characters of the widest text of each column: its titles, its values
// and its totals.
std::vector<qsizetype> widestTexts(const Report& report) {
    std::vector<qsizetype> widest(report.columns.size());
    for (std::size_t c = 0; c < widest.size(); ++c)
        widest[c] = std::max(report.columns[c].caption.size(), report.columns[c].caption2.size());
    const auto measure = [&widest](const std::vector<ReportValue>& values) {
        for (std::size_t c = 0; c < values.size() && c < widest.size(); ++c)
            widest[c] = std::max(widest[c], formatValue(values[c]).size());
    };
    for (const ReportRow& row : report.rows) measure(row.values);
    // Totals are measured too, so a total wider than any row's value still fits its column.
    measure(reportTotals(report));
    return widest;
}

// Widths of the columns of a list `inner` wide. Each column takes its share
// by its relative width; a column of figures or dates is as wide as its
// widest text instead, and what that leaves or takes goes to the text
// columns, so that names are not cut while amounts stand in half-empty
// columns. Text columns keep at least half their share.
std::vector<int> columnWidths(const Report& report, int inner) {
    const std::size_t n = report.columns.size();
    int weights = 0;
    // A weight under 1 counts as 1, so a zero weight still gets a share and the division never has
    // a zero divisor.
    for (const ReportColumn& c : report.columns) weights += std::max(c.width, 1);
    std::vector<int> widths(n);
    for (std::size_t c = 0; c < n; ++c) widths[c] = std::max(report.columns[c].width, 1) * inner / std::max(weights, 1);
    const std::vector<qsizetype> widest = widestTexts(report);
    int fixed = 0, textWeights = 0, textFloor = 0;
    for (std::size_t c = 0; c < n; ++c) {
        if (report.columns[c].kind == ColumnKind::Text) {
            textWeights += std::max(report.columns[c].width, 1);
            textFloor += widths[c] / 2;
            continue;
        }
        // A non-text column is sized to its widest text at body size plus padding, whatever its
        // weight. For example, a widest text of 12 characters gives ceil(12 × charWidth) + 2 ×
        // padding + 1.
        widths[c] = static_cast<int>(std::ceil(static_cast<double>(widest[c]) *
                                               PageMetrics::charWidth(PageMetrics::kBodyPoints))) +
                    2 * PageMetrics::kPadding + 1;
        fixed += widths[c];
    }
    // Plain shares replace the fitted widths in two cases: when there is no text column to absorb
    // the difference, or when the fitted widths would squeeze the text columns below half their
    // combined share.
    if (textWeights == 0 || inner - fixed < textFloor) {  // no room to give: every column by its share
        for (std::size_t c = 0; c < n; ++c) widths[c] = std::max(report.columns[c].width, 1) * inner / std::max(weights, 1);
        return widths;
    }
    for (std::size_t c = 0; c < n; ++c) {
        // Text columns split what the others leave by their weights. For example, inner 1900 and
        // fixed 700 leave 1200, which weights 2 and 1 split into 800 and 400.
        if (report.columns[c].kind == ColumnKind::Text)
            widths[c] = std::max(report.columns[c].width, 1) * (inner - fixed) / textWeights;
    }
    return widths;
}

}  // namespace

// Counts the characters that fit between the paddings, rounded down. A box no wider than its two
// paddings holds none.
int PageMetrics::room(int width, int pointSize) {
    const double inner = width - 2 * kPadding;
    return inner <= 0 ? 0 : static_cast<int>(std::floor(inner / charWidth(pointSize)));
}

QString cutToRoom(const QString& text, int width, int pointSize) {
    return text.left(PageMetrics::room(width, pointSize));
}

ReportPages::ReportPages(const Report& report, const Progress& progress)
    : width_(report.orientation == Orientation::Portrait ? kA4Short : kA4Long),
      height_(report.orientation == Orientation::Portrait ? kA4Long : kA4Short) {
    // A form-like report takes its own path and never gets the summary, the note or page footers.
    if (report.placed) {
        layPlaced(report, progress);
        return;
    }
    layColumns(report);
    header_ = pageHeader(report);
    // footerHeight_ is set before any call to place, so place keeps detail bands clear of the page
    // footers added at the end; layPlaced does not set it.
    footerHeight_ = PageMetrics::lineHeight(PageMetrics::kBodyPoints);
    const int detailHeight = PageMetrics::lineHeight(PageMetrics::kBodyPoints);
    const std::size_t rowCount = report.rows.size();
    std::size_t groupStart = 0;
    ProgressSteps steps(progress, static_cast<qint64>(rowCount), kRowsPerStep);
    for (std::size_t r = 0; r < rowCount; ++r) {
        if (!steps.at(static_cast<qint64>(r))) break;
        const ReportRow& row = report.rows[r];
        // A group header starts at the first row and at every change of group. groupStart records
        // where the group began, for its subtotal.
        if (report.grouped && (r == 0 || row.group != report.rows[r - 1].group)) {
            groupStart = r;
            Band head;
            head.kind = BandKind::GroupHeader;
            head.height = detailHeight + 10;
            const QRect box(PageMetrics::kMargin, 5, width_ - 2 * PageMetrics::kMargin, detailHeight);
            head.texts.push_back({box, cutToRoom(row.group, box.width(), PageMetrics::kBodyPoints), Align::Left,
                                  PageMetrics::kBodyPoints, true});
            // keepWith of one body line means the header moves to a new page unless at least one
            // line fits under it.
            place(std::move(head), detailHeight);
        }
        std::vector<ReportValue> values(report.columns.size());
        for (std::size_t c = 0; c < values.size(); ++c) values[c] = valueAt(row, c);
        Band detail = lineOfValues(BandKind::Detail, values, {}, false);
        detail.row = static_cast<int>(r);
        place(std::move(detail), 0);
        // After the last row of a group, its subtotal sums rows groupStart through r.
        if (report.grouped && (r + 1 == rowCount || report.rows[r + 1].group != row.group))
            place(lineOfValues(BandKind::GroupFooter, columnSums(report.columns, report.rows, groupStart, r + 1),
                               report.subtotalCaption, true),
                  0);
    }
    // A final check at the full count decides cancellation. Pages already laid are dropped, so a
    // cancelled layout has none.
    if (!steps.at(static_cast<qint64>(rowCount))) {
        cancelled_ = true;
        pages_.clear();
        return;
    }
    place(summary(report), 0);
    // Page footers need the page count, so they are added only once every band is placed. Each
    // footer carries its own top, near the bottom margin.
    const int pages = pageCount();
    for (int p = 0; p < pages; ++p) pages_[static_cast<std::size_t>(p)].bands.push_back(pageFooter(report, p + 1, pages));
}

void ReportPages::layColumns(const Report& report) {
    const int inner = width_ - 2 * PageMetrics::kMargin;
    const std::vector<int> widths = columnWidths(report, inner);
    int left = PageMetrics::kMargin;
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        // The last column reaches the margin, whatever the shares left over.
        const int width = c + 1 == report.columns.size() ? PageMetrics::kMargin + inner - left : widths[c];
        columns_.emplace_back(left, 0, width, 0);
        aligns_.push_back(report.columns[c].align);
        left += width;
    }
}

void ReportPages::layPlaced(const Report& report, const Progress& progress) {
    const PlacedLayout& form = *report.placed;
    margin_ = tenthsOf(form.margin);
    // Only columns that both the report and the form describe are laid; extra ones on either side
    // are ignored.
    const std::size_t columnCount = std::min(form.columns.size(), report.columns.size());
    for (std::size_t c = 0; c < columnCount; ++c) {
        columns_.emplace_back(margin_ + tenthsOf(form.columns[c].left), 0, tenthsOf(form.columns[c].width), 0);
        aligns_.push_back(report.columns[c].align);
    }
    header_.kind = BandKind::PageHeader;
    header_.height = tenthsOf(form.headerHeight);
    for (const PlacedItem& item : form.header) addPlaced(header_, item, margin_);
    const int points = PageMetrics::kBodyPoints;
    const int line = PageMetrics::lineHeight(points);
    const int headingTop = tenthsOf(form.headingTop);
    // The titles stand above the first line, on one line or on two.
    const auto titled = report.columns.begin() + static_cast<std::ptrdiff_t>(columnCount);
    // Only the laid columns decide whether the titles take one line or two.
    const bool twoLines = std::any_of(report.columns.begin(), titled,
                                      [](const ReportColumn& c) { return !c.caption2.isEmpty(); });
    // The header band grows to hold the titles below headingTop even if headerHeight is smaller.
    // With no columns it keeps headerHeight.
    if (columnCount > 0) header_.height = std::max(header_.height, headingTop + line * (twoLines ? 2 : 1));
    for (std::size_t c = 0; c < columnCount; ++c) {
        const QRect& box = columns_[c];
        const ReportColumn& col = report.columns[c];
        // Titles on a form are centred whatever the column's alignment; a second line is added
        // only for a column that has one.
        header_.texts.push_back(titleText(QRect(box.left(), headingTop, box.width(), line), col.caption, Align::Center));
        if (!col.caption2.isEmpty())
            header_.texts.push_back(
                titleText(QRect(box.left(), headingTop + line, box.width(), line), col.caption2, Align::Center));
    }
    // With no laid columns no rows are placed at all.
    const std::size_t rowCount = columnCount > 0 ? report.rows.size() : 0;
    ProgressSteps steps(progress, static_cast<qint64>(rowCount), kRowsPerStep);
    for (std::size_t r = 0; r < rowCount; ++r) {
        if (!steps.at(static_cast<qint64>(r))) break;
        std::vector<ReportValue> values(columnCount);
        for (std::size_t c = 0; c < columnCount; ++c) values[c] = valueAt(report.rows[r], c);
        Band detail = placedLine(BandKind::Detail, values, tenthsOf(form.lineHeight), false);
        detail.row = static_cast<int>(r);
        place(std::move(detail), 0);
    }
    if (!steps.at(static_cast<qint64>(rowCount))) {
        cancelled_ = true;
        pages_.clear();
        return;
    }
    if (!form.footer) {
        // With no footer and no rows there is no page yet, so one is made and the header still
        // prints.
        if (pages_.empty()) newPage();  // a form without lines: its header alone
        return;
    }
    std::vector<ReportValue> sums = reportTotals(report);
    // Totals are cut to the laid columns, to match the boxes placedLine can fill.
    sums.resize(columnCount);
    Band footer = placedLine(BandKind::Summary, sums, tenthsOf(form.footerHeight), true);
    Band items;  // read before the sums, as they stand left of them
    for (const PlacedItem& item : form.footerItems) addPlaced(items, item, margin_);
    footer.texts.insert(footer.texts.begin(), items.texts.begin(), items.texts.end());
    // On a form with no rows, place opens the first page here, and the footer sits right under the
    // header.
    place(std::move(footer), 0);
}

// Unlike lineOfValues, this adds no caption, no rule and no padding. The band is the form's given
// height, and each text box is one body line high.
Band ReportPages::placedLine(BandKind kind, const std::vector<ReportValue>& values, int height, bool bold) const {
    Band band;
    band.kind = kind;
    band.height = height;
    const int points = PageMetrics::kBodyPoints;
    for (std::size_t c = 0; c < values.size() && c < columns_.size(); ++c) {
        const QString text = formatValue(values[c]);
        // A value that formats to nothing adds no text at all.
        if (text.isEmpty()) continue;
        const QRect box(columns_[c].left(), 0, columns_[c].width(), PageMetrics::lineHeight(points));
        band.texts.push_back(valueText(box, values[c], aligns_[c], points, bold));
    }
    return band;
}

// Needs columns_ to be laid first, since the titles take the column boxes; the constructor calls
// layColumns before this.
Band ReportPages::pageHeader(const Report& report) const {
    Band band;
    band.kind = BandKind::PageHeader;
    const int left = PageMetrics::kMargin;
    const int inner = width_ - 2 * left;
    const int middle = inner - 2 * kSideBox;
    const auto add = [&band](QRect box, const QString& text, Align align, int points, bool bold) {
        band.texts.push_back({box, cutToRoom(text, box.width(), points), align, points, bold});
    };
    const int firstLine = PageMetrics::lineHeight(kInstitutionPoints);
    const int titleLine = PageMetrics::lineHeight(kTitlePoints);
    // The logo spans the institution and title lines in the left side box, 2 mm narrower than the
    // box.
    if (!report.logo.isEmpty()) band.logo = QRect(left, 0, kSideBox - 20, firstLine + titleLine);
    add(QRect(left + kSideBox, 0, middle, firstLine), report.institution, Align::Center, kInstitutionPoints, true);
    add(QRect(left + kSideBox + middle, 0, kSideBox, firstLine), "Tarih: " + formatDate(report.printed.date()),
        Align::Right, PageMetrics::kBodyPoints, false);
    add(QRect(left + kSideBox, firstLine, middle, titleLine), report.title, Align::Center, kTitlePoints, true);
    // Leaves a 2 mm gap under the title before the header fields.
    int y = firstLine + titleLine + 20;

    const int line = PageMetrics::lineHeight(PageMetrics::kBodyPoints);
    qsizetype longestLabel = 0;
    for (const ReportField& f : report.header) longestLabel = std::max(longestLabel, f.label.size());
    // Every label takes the width of the longest one, so the values line up.
    const int labelWidth = static_cast<int>(std::ceil(static_cast<double>(longestLabel) *
                                                      PageMetrics::charWidth(PageMetrics::kBodyPoints))) +
                           2 * PageMetrics::kPadding;
    for (const ReportField& f : report.header) {
        add(QRect(left, y, labelWidth, line), f.label, Align::Left, PageMetrics::kBodyPoints, false);
        add(QRect(left + labelWidth, y, inner - labelWidth, line), f.value, Align::Left, PageMetrics::kBodyPoints,
            false);
        y += line;
    }

    y += 20;
    band.rules.push_back(y);
    // If any column has a second title line, every column gets two lines, with the second left
    // empty where a column has none.
    const bool twoLines = std::any_of(report.columns.begin(), report.columns.end(),
                                      [](const ReportColumn& c) { return !c.caption2.isEmpty(); });
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        const QRect& box = columns_[c];
        const Align align = report.columns[c].align;
        band.texts.push_back(titleText(QRect(box.left(), y, box.width(), line), report.columns[c].caption, align));
        if (twoLines)
            band.texts.push_back(
                titleText(QRect(box.left(), y + line, box.width(), line), report.columns[c].caption2, align));
    }
    y += line * (twoLines ? 2 : 1);
    band.rules.push_back(y);
    // The band ends 1 mm below the rule under the titles.
    band.height = y + 10;
    return band;
}

Band ReportPages::pageFooter(const Report& report, int page, int pages) const {
    Band band;
    band.kind = BandKind::PageFooter;
    band.height = footerHeight_;
    // The footer's top is measured up from the bottom margin, unlike the bands that place stacks
    // from the top.
    band.top = height_ - PageMetrics::kMargin - band.height;
    band.rules.push_back(0);
    const int left = PageMetrics::kMargin;
    // The width is split into three equal parts: the user on the left, the print date and time
    // centred, and the page number on the right.
    const int third = (width_ - 2 * left) / 3;
    const int points = PageMetrics::kBodyPoints;
    const std::pair<QString, Align> parts[] = {
        {"Kullanıcı: " + report.user, Align::Left},
        {formatDate(report.printed.date()) + ' ' + report.printed.time().toString("hh:mm"), Align::Center},
        {pageNumberText(page, pages), Align::Right}};
    for (int i = 0; i < 3; ++i) {
        const QRect box(left + i * third, 5, third, band.height - 5);
        band.texts.push_back({box, cutToRoom(parts[i].first, box.width(), points), parts[i].second, points, false});
    }
    return band;
}

Band ReportPages::lineOfValues(BandKind kind, const std::vector<ReportValue>& values, const QString& caption,
                               bool bold) const {
    Band band;
    band.kind = kind;
    const int line = PageMetrics::lineHeight(PageMetrics::kBodyPoints);
    const int gap = bold ? 5 : 0;
    band.height = line + 2 * gap;
    // A bold line (a subtotal or total) gets a rule above it and 0.5 mm of padding above and
    // below.
    if (bold) band.rules.push_back(0);
    // firstValue is the first column that holds a value, and the caption fills the room to the
    // left of it. For example, totals only from column 5 onward let the caption span columns 0 to
    // 4. When column 0 itself holds a value there is no room, so the caption is dropped.
    std::size_t firstValue = values.size();
    for (std::size_t c = 0; c < values.size(); ++c)
        if (!std::holds_alternative<std::monostate>(values[c])) {
            firstValue = c;
            break;
        }
    if (!caption.isEmpty() && firstValue > 0) {
        const int right = firstValue < columns_.size() ? columns_[firstValue].left() : width_ - PageMetrics::kMargin;
        const QRect box(PageMetrics::kMargin, gap, right - PageMetrics::kMargin, line);
        band.texts.push_back({box, cutToRoom(caption, box.width(), PageMetrics::kBodyPoints), Align::Left,
                              PageMetrics::kBodyPoints, true});
    }
    for (std::size_t c = 0; c < values.size() && c < columns_.size(); ++c) {
        const QString text = formatValue(values[c]);
        if (text.isEmpty()) continue;
        const QRect box(columns_[c].left(), gap, columns_[c].width(), line);
        band.texts.push_back(valueText(box, values[c], aligns_[c], PageMetrics::kBodyPoints, bold));
    }
    return band;
}

Band ReportPages::summary(const Report& report) const {
    // The totals line comes first, then one line per summary field, each a label and its value cut
    // to the inner width.
    Band band = lineOfValues(BandKind::Summary, reportTotals(report), report.totalCaption, true);
    const int line = PageMetrics::lineHeight(PageMetrics::kBodyPoints);
    const int left = PageMetrics::kMargin;
    const int inner = width_ - 2 * left;
    const int points = PageMetrics::kBodyPoints;
    int y = band.height;
    for (const ReportField& f : report.summary) {
        const QRect box(left, y, inner, line);
        band.texts.push_back({box, cutToRoom(f.label + ' ' + f.value, inner, points), Align::Left, points, false});
        y += line;
    }
    // A note is set off by half a line and wrapped by words to the inner width; an empty note adds
    // nothing.
    if (!report.note.isEmpty()) y += line / 2;
    for (const QString& text : wrapped(report.note, PageMetrics::room(inner, points))) {
        band.texts.push_back({QRect(left, y, inner, line), text, Align::Left, points, false});
        y += line;
    }
    // One band holds the totals, the summary and the note, so place moves the whole block to a new
    // page when it does not fit.
    band.height = y;
    return band;
}

void ReportPages::place(Band band, int keepWith) {
    const int bottom = height_ - margin_ - footerHeight_;
    // A band goes to a new page when there is none yet, or when it plus keepWith would pass the
    // bottom. A page holding only its header takes the band anyway, so an oversized band is placed
    // instead of opening empty pages one after another.
    const bool pageHasBody = !pages_.empty() && pages_.back().bands.size() > 1;
    if (pages_.empty() || (pageHasBody && used_ + band.height + keepWith > bottom)) newPage();
    band.top = used_;
    used_ += band.height;
    pages_.back().bands.push_back(std::move(band));
}

void ReportPages::newPage() {
    pages_.emplace_back();
    // Each page starts with a copy of header_ at the top margin, and used_ restarts right under
    // it.
    Band header = header_;
    header.top = margin_;
    used_ = header.top + header.height;
    pages_.back().bands.push_back(std::move(header));
}

std::vector<int> ReportPages::rowsOn(int page) const {
    std::vector<int> rows;
    for (const Band& b : this->page(page).bands)
        if (b.kind == BandKind::Detail) rows.push_back(b.row);
    return rows;
}

std::vector<const Band*> ReportPages::bandsOn(int page, BandKind kind) const {
    std::vector<const Band*> found;
    for (const Band& b : this->page(page).bands)
        if (b.kind == kind) found.push_back(&b);
    return found;
}

QStringList ReportPages::textsOf(const Band& band) {
    std::vector<const BandText*> texts;
    for (const BandText& t : band.texts) texts.push_back(&t);
    // Sorts texts top to bottom, then left to right. stable_sort keeps insertion order for texts
    // that share a top-left corner.
    std::stable_sort(texts.begin(), texts.end(), [](const BandText* a, const BandText* b) {
        return a->box.top() != b->box.top() ? a->box.top() < b->box.top() : a->box.left() < b->box.left();
    });
    QStringList list;
    for (const BandText* t : texts) list << t->text;
    return list;
}

}  // namespace mrx::print
