// The debt lists' printouts as page models (rows, totals against the rows,
// page numbers), written to PDF and to a spreadsheet and read back.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "desk/desk_test_support.h"
#include "print/read_back.h"
#include "print/report_pages.h"
#include "print/report_texts.h"
#include "print/report_xlsx.h"
#include "reports/debt_list_fixture.h"
#include "reports/debts/debt_list_reports.h"
#include "support/test_db.h"

namespace mrx::reports::debts {
namespace {

using desk::test::exec;
using desk::test::m;
using print::testing::pdfTexts;
using print::testing::sheetHas;
using print::testing::shownHeader;
using print::testing::shownSums;
using print::testing::shownRow;

// The frame's moment is the fixture's noon of 10.12.2026, which the header prints as
// "Tarihi=10.12.2026".
const print::ReportFrame kFrame{QStringLiteral("Örnek Belediyesi"), {}, QStringLiteral("veznedar"),
                                test::kDebtListMoment};

// These texts fill the header in order, giving "Program Türü=TÜMÜ Gelir Türü=TÜMÜ Dönem=Tümü
// Tahakkuk Yılı=0 / 0" as checked below.
const DebtFilterTexts kTexts{QStringLiteral("TÜMÜ"), QStringLiteral("TÜMÜ"), QStringLiteral("Tümü"),
                             QStringLiteral("0 / 0"), false};

// The page footers carry "Sayfa No: n / N" on every page.
void expectPageNumbers(const print::Report& report, int atLeast) {
    // Pages are laid out from the finished report. Each page must hold exactly one page footer,
    // and its texts must include "n / N" for that page's number and the page count.
    const print::ReportPages pages(report);
    ASSERT_GE(pages.pageCount(), atLeast);
    for (int p = 0; p < pages.pageCount(); ++p) {
        const auto footers = pages.bandsOn(p, print::BandKind::PageFooter);
        ASSERT_EQ(footers.size(), 1u);
        EXPECT_TRUE(print::ReportPages::textsOf(*footers.front())
                        .contains(print::pageNumberText(p + 1, pages.pageCount())));
    }
}

// Each test gets a fresh temporary database holding the fixture's debts, one transaction over it,
// a filter due by 31.12.2026 and a directory for the written files.
class DebtPrintouts : public testing::Test {
protected:
    void SetUp() override {
        test::insertOpenDebts(db.db());
        // The due limit is the end of the start month, December 2026, so the line due 25.12.2026
        // still counts as due wherever the due limit applies.
        filter.dueLimit = lastDayOfMonth(2026, 12);
    }

    mrx::test::TempDatabase db;
    data::Transaction tr{db.db()};
    DebtFilter filter;
    QTemporaryDir dir;
};

TEST_F(DebtPrintouts, TaxpayerListRowsTotalsPdfAndXlsx) {
    // Enough records for several pages.
    for (int i = 0; i < 120; ++i) {
        // Each extra line adds 1 lira under a new registry number 9300+i, with voucher "1"+n and
        // no registry or voucher row. Its due date of 25.12.2026 lies after the moment, so it adds
        // no surcharge. The 120 rows push the report past one page.
        const std::string n = std::to_string(9300 + i);
        exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,VTAR,YHKOD,TUTAR,KDV,THSFISNO,GEC)"
                      " VALUES (" + n + ",1,1" + n + ",'1'," + n + ",'2026',12,'2026-12-25','01',1,0,0,0)");
    }
    TaxpayerDebtList list(tr, SurchargeSettings{}, test::debtListNow());
    const auto rows = list.rows(filter, TaxpayerDebtOrder::Registry, true);
    ASSERT_TRUE(rows);
    const print::Report report = TQRBRCLIST1(*rows, kTexts, kFrame);
    EXPECT_EQ(report.title, "MÜKELLEF BORÇ LİSTESİ");
    EXPECT_EQ(report.orientation, print::Orientation::Landscape);
    EXPECT_EQ(shownHeader(report),
              "Program Türü=TÜMÜ Gelir Türü=TÜMÜ Dönem=Tümü Tahakkuk Yılı=0 / 0 Tarihi=10.12.2026");
    // The fixture's 6 taxpayer rows plus the 120 one-lira rows, one per registry number.
    ASSERT_EQ(report.rows.size(), 126u);
    EXPECT_EQ(shownRow(report, 2), "9101|26|Ali Veli||2|22|Emlak Vergisi|370,00|45,00|415,00");
    EXPECT_EQ(shownRow(report, 3), "9102|23| |Deniz Ltd|6|40|Harç|200,00|1,50|201,50");
    // Every printed total equals its rows.
    EXPECT_EQ(shownSums(report), "1.174,00|63,75|1.237,75");
    // The list's debt total is read apart from the rows and must agree with the printed sum.
    EXPECT_EQ(m("1.174,00"), list.debtTotal(filter));
    EXPECT_EQ(report.totalCaption, "TOPLAM");
    expectPageNumbers(report, 2);

