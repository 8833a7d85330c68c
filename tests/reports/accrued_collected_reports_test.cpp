// The printouts of the accrued-against-collected list, its summary and the
// parcel debts as page models, written to PDF and to a spreadsheet and read
// back.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "desk/desk_test_support.h"
#include "print/read_back.h"
#include "print/report_pages.h"
#include "print/report_texts.h"
#include "print/report_xlsx.h"
#include "reports/accrued_collected_fixture.h"
#include "reports/debts/accrued_collected_reports.h"
#include "session/accounts.h"
#include "support/test_db.h"

namespace mrx::reports::debts {
namespace {

using desk::test::exec;
using print::testing::pdfTexts;
using print::testing::sheetHas;
using print::testing::shownHeader;
using print::testing::shownSums;
using print::testing::shownRow;

// The frame every printout here shares: the institution the title block repeats, an empty second
// field, the user and a fixed print time of 13.12.2026 17:00, so nothing printed depends on the
// clock.
const print::ReportFrame kFrame{QStringLiteral("Örnek Belediyesi"), {}, QStringLiteral("veznedar"),
                                QDateTime(QDate(2026, 12, 13), QTime(17, 0))};
// Both choice texts are "TÜMÜ", which the list header then shows as "Program Türü=TÜMÜ Gelir
// Türü=TÜMÜ".
const AccruedCollectedTexts kTexts{QStringLiteral("TÜMÜ"), QStringLiteral("TÜMÜ")};

// The page-number footer of the last page names the page count.
void expectPageNumbers(const print::Report& report, int atLeast) {
    const print::ReportPages pages(report);
    ASSERT_GE(pages.pageCount(), atLeast);
    // Only the last page is checked: it must carry exactly one page-footer band, and that band
    // must hold the text pageNumberText builds when the page count is given as both the page and
    // the count.
    const auto footers = pages.bandsOn(pages.pageCount() - 1, print::BandKind::PageFooter);
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_TRUE(print::ReportPages::textsOf(*footers.front())
                    .contains(print::pageNumberText(pages.pageCount(), pages.pageCount())));
}

class AccruedCollectedPrintouts : public testing::Test {
protected:
    // Each test gets a new fixture object and so a new temporary database holding only the fixture
    // rows, so the 90 records added by one test never reach another.
    void SetUp() override { test::insertAccruedCollected(db.db()); }
    mrx::test::TempDatabase db;
};

TEST_F(AccruedCollectedPrintouts, ListRowsTotalsPagesPdfAndXlsx) {
    // Enough records for several pages, each accrued 1 and nothing collected.
    for (int i = 0; i < 90; ++i) {
        const std::string n = std::to_string(9300 + i);
        // Each extra record 9300 to 9389 has no SICIL row, one line of 1 on account 30 of type 3
        // due 30.06.2026 and no collection, so the list grows by 90 rows and the accrual total by
        // 90.
        exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,THSFISNO,GEC) "
                      "VALUES (" + n + ",1,1" + n + ",'3',1,'2026-06-30','30',1,0,0,0)");
    }
    data::Transaction tr(db.db());
    AccruedCollectedFilter filter;
    // Only collections from 01.03.2026 on count; all three of the fixture's (02.05, 01.12 and
    // 05.03.2026) fall inside, so 9101 collected 50 + 200 = 250.
    filter.collection1 = QDate(2026, 3, 1);
    filter.MEVADE = QDate(2026, 12, 31);
    const auto rows = accruedCollectedRows(tr, filter, AccruedCollectedOrder::Registry);
    ASSERT_TRUE(rows.has_value());
    const print::Report report = TQRBRCLIST2(*rows, filter, kTexts, kFrame);
    EXPECT_EQ(report.title, "TAHAKKUK TAHSİLAT LİSTESİ");
    EXPECT_EQ(report.institution, "Örnek Belediyesi");
    EXPECT_EQ(shownHeader(report), "Program Türü=TÜMÜ Gelir Türü=TÜMÜ Tahakkuk Tarihi= -  "
                                   "Tahsilat Tarihi=01.03.2026 -  Vade Tarihi=31.12.2026");
    // The 3 fixture records plus the 90 added ones, in registry order, so 9101 and 9102 lead.
    ASSERT_EQ(report.rows.size(), 93u);
    EXPECT_EQ(shownRow(report, 0), "9101|Ali Veli|558,00|250,00|3,00|308,00");
    EXPECT_EQ(shownRow(report, 1), "9102|Deniz Ltd|130,00|40,00|1,50|90,00");
    // The printed totals are the rows' and the "x" totals.
    const AccruedCollectedTotals totals = totalsOf(*rows);
    // 798 = 558 + 130 + 20 + 90 and 508 = 798 − 290; the helper's totals must match the printed
    // sums.
    EXPECT_EQ(shownSums(report), "798,00|290,00|4,50|508,00");
    EXPECT_EQ(formatMoney(totals.STTAHAK) + '|' + formatMoney(totals.STTAHSIL) + '|' + formatMoney(totals.STGEC) +
                  '|' + formatMoney(totals.STKALAN()),
              "798,00|290,00|4,50|508,00");
    // 93 rows need at least two pages.
    expectPageNumbers(report, 2);

