// Form-like reports (receipts, vouchers): items at their millimetres, lines
// under the column titles, the footer with the sums, sheets that repeat the
// header; and the same form written as spreadsheet rows.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "print/read_back.h"
#include "print/report_fixture.h"
#include "print/report_pages.h"
#include "print/report_xlsx.h"

namespace mrx::print {
namespace {

using testing::formReport;

// Returns the first text of the band whose string equals `text` exactly, or null when none does;
// the tests use a null result both as a failure and as proof that a text is absent.
const BandText* textOf(const Band& band, const QString& text) {
    for (const BandText& t : band.texts)
        if (t.text == text) return &t;
    return nullptr;
}

// Positions are in tenths of a millimetre, so a form item at x mm lands at 100 + 10·x from the
// page edge and at 10·y from the band's top.
TEST(PlacedReport, ItemsStandAtTheirMillimetresInsideTheMargin) {
    const ReportPages pages(formReport(2));
    ASSERT_EQ(pages.pageCount(), 1);
    const auto headers = pages.bandsOn(0, BandKind::PageHeader);
    ASSERT_EQ(headers.size(), 1u);
    const Band& header = *headers[0];
    EXPECT_EQ(header.top, 100);  // the 10 mm margin
    EXPECT_EQ(header.height, 300);
    // placedLogo(0.8, 0.4, 18.0, 12.0) gives x = 100 + 8 = 108, y = 4, and a 180 × 120 box; only x
    // carries the margin.
    EXPECT_EQ(header.logo, QRect(108, 4, 180, 120));
    // Each case is one header item, with the box, alignment and face the layout must give it. For
    // example, the title at (44.0, 7.3, 102.0) becomes (540, 73, 1020) with one 40-unit line of
    // height. "Tutarı" stands at 260, one line under the titles' 22.0 mm top.
    const struct {
        const char* text;
        QRect box;
        Align align;
        bool bold, italic;
    } cases[] = {
        {"TAHSİLAT MAKBUZU", QRect(540, 73, 1020, 40), Align::Center, true, false},
        {"Ortak Sicil No:", QRect(108, 157, 397, 40), Align::Left, false, false},
        {"9001", QRect(518, 157, 566, 40), Align::Left, false, true},
        {"Tarihi:", QRect(1489, 157, 217, 40), Align::Left, false, false},
        {"15.03.2026", QRect(1712, 157, 256, 40), Align::Left, false, false},
        {"Mük.No", QRect(158, 220, 119, 40), Align::Center, true, false},
        {"Tutarı", QRect(1274, 260, 174, 40), Align::Center, true, false},
    };
    // SCOPED_TRACE tags any failure with the text being checked. ASSERT_NE stops this case before
    // the null is dereferenced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const BandText* t = textOf(header, c.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->box, c.box);
        EXPECT_EQ(t->align, c.align);
        EXPECT_EQ(t->bold, c.bold);
        EXPECT_EQ(t->italic, c.italic);
    }
    // A text wider than its box is cut to the characters that fit.
    const QString cut = cutToRoom("Şükrü Öztürk Çağlayangil", 200, 8);
    // The full name has 24 characters, so a shorter result proves a cut. The second check proves
    // that the cut form is what the 200-wide box holds at 8 points.
    EXPECT_LT(cut.size(), 24);
    EXPECT_NE(textOf(header, cut), nullptr);
}

// A caption read whole is set smaller until it fits; a value is cut.
TEST(PlacedReport, ACaptionShrinksToItsBoxAValueIsCut) {
    // The caption is copied after shrinkToFit is set, so tooLong shrinks too and shows what
    // happens when even the smallest face is too wide.
    Report report = formReport(0);
    PlacedItem caption = placed(0.8, 25.8, 39.7, QString("Adresi..........................:"));
    caption.shrinkToFit = true;
    PlacedItem tooLong = caption;
    tooLong.value = QString("x").repeated(80);  // not even 5 points hold it
    report.placed->header = {caption, placed(41.5, 25.8, 20.0, QString("Cumhuriyet Mahallesi Atatürk Caddesi")),
                             tooLong};
    const ReportPages pages(report);
    const Band& header = pages.page(0).bands[0];
    const BandText* shrunk = textOf(header, "Adresi..........................:");
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk->pointSize, 5);  // 34 characters in 38,1 mm
    // The face drops to 5 points, but the box keeps the height of an 8-point line.
    EXPECT_EQ(shrunk->box.height(), PageMetrics::lineHeight(8));
    EXPECT_LT(PageMetrics::room(shrunk->box.width(), 6), 34);  // 6 points would not hold it
    // The address value does not shrink, so it is cut to what 200 units hold at 8 points, like any
    // value.
    EXPECT_NE(textOf(header, cutToRoom("Cumhuriyet Mahallesi Atatürk Caddesi", 200, 8)), nullptr);
    // The 80 x's are cut to the room of the 397-wide box at 5 points, so shrinking stops at 5 and
    // cutting takes over.
    EXPECT_NE(textOf(header, QString("x").repeated(PageMetrics::room(397, 5))), nullptr);
}