    // The texts read back from the PDF carry no spaces, hence the joined words in the checks. The
    // grand total lands on the last page.
    const QStringList pages = pdfTexts(report, dir.filePath(QStringLiteral("list1.pdf")));
    ASSERT_GT(pages.size(), 1);
    EXPECT_TRUE(pages.front().contains(QStringLiteral("MÜKELLEFBORÇLİSTESİ")));
    EXPECT_TRUE(pages.front().contains(QStringLiteral("AliVeli")));
    EXPECT_TRUE(pages.back().contains(QStringLiteral("1.237,75")));
    const QString xlsx = dir.filePath(QStringLiteral("list1.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("Emlak Vergisi")));
    // The spreadsheet holds amounts as numbers, so 415,00 is found as "415".
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("415")));
}

TEST_F(DebtPrintouts, SummaryPerAccount) {
    DebtSummaryList list(tr, SurchargeSettings{}, test::debtListNow());
    const auto rows = list.rows(filter, true);
    ASSERT_TRUE(rows);
    const print::Report report = TQRBORCICM(*rows, kTexts, kFrame);
    EXPECT_EQ(report.title, "BORÇ İCMALİ");
    ASSERT_EQ(report.rows.size(), 3u);
    EXPECT_EQ(shownRow(report, 0), "1|01|Su Satis|4|475,00|9,00|17,25|501,25");
    const DebtSummaryTotals totals = list.totals(filter);
    // The amount and VAT sums come from the list's own totals. The grand total adds the 63,75 of
    // surcharges to STGTOP: 1.054 + 63,75 = 1.117,75, which the PDF check below looks for.
    EXPECT_EQ(shownSums(report), (QStringList{formatMoney(totals.STTOPTUT), formatMoney(totals.STTOPKDV), "63,75",
                                              formatMoney(totals.STGTOP() + m("63,75"))})
                                     .join('|')
                                     .toStdString());
    expectPageNumbers(report, 1);
    const QStringList pages = pdfTexts(report, dir.filePath(QStringLiteral("icmal.pdf")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.front().contains(QStringLiteral("BORÇİCMALİ")));
    EXPECT_TRUE(pages.front().contains(QStringLiteral("1.117,75")));
    const QString xlsx = dir.filePath(QStringLiteral("icmal.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("Harç")));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("475")));
}

TEST_F(DebtPrintouts, RecordListWithItsSurchargeNote) {
    RecordDebtList list(tr, SurchargeSettings{}, test::debtListNow());
    // The same rows are printed with and without surcharges. The amounts stay at 769 + 200 + 60 =
    // 1.029, and only the surcharge column, its sum and the note change.
    const struct {
        bool surcharge;
        const char* note;
        const char* sums;
    } cases[] = {{true, "Gecikme Bedeli Borç Toplamına Dahil Edilmiştir.", "1.029,00|62,85|1.091,85"},
                 {false, "Gecikme Bedeli hesaplanmamıştır.", "1.029,00|0,00|1.029,00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // With empty bounds the list holds 9101, 9102 and 9103. 9104 has no registry row and does
        // not appear.
        const auto rows = list.rows(filter, {}, RecordDebtOrder::Registry, c.surcharge);
        ASSERT_TRUE(rows);
        const print::Report report = TQRBRCLIST3(*rows, kTexts, c.surcharge, kFrame);
        EXPECT_EQ(report.title, "SİCİL BORÇ LİSTESİ");
        EXPECT_EQ(report.note, c.note);
        EXPECT_EQ(shownRow(report, 1), std::string("9102|--------TANIMSIZ SİCİL--------|||200,00|") +
                                           (c.surcharge ? "0,60|200,60" : "0,00|200,00"));
        // With surcharges the sum is 15,00 + 2,25 + 45,00 + 0,60 = 62,85, so the total is 1.029 +
        // 62,85 = 1.091,85.
        EXPECT_EQ(shownSums(report), c.sums);
        EXPECT_EQ(m("1.029,00"), list.debtTotal(filter, {}));
        expectPageNumbers(report, 1);
        const QStringList pages = pdfTexts(report, dir.filePath(QStringLiteral("list3.pdf")));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages.front().contains(QString::fromUtf8(c.note).remove(' ')));
        const QString xlsx = dir.filePath(QStringLiteral("list3.xlsx"));
        ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
        EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("Ali Veli")));
    }
}

}  // namespace
}  // namespace mrx::reports::debts
