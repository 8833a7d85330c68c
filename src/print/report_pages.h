#pragma once
// A report laid out on A4 pages, as plain data: every page is a stack of
// bands (page header with the column titles, group headers, detail lines,
// group footers with subtotals, the summary, the page footer with
// "Sayfa No: n / N"), every band a set of texts in boxes. Positions are in
// tenths of a millimetre from the top-left corner of the sheet. Texts are
// printed in a fixed-pitch face, so the room of a box in characters is
// known here and a text longer than its box is cut to it.

#include <QRect>
#include <QString>

#include <vector>

#include "print/report.h"
#include "print/report_progress.h"

namespace mrx::print {

enum class BandKind { PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct BandText {
    QRect box;  // in the band, tenths of a millimetre
    QString text;
    Align align = Align::Left;
    int pointSize = 8;
    bool bold = false;
    bool italic = false;
};

struct Band {
    BandKind kind = BandKind::Detail;
    int top = 0;  // on the page
    int height = 0;
    int row = -1;  // the report row of a detail line
    std::vector<BandText> texts;
    std::vector<int> rules;  // horizontal lines across the page, offsets in the band
    QRect logo;              // where the logo goes; empty for none
};

struct ReportPage {
    std::vector<Band> bands;
};

// Millimetres to the tenths the pages are laid out in.
[[nodiscard]] int tenthsOf(double millimetres);

// Sizes of the sheet and of the lines, in tenths of a millimetre.
struct PageMetrics {
    static constexpr int kMargin = 100;
    static constexpr int kPadding = 8;  // between a box's edge and its text
    static constexpr int kBodyPoints = 8;

    // The advance of one character of the fixed-pitch face.
    [[nodiscard]] static double charWidth(int pointSize) { return pointSize * 0.6 * 254.0 / 72.0; }
    [[nodiscard]] static int lineHeight(int pointSize) { return pointSize * 5; }
    // How many characters fit in a box of that width.
    [[nodiscard]] static int room(int width, int pointSize);
};

class ReportPages {
public:
    // Lays the report out, telling `progress` every few hundred rows; a
    // stop leaves no pages and cancelled() true.
    explicit ReportPages(const Report& report, const Progress& progress = {});

    [[nodiscard]] bool cancelled() const { return cancelled_; }

    [[nodiscard]] int pageWidth() const { return width_; }
    [[nodiscard]] int pageHeight() const { return height_; }
    [[nodiscard]] int pageCount() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] const ReportPage& page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const std::vector<ReportPage>& pages() const { return pages_; }

    // Questions the tests ask: the report rows on a page, its bands of a
    // kind, and the texts of a band from left to right.
    [[nodiscard]] std::vector<int> rowsOn(int page) const;
    [[nodiscard]] std::vector<const Band*> bandsOn(int page, BandKind kind) const;
    [[nodiscard]] static QStringList textsOf(const Band& band);

    // Left edge and width of each column's box.
    [[nodiscard]] const std::vector<QRect>& columnBoxes() const { return columns_; }

private:
    void layColumns(const Report& report);
    // A form-like report (Report::placed): its bands at their millimetres.
    void layPlaced(const Report& report, const Progress& progress);
    [[nodiscard]] Band placedLine(BandKind kind, const std::vector<ReportValue>& values, int height, bool bold) const;
    void newPage();
    [[nodiscard]] Band pageHeader(const Report& report) const;
    [[nodiscard]] Band pageFooter(const Report& report, int page, int pages) const;
    [[nodiscard]] Band lineOfValues(BandKind kind, const std::vector<ReportValue>& values, const QString& caption,
                                    bool bold) const;
    [[nodiscard]] Band summary(const Report& report) const;
    void place(Band band, int keepWith);

    int width_ = 0;
    int height_ = 0;
    std::vector<QRect> columns_;
    std::vector<Align> aligns_;
    Band header_;
    int margin_ = PageMetrics::kMargin;
    int footerHeight_ = 0;
    int used_ = 0;
    std::vector<ReportPage> pages_;
    bool cancelled_ = false;
};

// The text cut to the characters that fit in a box of that width.
[[nodiscard]] QString cutToRoom(const QString& text, int width, int pointSize);

}  // namespace mrx::print
