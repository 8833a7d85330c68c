// The report page model as data: which rows stand on which page, the bands
// repeated on every page, subtotals, totals and page numbers.

#include <gtest/gtest.h>

#include <numeric>

#include "print/report_fixture.h"
#include "print/report_pages.h"
#include "print/report_checks.h"
#include "support/qt_print.h"

namespace mrx::print {
namespace {

using testing::debtReport;

// kLine is the height of one body line at the body face size.
const int kLine = PageMetrics::lineHeight(PageMetrics::kBodyPoints);

// This is the lowest y a body band may reach: the bottom margin, with one line kept free for the
// page footer.
int bodyBottom(const ReportPages& pages) { return pages.pageHeight() - PageMetrics::kMargin - kLine; }

TEST(ReportPages, RowsFillEachPageInOrderAndTheHeaderIsRepeated) {
    const ReportPages pages(debtReport(150));
    ASSERT_GT(pages.pageCount(), 2);
    std::vector<int> all;
    for (int p = 0; p < pages.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const auto headers = pages.bandsOn(p, BandKind::PageHeader);
        ASSERT_EQ(headers.size(), 1u);
        const QStringList texts = ReportPages::textsOf(*headers[0]);
        EXPECT_TRUE(texts.contains("GENEL BORÇ LİSTESİ"));
        EXPECT_TRUE(texts.contains("Açıklama"));
        EXPECT_TRUE(texts.contains("Tutarı"));
        EXPECT_TRUE(texts.contains("Şükrü Öztürk"));
        const std::vector<int> rows = pages.rowsOn(p);
        all.insert(all.end(), rows.begin(), rows.end());
        // A page ends only where the next line would run into the footer.
        const Band& last = pages.page(p).bands[pages.page(p).bands.size() - 2];
        EXPECT_LE(last.top + last.height, bodyBottom(pages));
        if (p + 1 < pages.pageCount()) {
            // On every page but the last, one more line would cross bodyBottom, so each page is
            // filled as far as it can be.
            EXPECT_GT(last.top + last.height + kLine, bodyBottom(pages));
        }
    }
    std::vector<int> expected(150);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(all, expected);
    // The first two pages are both full, so they hold equal numbers of rows.
    EXPECT_EQ(pages.rowsOn(0).size(), pages.rowsOn(1).size());
}

TEST(ReportPages, EachGroupHasItsHeaderAndSubtotal) {
    // Rows go to group i/3 + 1, so rows 0–2, 3–5 and 6 form three groups.
    const ReportPages pages(debtReport(7, true));  // groups of 3, 3 and 1 rows
    ASSERT_EQ(pages.pageCount(), 1);
    std::vector<QStringList> heads, subtotals;
    for (const Band* b : pages.bandsOn(0, BandKind::GroupHeader)) heads.push_back(ReportPages::textsOf(*b));
    for (const Band* b : pages.bandsOn(0, BandKind::GroupFooter)) subtotals.push_back(ReportPages::textsOf(*b));
    EXPECT_EQ(heads, (std::vector<QStringList>{{"Grup 1"}, {"Grup 2"}, {"Grup 3"}}));
    // Adet 1+2+3, 4+5+6, 7; amounts 1234,56+1234,57+1234,58 ...
    EXPECT_EQ(subtotals, (std::vector<QStringList>{{"Ara Toplam", "6", "3.703,71"},
                                                   {"Ara Toplam", "15", "3.703,80"},
                                                   {"Ara Toplam", "7", "1.234,62"}}));
    // Bands follow one another: header, its rows, its subtotal.
    std::vector<BandKind> order;
    for (const Band& b : pages.page(0).bands) order.push_back(b.kind);
    using K = BandKind;
    EXPECT_EQ(order, (std::vector<K>{K::PageHeader, K::GroupHeader, K::Detail, K::Detail, K::Detail, K::GroupFooter,
                                     K::GroupHeader, K::Detail, K::Detail, K::Detail, K::GroupFooter, K::GroupHeader,
                                     K::Detail, K::GroupFooter, K::Summary, K::PageFooter}));
}

TEST(ReportPages, TotalsStandOnlyOnTheLastPage) {
    const ReportPages pages(debtReport(150));
    for (int p = 0; p + 1 < pages.pageCount(); ++p) EXPECT_TRUE(pages.bandsOn(p, BandKind::Summary).empty()) << p;
    const auto summary = pages.bandsOn(pages.pageCount() - 1, BandKind::Summary);
    ASSERT_EQ(summary.size(), 1u);
    // Σ 1..150 = 11325; Σ (1234,56 + i/100) = 185184 + 111,75 = 185.295,75
    const QStringList texts = ReportPages::textsOf(*summary[0]);
    // Only the first three texts are compared, since the note follows them in the same band.
    EXPECT_EQ(texts.mid(0, 3), (QStringList{"Genel Toplam", "11325", "185.295,75"}));
    EXPECT_TRUE(texts.contains("Borcu bulunmamaktadır."));
}

TEST(ReportPages, EveryPageFooterNumbersThePageOfAll) {
    // perPage is how many rows a full first page holds. 2·perPage + 1 rows then fill two pages and
    // leave one row on the third.
    const int perPage = static_cast<int>(ReportPages(debtReport(200)).rowsOn(0).size());
    const ReportPages pages(debtReport(2 * perPage + 1));
    ASSERT_EQ(pages.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const auto footer = pages.bandsOn(p, BandKind::PageFooter);
        ASSERT_EQ(footer.size(), 1u);
        EXPECT_EQ(ReportPages::textsOf(*footer[0]),
                  (QStringList{"Kullanıcı: Işıl Çelik", "15.03.2024 14:05", QString("Sayfa No: %1 / 3").arg(p + 1)}));
        // The page footer's bottom sits exactly on the bottom margin.
        EXPECT_EQ(footer[0]->top + footer[0]->height, pages.pageHeight() - PageMetrics::kMargin);
    }
    EXPECT_EQ(pages.rowsOn(2), std::vector<int>{2 * perPage});
}

TEST(ReportPages, AnEmptyReportIsOnePageWithHeaderAndZeroTotals) {
    // A grouped report with no rows has no groups, so it has no subtotals, only zero totals.
    const ReportPages pages(debtReport(0, true));
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.bandsOn(0, BandKind::PageHeader).size(), 1u);
    EXPECT_TRUE(pages.rowsOn(0).empty());
    EXPECT_TRUE(pages.bandsOn(0, BandKind::GroupFooter).empty());
    const auto summary = pages.bandsOn(0, BandKind::Summary);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(ReportPages::textsOf(*summary[0]).mid(0, 3), (QStringList{"Genel Toplam", "0", "0,00"}));
    EXPECT_EQ(ReportPages::textsOf(*pages.bandsOn(0, BandKind::PageFooter)[0]).back(), "Sayfa No: 1 / 1");
}

TEST(ReportPages, ALongTextIsCutToItsColumn) {
    Report report = debtReport(1);
    const QString longText = QString("Çok uzun açıklama ").repeated(20);
    report.rows[0].values[0] = longText;
    const ReportPages pages(report);
    const Band& detail = *pages.bandsOn(0, BandKind::Detail)[0];
    // texts[0] is the first column's cell, and the longest prefix that its room holds must be
    // kept.
    const BandText& cell = detail.texts[0];
    const QRect next = pages.columnBoxes()[1];
    EXPECT_LE(cell.box.right(), next.left());
    const int room = PageMetrics::room(cell.box.width(), cell.pointSize);
    EXPECT_GT(room, 5);
    EXPECT_EQ(cell.text, longText.left(room));
    // The cut text fits in the box with its padding on both sides.
    EXPECT_LE(static_cast<double>(cell.text.size()) * PageMetrics::charWidth(cell.pointSize) + 2 * PageMetrics::kPadding,
              cell.box.width());
    // A text that fits is kept whole.
    EXPECT_EQ(detail.texts[3].text, "1.234,56");
}

// An amount never loses a digit: in a list whose money column is narrow
// for it, in its subtotals and totals, and on a form, the face steps down
// or the box widens until the whole amount stands in it.
TEST(ReportPages, AnAmountIsNeverCut) {
    // The largest amount is put into every row's last column of both a list and a form. Its 9 mm
    // amount column is narrower than the amount needs. Each report must then print every amount
    // whole and keep its titles above the lines.
    const Money largest = Money::fromKurus(99999999999);  // 999.999.999,99
    Report list = debtReport(3, true);
    list.columns.front().width = 60;  // the money column keeps a sliver of the page
    Report form = testing::formReport(3);
    form.placed->columns.back().width = 9.0;
    for (Report* report : {&list, &form}) {
        for (ReportRow& row : report->rows) row.values.back() = largest;
        const ReportPages pages(*report);
        EXPECT_EQ(testing::cutMoney(*report, pages), QStringList()) << report->title.toStdString();
        EXPECT_EQ(testing::headingsOverLines(pages), QStringList()) << report->title.toStdString();
    }
}

TEST(ReportPages, LandscapeIsWiderAndHoldsFewerLinesThanPortrait) {
    const ReportPages portrait(debtReport(300));
    const ReportPages landscape(debtReport(300, false, Orientation::Landscape));
    // A4 in tenths of a millimetre is 2100 × 2970; landscape swaps the two sides.
    EXPECT_EQ(portrait.pageWidth(), 2100);
    EXPECT_EQ(portrait.pageHeight(), 2970);
    EXPECT_EQ(landscape.pageWidth(), 2970);
    EXPECT_EQ(landscape.pageHeight(), 2100);
    EXPECT_GT(landscape.columnBoxes()[0].width(), portrait.columnBoxes()[0].width());
    // A QRect's right() is left + width − 1, so adding 1 gives the edge, which must meet the right
    // margin.
    EXPECT_EQ(landscape.columnBoxes().back().right() + 1, 2970 - PageMetrics::kMargin);
    EXPECT_EQ(portrait.columnBoxes().back().right() + 1, 2100 - PageMetrics::kMargin);
    EXPECT_LT(landscape.rowsOn(0).size(), portrait.rowsOn(0).size());
    EXPECT_GT(landscape.pageCount(), portrait.pageCount());
}

// Laying out is told every few hundred rows, not per row, from nought to
// the last row.
TEST(ReportPages, TellsItsProgressInStepsUpToTheTotal) {
    testing::RecordedProgress told;
    const ReportPages pages(testing::debtReport(1200, true), told.progress());
    EXPECT_FALSE(pages.cancelled());
    EXPECT_GT(pages.pageCount(), 1);
    // For 1200 rows, progress is reported at rows 0, 500 and 1000, then once at the total.
    const std::vector<std::pair<qint64, qint64>> expected{{0, 1200}, {500, 1200}, {1000, 1200}, {1200, 1200}};
    EXPECT_EQ(told.calls, expected);
}

TEST(ReportPages, AStopLeavesNoPages) {
    // For 1000 rows, the calls come at 0, 500 and 1000, so stopAt 3 stops at the final report.
    for (int stopAt : {1, 2, 3}) {  // at the start, in the middle, at the very end
        SCOPED_TRACE(stopAt);
        testing::RecordedProgress told{stopAt, {}};
        const ReportPages pages(testing::debtReport(1000, true), told.progress());
        EXPECT_TRUE(pages.cancelled());
        EXPECT_EQ(pages.pageCount(), 0);
        // No further calls follow the one that returned false.
        EXPECT_EQ(static_cast<int>(told.calls.size()), stopAt);
    }
}

}  // namespace
}  // namespace mrx::print
