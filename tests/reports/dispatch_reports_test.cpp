/*
 * Checks the printed dispatch reports built from the day of collections that insertDispatchDay
 * writes, with no screen involved: the dispatch sheet, its summary, the number-range captions, the
 * period summary and the two statements. SetUp fills each test's own temporary database. Figures
 * are read through a data::Transaction and handed, with the shared frame kFrame, to a report
 * builder. The resulting print::Report is then checked field by field, or after it is split into
 * pages and written to PDF and XLSX.
 */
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
#include "reports/dispatch/dispatch_reports.h"
#include "reports/dispatch_fixture.h"
#include "support/test_db.h"

namespace mrx::reports::dispatch {
namespace {

using desk::test::exec;
using print::testing::pdfTexts;
using print::testing::sheetHas;
using print::testing::shownRow;

// Frame shared by every printout here: the institution, the user and the printing moment on the
// collection day.
const print::ReportFrame kFrame{QStringLiteral("Örnek Belediyesi"), {}, QStringLiteral("veznedar"),
                                QDateTime(QDate(2026, 12, 13), QTime(17, 0))};

// "label value" of every summary field.
std::vector<std::string> shownSummary(const print::Report& report) {
    std::vector<std::string> out;
    // Joins label and value with one space, so an empty value still leaves its trailing space, as
    // in "Bordro No: ".
    for (const print::ReportField& f : report.summary) out.push_back((f.label + ' ' + f.value).toStdString());
    return out;
}

class DispatchPrintouts : public testing::Test {
protected:
    void SetUp() override { test::insertDispatchDay(db.db()); }

    // A single day, 13.12.2026, in working year 2026: voucher 107 of the 12th falls outside it.
    static Selection day() {
        Selection s;
        s.date1 = QDate(2026, 12, 13);
        s.year = 2026;
        return s;
    }

    // Rows in receipt order, the total, the per-payment-type totals and the receipt range are all
    // read in one transaction, so the sheet's figures come from one view of the data.
    print::Report sheet(const Selection& s, const SheetFacts& facts) {
        data::Transaction tr(db.db());
        return TQRTHSLIST2(s, dispatchRows(tr, s, ListOrder::Receipt), dispatchTotal(tr, s), paymentTotals(tr, s),
                           receiptRange(tr, s), facts, kFrame);
    }

    mrx::test::TempDatabase db;
};

TEST_F(DispatchPrintouts, SheetRowsTotalsSentenceAndSignatures) {
    const print::Report report =
        sheet(day(), {QStringLiteral("VEZNE 1"), QStringLiteral("TÜMÜ"), QStringLiteral(" "), {}, {},
                      QStringLiteral("Hasan Tahsil")});
    EXPECT_EQ(report.title, "VEZNE TAHSİLAT İRSALİYESİ");
    ASSERT_EQ(report.header.size(), 3u);
    EXPECT_EQ((report.header[2].label + ' ' + report.header[2].value).toStdString(), "İrsaliye Tarihi 13.12.2026");
    // Seven rows for vouchers 100 to 106: 107 belongs to another day and 108 is not a desk
    // collection. In receipt order, row 1 is receipt 501 and row 6 is the cancelled 506, printed
    // as "GENEL" followed by its explanation.
    ASSERT_EQ(report.rows.size(), 7u);
    EXPECT_EQ(shownRow(report, 1), "Emlak|9002|12|Deniz Ltd|101|501|71|1|Posta Çeki|Tahs|13.12.2026|200,00");
    EXPECT_EQ(shownRow(report, 6), "Genel|9002|13|GENEL-Harç|106|506|76|1|Nakit|İpt|13.12.2026|15,00");
    EXPECT_EQ(shownSummary(report), (std::vector<std::string>{
                                        // Normal collections only: not the instalments, not the cancelled one.
                                        "TOPLAM 414,00",
                                        "Bordro No: ",
                                        "Banka No: ",
                                        "Teslimat No: ",
                                        "Nakit: 164,00",
                                        "Tahsildar: 30,00",
                                        "Posta Ç.: 200,00",
                                        // No line for "W"; the user "TÜMÜ" prints blank.
                                        "Kullanıcı:  ",
                                        // No collector typed: the officer signs; no chief typed: no block.
                                        "TAHSİLDAR Hasan Tahsil",
                                    }));
    // The range reaches A507 although 507 is not listed, because the receipt range counts voucher
    // 108. The total, 414 = 164 + 200 + 30 + 20, does not.
    EXPECT_EQ(report.note, "A500 NOLU MAKBUZDAN A507 NOLU MAKBUZA KADAR BORDRO TOPLAMI 414,00 TL. dir.");

    // With a collector and a chief typed, the collector signs in place of the officer, and the
    // chief's signature comes last.
    const print::Report signedSheet =
        sheet(day(), {QStringLiteral("VEZNE 1"), QStringLiteral("Nakit"), QStringLiteral("Veli"),
                      QStringLiteral("Ayşe Toplar"), QStringLiteral("Kemal Şef"), QStringLiteral("Hasan Tahsil")});
    const auto fields = shownSummary(signedSheet);
    EXPECT_EQ(fields[fields.size() - 2], "TAHSİLDAR Ayşe Toplar");
    EXPECT_EQ(fields.back(), "TAHSİLAT ŞEFİ Kemal Şef");
}

TEST_F(DispatchPrintouts, SheetPagesNumberedAndWrittenToPdfAndXlsx) {
    // Enough vouchers for several sheets.
    for (int i = 0; i < 120; ++i) {
        // Adds 120 normal cash vouchers of 1,00 each, receipts 1000 to 1119.
        exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,SERI,USRNO,TUTAR,MAKNO,"
                      "THSTUR,BELGENO,VEZ) VALUES ('1',9001," +
                          std::to_string(1000 + i) + ",'2026-12-13',11,'N',1,'A',1,1," + std::to_string(1000 + i) +
                          ",'N',0,'E')");
    }
    const print::Report report = sheet(day(), {QStringLiteral("1"), QStringLiteral("TÜMÜ"), QStringLiteral(" "), {},
                                               {}, QStringLiteral("Hasan Tahsil")});
    // 127 = the 7 day rows + 120, and 534 = 414 + 120.
    ASSERT_EQ(report.rows.size(), 127u);
    EXPECT_EQ(report.summary.front().value, "534,00");
    const print::ReportPages pages(report);
    ASSERT_GT(pages.pageCount(), 1);
    const int last = pages.pageCount() - 1;
    // The last page must still have exactly one page footer, numbered as page pageCount of
    // pageCount.
    const auto footers = pages.bandsOn(last, print::BandKind::PageFooter);
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_TRUE(print::ReportPages::textsOf(*footers.front())
                    .contains(print::pageNumberText(pages.pageCount(), pages.pageCount())));
    // The summary with the signatures comes on the last sheet.
    EXPECT_EQ(pages.bandsOn(last, print::BandKind::Summary).size(), 1u);

