// The accrual lists' printouts as page models, written to PDF and to a
// spreadsheet and read back.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "desk/desk_test_support.h"
#include "print/read_back.h"
#include "print/report_texts.h"
#include "print/report_painter.h"
#include "print/report_pages.h"
#include "print/report_xlsx.h"
#include "reports/accrual_fixture.h"
#include "reports/dispatch/accrual_reports.h"
#include "support/test_db.h"

namespace mrx::reports::dispatch {
namespace {

using desk::test::exec;
using print::testing::pdfTexts;
using print::testing::sheetHas;
using print::testing::shownHeader;
using print::testing::shownSums;
using print::testing::shownRow;

// The frame fixes the institution name, the user and the print time. Headers that show the print
// date therefore always read 13.12.2026.
const print::ReportFrame kFrame{QStringLiteral("Örnek Belediyesi"), {}, QStringLiteral("veznedar"),
                                QDateTime(QDate(2026, 12, 13), QTime(17, 0))};

class AccrualPrintouts : public testing::Test {
protected:
    void SetUp() override { test::insertAccrualDay(db.db()); }

    // The same main day as in the list tests: 13.12.2026 in working year 2026.
    static Selection day() {
        Selection s;
        s.date1 = QDate(2026, 12, 13);
        s.year = 2026;
        return s;
    }