    QTemporaryDir dir;
    // The PDF's page texts are matched without spaces, as the expected strings show: title and
    // institution on the first page, the grand total on the last.
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("liste.pdf")));
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("TAHAKKUKTAHSİLATLİSTESİ")));
    EXPECT_TRUE(texts.front().contains(QStringLiteral("ÖrnekBelediyesi")));
    EXPECT_TRUE(texts.back().contains(QStringLiteral("798,00")));
    const QString xlsx = dir.filePath(QStringLiteral("liste.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("Deniz Ltd")));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("558")));
}

TEST_F(AccruedCollectedPrintouts, SummaryByAccountWithinType) {
    data::Transaction tr(db.db());
    // An empty filter counts every line of every record, grouped per type and account, so account
    // 01 of type 1 and account 01 of type 6 stay on separate rows.
    const auto rows = accruedCollectedAccounts(tr, {});
    ASSERT_TRUE(rows.has_value());
    const print::Report report = TQRBORCICM2(*rows, {}, kTexts, kFrame);
    EXPECT_EQ(report.title, "TAHAKKUK TAHSİLAT İCMALİ");
    // One row per account that has lines: 1/01, 2/22, 2/23, 6/01 and 6/40.
    ASSERT_EQ(report.rows.size(), 5u);
    EXPECT_EQ(shownRow(report, 0), "Su|01|Su Satis|178,00|50,00|3,00|128,00");
    EXPECT_EQ(shownRow(report, 3), "Gtt|01|Genel Su|10,00|0,00|0,00|10,00");
    // 708 = 178 + 400 + 80 + 10 + 40; with no collection window all 290 collected counts, leaving
    // 418.
    EXPECT_EQ(shownSums(report), "708,00|290,00|4,50|418,00");
    expectPageNumbers(report, 1);
    QTemporaryDir dir;
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("icmal.pdf")));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("TAHAKKUKTAHSİLATİCMALİ")));
    EXPECT_TRUE(texts.front().contains(QStringLiteral("418,00")));
    const QString xlsx = dir.filePath(QStringLiteral("icmal.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("Genel Su")));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("708")));
}

TEST_F(AccruedCollectedPrintouts, ParcelDebtsUnderTheInstitution) {
    data::Transaction tr(db.db());
    // No record number and the parcel prefix "10", which matches "101" and "1015" but not
    // subscriber 22's other parcel "205".
    const ParcelFilter filter{0, QStringLiteral("10")};
    const ParcelDebts debts = readParcelDebts(tr, filter, session::loadSurchargeRules(tr, SurchargeSettings{}),
                                              DateTime::of(QDate(2026, 12, 13), QTime(17, 0)));
    const print::Report report = TQRPARSBORC(debts, filter, kFrame);
    EXPECT_EQ(report.title, "PARSEL BORÇ DÖKÜMÜ");
    EXPECT_EQ(report.institution, "Örnek Belediyesi");
    EXPECT_EQ(shownHeader(report), "Sicil No= Parsel No=10");
    ASSERT_EQ(report.rows.size(), 2u);
    EXPECT_EQ(shownRow(report, 0), "101|22|Ali Veli|2026/1|||Emlak Vergisi|200,00|0,00|0,00");
    EXPECT_EQ(shownRow(report, 1), "1015|23|Deniz Ltd|2026/2|25.12.2026||Arsa Vergisi|80,00|0,00|0,00");
    // 280 = 200 + 80; nothing collected and no surcharge shown.
    EXPECT_EQ(shownSums(report), "280,00|0,00|0,00");
    QTemporaryDir dir;
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("parsel.pdf")));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("ÖrnekBelediyesi")));
    EXPECT_TRUE(texts.front().contains(QStringLiteral("PARSELBORÇDÖKÜMÜ")));
    const QString xlsx = dir.filePath(QStringLiteral("parsel.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("1015")));
}

}  // namespace
}  // namespace mrx::reports::debts