    QTemporaryDir dir;
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("irsaliye.pdf")));
    // pdfTexts gives one text per page.
    ASSERT_EQ(texts.size(), pages.pageCount());
    // The expected strings have no spaces, in the form the page texts are compared here.
    EXPECT_TRUE(texts.front().contains(QStringLiteral("VEZNETAHSİLATİRSALİYESİ")));
    EXPECT_TRUE(texts.back().contains(QStringLiteral("NOLUMAKBUZAKADARBORDROTOPLAMI534,00TL.dir.")));
    const QString xlsx = dir.filePath(QStringLiteral("irsaliye.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("GENEL-Harç")));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("200")));
}

TEST_F(DispatchPrintouts, SummaryPrintoutShowsThePaymentTypeAndTotals) {
    Selection s = day();
    // "N" keeps the cash vouchers only: 100, 104, 105 and 106.
    s.paymentType = "N";
    data::Transaction tr(db.db());
    const CollectionSummary summary = readSummary(tr, s);
    const print::Report report = TQRTHSICM2(
        s, summary, receiptRange(tr, s), {QStringLiteral("1"), QStringLiteral("Nakit"), QStringLiteral(" "), {}, {}, {}},
        kFrame);
    EXPECT_EQ(report.title, "VEZNE TAHSİLAT İCMAL LİSTESİ");
    EXPECT_EQ((report.header[1].label + ' ' + report.header[1].value).toStdString(), "Tahsil Türü: Nakit");
    EXPECT_EQ(report.header[2].label, "Günlük İrsaliye");
    ASSERT_EQ(report.rows.size(), 1u);
    // One row, for code 01: 100 from the 2025 line, 50 from 2026, VAT 8 + 4 = 12, surcharge 2,
    // total 164. There is no property-tax row, because 101 was paid by postal cheque.
    EXPECT_EQ(shownRow(report, 0), "01|Su Satis|100,00|50,00|12,00|2,00|164,00|600.01.01.01");
    // Instalments are 40 + 60 = 100. Refunds count only the 25 of the day, not the 5 already
    // booked with dispatch 5 nor the 7. Net is 164 + 100 − 25 = 239.
    EXPECT_EQ(shownSummary(report), (std::vector<std::string>{"Taksit Toplamı 100,00", "İade Olunan Tutar 25,00",
                                                              "Net Tutar 239,00", "Kullanıcı:  "}));
    QTemporaryDir dir;
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("icmal.pdf")));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("TahsilTürü:Nakit")));
    EXPECT_TRUE(texts.front().contains(QStringLiteral("NetTutar239,00")));
}