// Three lines start under the 300-high header at 100 + 300 = 400, each 40 high. The footer follows
// at 400 + 3·40 = 520.
TEST(PlacedReport, LinesFollowTheHeaderAndTheFooterSumsThem) {
    const ReportPages pages(formReport(3));
    const std::vector<int> rows = pages.rowsOn(0);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
    const auto lines = pages.bandsOn(0, BandKind::Detail);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->top, 400 + 40 * static_cast<int>(i));
        EXPECT_EQ(lines[i]->height, 40);
    }
    // Row 1 holds the number 2 and 1001 kuruş, printed with a decimal comma as "10,01".
    EXPECT_EQ(ReportPages::textsOf(*lines[1]), (QStringList{"2", "10,01"}));
    const BandText* amount = textOf(*lines[1], "10,01");
    ASSERT_NE(amount, nullptr);
    // 1274 = 100 + 10·117.4, the left edge of the second placed column.
    EXPECT_EQ(amount->box.left(), 1274);
    EXPECT_EQ(amount->align, Align::Right);
    const auto footers = pages.bandsOn(0, BandKind::Summary);
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_EQ(footers[0]->top, 520);
    // The sum is 1000 + 1001 + 1002 = 3003 kuruş, which prints as "30,03".
    EXPECT_EQ(ReportPages::textsOf(*footers[0]), (QStringList{"Genel Toplam", "30,03"}));
    for (const BandText& t : footers[0]->texts) EXPECT_TRUE(t.bold);
    // A placed form draws no page footer, unlike a list report.
    EXPECT_TRUE(pages.bandsOn(0, BandKind::PageFooter).empty());
}

// No band on any sheet may cross the bottom margin at pageHeight − 100. The line counts over all
// sheets must add up to every row exactly once, with the sums only on the last sheet.
TEST(PlacedReport, ALongFormGoesOnToSheetsThatRepeatTheHeader) {
    const ReportPages pages(formReport(200));
    ASSERT_GT(pages.pageCount(), 1);
    int lines = 0;
    for (int p = 0; p < pages.pageCount(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(pages.bandsOn(p, BandKind::PageHeader).size(), 1u);
        for (const Band& b : pages.page(p).bands) EXPECT_LE(b.top + b.height, pages.pageHeight() - 100);
        lines += static_cast<int>(pages.rowsOn(p).size());
    }
    EXPECT_EQ(lines, 200);
    EXPECT_EQ(pages.bandsOn(pages.pageCount() - 1, BandKind::Summary).size(), 1u);
}

// Clearing the columns and the footer leaves one band, and the column titles that the header would
// carry are gone as well.
TEST(PlacedReport, AFormWithoutLinesIsItsHeaderAlone) {
    Report report = formReport(0);
    report.placed->columns.clear();
    report.placed->footer = false;
    const ReportPages pages(report);
    ASSERT_EQ(pages.pageCount(), 1);
    ASSERT_EQ(pages.page(0).bands.size(), 1u);
    EXPECT_EQ(pages.page(0).bands[0].kind, BandKind::PageHeader);
    EXPECT_EQ(textOf(pages.page(0).bands[0], "Mük.No"), nullptr);
}

// The items are grouped into rows by their millimetre top, then read left to right. The texts are
// written whole, so the 24-character name in B3 is not cut here. An empty Cell type marks a
// number.
TEST(PlacedReport, ASpreadsheetHasLabelValueRowsAndTypedLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("makbuz.xlsx");
    QString error;
    ASSERT_TRUE(writeReportXlsx(formReport(2), path, &error)) << error.toStdString();
    const QHash<QString, testing::Cell> cells = testing::readSheet(path);
    // Line 7.3 mm: the title; 15.7 mm: two pairs left to right; 20.5 mm.
    EXPECT_EQ(cells["A1"].value, "TAHSİLAT MAKBUZU");
    EXPECT_EQ(cells["A2"].value, "Ortak Sicil No:");
    EXPECT_EQ(cells["B2"].type, "");
    EXPECT_EQ(cells["B2"].value, "9001");
    EXPECT_EQ(cells["C2"].value, "Tarihi:");
    EXPECT_EQ(cells["D2"].format, "dd.mm.yyyy");
    EXPECT_EQ(cells["D2"].value, "46096");  // 15.03.2026 as a day number
    EXPECT_EQ(cells["B3"].value, "Şükrü Öztürk Çağlayangil");
    // A blank row, the column titles, the lines, the sums.
    EXPECT_EQ(cells["A5"].value, "Mük.No");
    // The two title lines of the amount column ("Tahakkuk", "Tutarı") are joined into one cell.
    EXPECT_EQ(cells["B5"].value, "Tahakkuk Tutarı");
    EXPECT_EQ(cells["A6"].type, "");
    EXPECT_EQ(cells["A6"].value, "1");
    EXPECT_DOUBLE_EQ(cells["B7"].value.toDouble(), 10.01);
    EXPECT_EQ(cells["A8"].value, "Genel Toplam");
    EXPECT_EQ(cells["B8"].type, "");
    // The sum of the two lines is 1000 + 1001 = 2001 kuruş = 20.01.
    EXPECT_DOUBLE_EQ(cells["B8"].value.toDouble(), 20.01);
}

}  // namespace
}  // namespace mrx::print