    mrx::test::TempDatabase db;
};

TEST_F(AccrualPrintouts, DispatchListHeadsByReportType) {
    struct Case {
        const char* why;
        ReportType type;
        QDate date2;
        int first, last;
        const char* header;
        const char* panel;
    };
    // The daily header shows the date followed by " ... ", and its panel's second pair is empty,
    // hence the trailing "=". A date range shows "first / last". A voucher range whose last number
    // is 0 leaves the part after "/ " and the "Son Fiş No" value empty.
    const Case cases[] = {
        {"daily", ReportType::Daily, {}, 0, 0, "Bütçe Yılı=2026 Tahakkuk Dönemi=13.12.2026 ... ",
         "Günlük İrsaliye: Tahakkuk Tarihi=13.12.2026 ="},
        {"date range", ReportType::DateRange, QDate(2026, 12, 31), 0, 0,
         "Bütçe Yılı=2026 Tahakkuk Dönemi=13.12.2026 / 31.12.2026",
         "Tarih Arası İrsaliye: Başlangıç Tarihi=13.12.2026 Bitiş Tarihi=31.12.2026"},
        {"voucher range, open end", ReportType::VoucherRange, {}, 200, 0, "Bütçe Yılı=2026 Tahakkuk Dönemi=200 / ",
         "Fiş Arası İrsaliye: İlk Fiş No=200 Son Fiş No="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Selection s = day();
        s.type = c.type;
        s.date2 = c.date2;
        s.number1 = c.first;
        s.number2 = c.last;
        // The printout is built with no rows, because only its header is compared.
        EXPECT_EQ(shownHeader(TQRTHKLIST2(s, {}, kFrame)), c.header);
        QStringList panel;
        for (const CaptionPair& p : accrualPairs(s)) panel << p.caption + '=' + p.value;
        EXPECT_EQ((accrualKindText(c.type) + ": " + panel.join(' ')).toStdString(), c.panel);
    }
}

TEST_F(AccrualPrintouts, DispatchListRowsPagesPdfAndXlsx) {
    // Enough vouchers for several pages.
    for (int i = 0; i < 90; ++i) {
        exec(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO) VALUES ('1',9001," +
                          std::to_string(1000 + i) + ",'2026-12-13',11,'Su',1,'1',1)");
    }
    data::Transaction tr(db.db());
    const std::vector<AccrualRow> rows = accrualRows(tr, day(), AccrualOrder::Voucher);
    const print::Report report = TQRTHKLIST2(day(), rows, kFrame);
    EXPECT_EQ(report.title, "SU TAHAKKUK İRSALİYESİ");
    ASSERT_EQ(report.rows.size(), 94u);
    // In voucher order, 202 is the third row. Its columns are registry, subscriber, name, voucher,
    // date, description and total.
    EXPECT_EQ(shownRow(report, 2), "9002|13|GENEL-Harç|202|13.12.2026|-Harç|45,00");
    EXPECT_EQ(report.totalCaption, "TOPLAM");
    EXPECT_EQ(shownSums(report), "473,00");
    // Paging is computed from the report model itself. The last page must carry one page footer
    // whose text reads as page n of n.
    const print::ReportPages pages(report);
    ASSERT_GT(pages.pageCount(), 1);
    const int last = pages.pageCount() - 1;
    const auto footers = pages.bandsOn(last, print::BandKind::PageFooter);
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_TRUE(print::ReportPages::textsOf(*footers.front())
                    .contains(print::pageNumberText(pages.pageCount(), pages.pageCount())));

    QTemporaryDir dir;
    // `pdfTexts` returns one text per page, and the expected page texts are written without
    // spaces.
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("thk.pdf")));
    ASSERT_EQ(texts.size(), pages.pageCount());
    EXPECT_TRUE(texts.front().contains(QStringLiteral("SUTAHAKKUKİRSALİYESİ")));
    EXPECT_TRUE(texts.front().contains(QStringLiteral("TahakkukDönemi")));
    EXPECT_TRUE(texts.back().contains(QStringLiteral("473,00")));
    const QString xlsx = dir.filePath(QStringLiteral("thk.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("GENEL-Harç")));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("108")));
}

TEST_F(AccrualPrintouts, SummaryPrintout) {
    data::Transaction tr(db.db());
    // The summary printout is built from the same summary the screen reads for the day, so its
    // sums are the 375 / 8 / 383 of the list tests.
    const print::Report report = TQRTHKICM2(day(), readAccrualSummary(tr, day()), kFrame);
    EXPECT_EQ(report.title, "TAHAKKUK  İCMAL LİSTESİ");
    EXPECT_EQ(shownHeader(report), "Tahakkuk Tarihi=13.12.2026    Tahakkuk Yılı=2026");
    ASSERT_EQ(report.rows.size(), 4u);
    EXPECT_EQ(shownRow(report, 0), "01|Su Satis|130,00|8,00|138,00");
    // Account 41 has no HESKOD row, so its name column stays empty but its amounts are printed.
    EXPECT_EQ(shownRow(report, 3), "41||5,00|0,00|5,00");
    EXPECT_EQ(shownSums(report), "375,00|8,00|383,00");
    QTemporaryDir dir;
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("icmal.pdf")));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("TAHAKKUKİCMALLİSTESİ")));
    EXPECT_TRUE(texts.front().contains(QStringLiteral("383,00")));
    const QString xlsx = dir.filePath(QStringLiteral("icmal.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("Emlak Vergisi")));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("138")));
}

TEST_F(AccrualPrintouts, PerTaxpayerListAndItsSummary) {
    data::Transaction tr(db.db());
    const TaxpayerFilter filter{.year = 2026};
    // These are the captions the header shows for year, period, program type and revenue type.
    // They are given as text, separate from the filter itself.
    const TaxpayerFilterTexts texts{QStringLiteral("2026"), QStringLiteral("Tümü"), QStringLiteral("Tümü"),
                                    QStringLiteral("TÜMÜ")};
    const print::Report list = TQRTHKLIST1(taxpayerRows(tr, filter, TaxpayerOrder::Registry), texts, kFrame);
    EXPECT_EQ(list.title, "TAHAKKUK LİSTESİ");
    EXPECT_EQ(shownHeader(list), "Tahakkuk Yılı=2026 Tahakkuk Dönemi=Tümü Program Türü=Tümü Gelir Türü=TÜMÜ "
                                 "Tarihi    :=13.12.2026");
    ASSERT_EQ(list.rows.size(), 4u);
    // Columns are program type, registry, subscriber, name, father's name, identity number and
    // total. 118 is 9001/11's 2026 lines: 108 + 10.
    EXPECT_EQ(shownRow(list, 0), "Su|9001|11|Ali Veli|Hasan|11111111110|118,00");
    // A body by its institution name.
    EXPECT_EQ(shownRow(list, 3), "Genel Tahakkuk|9002|13|Deniz Ltd|||45,00");
    EXPECT_EQ(shownSums(list), "393,00");

    const print::Report summary = TQRTHKICMAL(accountTotals(tr, filter), texts, kFrame);
    EXPECT_EQ(summary.title, "TAHAKKUK İCMALİ");
    EXPECT_EQ(shownHeader(summary), "Tahakkuk Yılı=2026 Tahakkuk Dönemi=Tümü Program=Tümü");
    // Account 01 in 2026 has amount 100 + 30 + 10 = 140 and VAT 8, for a total of 148.
    EXPECT_EQ(shownRow(summary, 0), "01|Su Satis|140,00|8,00|148,00");
    EXPECT_EQ(shownSums(summary), "385,00|8,00|393,00");
    QTemporaryDir dir;
    // Both reports are written in turn to the same two file names, each write replacing the
    // previous one.
    const std::pair<const print::Report*, const char*> written[] = {{&list, "TAHAKKUKLİSTESİ"},
                                                                   {&summary, "TAHAKKUKİCMALİ"}};
    for (const auto& [report, title] : written) {
        SCOPED_TRACE(title);
        const QStringList pages = pdfTexts(*report, dir.filePath(QStringLiteral("liste.pdf")));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages.front().contains(QString::fromUtf8(title)));
        EXPECT_TRUE(pages.front().contains(QStringLiteral("393,00")));
        const QString xlsx = dir.filePath(QStringLiteral("liste.xlsx"));
        ASSERT_TRUE(print::writeReportXlsx(*report, xlsx));
        EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("393")));
    }
}

}  // namespace
}  // namespace mrx::reports::dispatch