// The printed "TOPLAM" is the screen's: the instalment collections (40 of
// water, 60 of property tax) are in it beside the rows' 164 and 200 (and 30,
// 20 of the collector and internet payments), while the columns of the rows
// alone would give 414.
TEST_F(DispatchPrintouts, SummaryPrintoutTotalIsTheScreensWithInstalments) {
    const Selection s = day();
    data::Transaction tr(db.db());
    const CollectionSummary summary = readSummary(tr, s);
    const SummaryTotals& t = summary.totals;
    // With no payment type chosen, STTHSTOP is 514 = 414 + 100 of instalments.
    ASSERT_EQ(t.STTAK, Money::fromLira(100));
    ASSERT_EQ(t.STTHSTOP, Money::fromLira(514));
    const print::Report report = TQRTHSICM2(s, summary, receiptRange(tr, s), {}, kFrame);
    // Built from the summary's own totals with no separators, to match the page text: 100 of 2025,
    // 300 = 50 + 200 + 30 + 20 of 2026, VAT 12, surcharge 2, and 514.
    const QString line = QStringLiteral("TOPLAM") + formatMoney(t.STGECTOP) + formatMoney(t.STYILTOP) +
                         formatMoney(t.STKDV) + formatMoney(t.STGEC) + formatMoney(t.STTHSTOP);
    EXPECT_EQ(line, QStringLiteral("TOPLAM100,00300,0012,002,00514,00"));

    const print::ReportPages pages(report);
    const auto totals = pages.bandsOn(pages.pageCount() - 1, print::BandKind::Summary);
    ASSERT_EQ(totals.size(), 1u);
    // The summary band on the last page carries the TOPLAM figure.
    EXPECT_TRUE(print::ReportPages::textsOf(*totals.front()).contains(formatMoney(t.STTHSTOP)));
    QTemporaryDir dir;
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("icmal.pdf")));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(line)) << texts.front().toStdString();
    const QString xlsx = dir.filePath(QStringLiteral("icmal.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    EXPECT_TRUE(sheetHas(xlsx, QStringLiteral("514")));
}

TEST_F(DispatchPrintouts, NumberRangeCaptions) {
    struct Case {
        ReportType type;
        int first, last;
        const char* sheet;
        const char* summary;
    };
    // A last number of 0 prints as a blank. For a document range the sheet's captions say "Fiş"
    // while the summary's say "Belge".
    const Case cases[] = {
        {ReportType::ReceiptRange, 10, 0, "İlk Makbuz No=10 Son Makbuz No=", "İlk Makbuz No=10 Son Makbuz No="},
        {ReportType::DocumentRange, 3, 9, "İlk Fiş No=3 Son Fiş No=9", "İlk Belge No=3 Son Belge No=9"},
    };
    for (const Case& c : cases) {
        Selection s = day();
        s.type = c.type;
        s.number1 = c.first;
        s.number2 = c.last;
        auto shown = [](const std::vector<CaptionPair>& pairs) {
            QStringList out;
            for (const CaptionPair& p : pairs) out << p.caption + '=' + p.value;
            return out.join(' ').toStdString();
        };
        EXPECT_EQ(shown(sheetPairs(s)), c.sheet);
        EXPECT_EQ(shown(summaryPairs(s)), c.summary);
    }
}

TEST_F(DispatchPrintouts, PeriodSummaryAndStatements) {
    // Adds an unpaid line (THSFISNO 0) of 50 + VAT 9, the only open debt the period summary lists:
    // 59,00.
    exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                  " VALUES (9001,30,'1',11,'2025','01',50,9,0,0)");
    data::Transaction fresh(db.db());
    const print::Report period = TQRDONICM(readPeriodSummary(fresh), kFrame);
    EXPECT_EQ(period.title, "BORÇ  DÖNEM İCMALİ");
    ASSERT_EQ(period.rows.size(), 1u);
    EXPECT_EQ(shownRow(period, 0), "9001|Ali Veli|Su|2025|59,00");
    EXPECT_EQ(period.header.front().value, "13.12.2026");

    // Water collections of record 9001, in date order, so voucher 107 of the 12th is the first
    // row. Column 5 sums to 264 = 164 + 30 + 20 + 40 + 10, without the 999 of voucher 108.
    const auto records = recordCollections(fresh, 9001, {QStringLiteral("1"), std::nullopt});
    const print::Report statement = TQRTHSDOK(records, {QStringLiteral("9001"), QStringLiteral("Ali Veli"), {}},
                                              kFrame);
    EXPECT_EQ(statement.title, "TAHSİLAT LİSTESİ");
    EXPECT_EQ(statement.header.front().label, "Tek Sicil No.................:");
    EXPECT_EQ(shownRow(statement, 0), "12.12.2026|107|499|Su||10,00");
    EXPECT_EQ(print::formatValue(print::columnSums(statement.columns, statement.rows, 0, statement.rows.size())[5]),
              "264,00");
    // The subscriber statement for record 9001 and subscriber 11. Only its header, its 8 columns
    // and its total caption are checked here.
    SubscriberStatementFilter filter;
    filter.teksicno = 9001;
    filter.subscriber = 11;
    const print::Report subscriber = TQRTHSDOK1(subscriberCollections(fresh, filter),
                                                {QStringLiteral("11 / 9001"), QStringLiteral("Ali Veli"), {}}, kFrame);
    EXPECT_EQ(subscriber.header.front().label, "Abone / Sicil No............:");
    EXPECT_EQ(subscriber.header.front().value, "11 / 9001");
    EXPECT_EQ(subscriber.columns.size(), 8u);
    EXPECT_EQ(subscriber.totalCaption, "Genel Toplam");
}

}  // namespace
}  // namespace mrx::reports::dispatch
