// The voucher TQRYAPLST and the payment table TQRYAPTBL as page models, as
// PDF read back and as spreadsheets.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "print/report_pages.h"
#include "print/report_texts.h"
#include "print/report_xlsx.h"
#include "restructuring/plan/payment_table.h"
#include "restructuring/reports/restructuring_reports.h"
#include "support/test_db.h"

namespace mrx::restructuring {
namespace {

using print::BandKind;
using print::ReportPages;
using print::testing::shownRow;

// Page frame passed to both report builders in every test; its time is fixed, so the pages and
// files do not depend on the clock.
const print::ReportFrame kFrame{QStringLiteral("Akpınar Belediyesi"), {}, QStringLiteral("ayse"),
                                QDateTime(QDate(2026, 12, 13), QTime(11, 0))};

// Parses a comma-decimal amount and dereferences the result, so only texts that parse may be
// passed in.
Money tl(const char* text) { return *parseMoney(QString::fromUtf8(text)); }

// A line row of 200.00 with its surcharge and uplift, and a whole accrual.
std::vector<PlanRow> someRows() {
    // The line row: TUTAR 200.00 plus GEC 12.50 gives 212.50, and YTUTAR 228.00 is 28.00 above
    // TUTAR, which is the uplift the voucher prints for it.
    PlanRow line;
    line.TARIH = QDate(2012, 1, 2);
    line.ACIK = QStringLiteral("2012/1 Genel Tahakkuk Geliri");
    line.THSDUR = QStringLiteral("A");
    line.TUTAR = tl("200");
    line.GEC = tl("12,50");
    line.YTUTAR = tl("228");
    // The whole accrual carries KDV, so the debt the voucher shows for it is TUTAR + KDV = 118.00;
    // adding 3.20 gives 121.20, and YTUTAR 125.08 is 7.08 above the 118.00.
    PlanRow whole;
    whole.TARIH = QDate(2013, 11, 4);
    whole.ACIK = QStringLiteral("Çevre Düzenleme");
    whole.THSDUR = QStringLiteral("T");
    whole.TUTAR = tl("100");
    whole.KDV = tl("18");
    whole.GEC = tl("3,20");
    whole.YTUTAR = tl("125,08");
    return {line, whole};
}

// Facts shared by the voucher and the payment table, so both reports are built from the same
// taxpayer data.
const VoucherFacts kFacts{10, QStringLiteral("Ali Veli"), QStringLiteral("Cumhuriyet Mah. Atatürk Cad."),
                          QDate(2026, 12, 13), QStringLiteral("Hüseyin Güneş")};

// Looks a summary field up by its exact label, dots and spaces included, because labels are
// matched as whole strings.
QString summaryValue(const print::Report& report, const char* label) {
    for (const print::ReportField& f : report.summary) {
        if (f.label == QString::fromUtf8(label)) return f.value;
    }
    // A missing label is recorded as a failure, and the empty result then also fails the caller's
    // comparison, so each check names what went wrong.
    ADD_FAILURE() << "no " << label;
    return {};
}

TEST(RestructuringReports, VoucherRowsTotalsAndInstalmentBlock) {
    struct Case {
        int choice;
        const char* multiplier;
        const char* increase;
        const char* total;
        const char* instalment;
    };
    // ΣYTUTAR 353.08: at once the block stays empty; 12 instalments of
    // 1.10 × 353.08 = 388.388 → 388.39, each 32.3658 cut down to 32.36.
    const Case cases[] = {{0, "", "", "", ""}, {3, "1,10", "35,31", "388,39", "32,36"}};
    // Each case builds the report from fresh rows. Choice is an index into instalmentChoices(): 0
    // is the at-once choice, whose block fields are all empty, and 3 is the twelve-instalment
    // choice at 1.10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        const print::Report r = TQRYAPLST(kFacts, someRows(), instalmentChoices()[static_cast<std::size_t>(c.choice)], kFrame);
        EXPECT_EQ(r.title, QStringLiteral("6552 BORÇ YAPILANDIRMA LİSTESİ"));
        ASSERT_EQ(r.rows.size(), 2u);
        // Columns as shown: date, text, TUTAR+KDV, GEC, their sum, the uplift YTUTAR −
        // (TUTAR+KDV), and YTUTAR, all with comma decimals.
        EXPECT_EQ(shownRow(r, 0), "02.01.2012|2012/1 Genel Tahakkuk Geliri|200,00|12,50|212,50|28,00|228,00");
        EXPECT_EQ(shownRow(r, 1), "04.11.2013|Çevre Düzenleme|118,00|3,20|121,20|7,08|125,08");
        EXPECT_EQ(summaryValue(r, "Taksit Sayısı .....:"), instalmentChoices()[static_cast<std::size_t>(c.choice)].text);
        EXPECT_EQ(summaryValue(r, "Taksit Katsayısı:"), QString::fromUtf8(c.multiplier));
        EXPECT_EQ(summaryValue(r, "Artış Tutarı........:"), QString::fromUtf8(c.increase));
        EXPECT_EQ(summaryValue(r, "Toplam Borç :"), QString::fromUtf8(c.total));
        EXPECT_EQ(summaryValue(r, "Taksit Tutarı :"), QString::fromUtf8(c.instalment));

        // Paging the two-row report must keep both rows, in order, on the single first page.
        const ReportPages pages(r);
        ASSERT_EQ(pages.pageCount(), 1);
        EXPECT_EQ(pages.rowsOn(0), (std::vector<int>{0, 1}));
        // "Genel Toplam" with the five totals under their columns.
        bool totals = false;
        // Only the summary band that carries "Genel Toplam" is checked; other summary bands on the
        // page are skipped.
        for (const print::Band* band : pages.bandsOn(0, BandKind::Summary)) {
            const QStringList texts = ReportPages::textsOf(*band);
            if (!texts.contains(QStringLiteral("Genel Toplam"))) continue;
            totals = true;
            // Column sums of the two rows: 200 + 118 = 318.00, 12.50 + 3.20 = 15.70, 212.50 +
            // 121.20 = 333.70, 28 + 7.08 = 35.08, and 228 + 125.08 = 353.08.
            for (const char* sum : {"318,00", "15,70", "333,70", "35,08", "353,08"}) {
                EXPECT_TRUE(texts.contains(QString::fromUtf8(sum))) << sum << " in " << texts.join('|').toStdString();
            }
        }
        // Fails when no summary band held "Genel Toplam", a case the loop alone would let pass.
        EXPECT_TRUE(totals);
    }
}

TEST(RestructuringReports, PaymentTableOfSixFromFebruary2015) {
    // Choice 1 spreads 1000.00 over six instalments due every two months from 02.02.2015, as the
    // expected dates below show.
    const std::vector<TableRow> rows = paymentTable(instalmentChoices()[1], tl("1000"), QDate(2015, 2, 2));
    const print::Report r = TQRYAPTBL(kFacts, 10, rows, tl("1050"), kFrame);
    EXPECT_EQ(r.title, QStringLiteral("6552 S.K. ÖDEME TABLOSU"));
    ASSERT_EQ(r.rows.size(), 6u);
    const char* dates[] = {"02.02.2015", "02.04.2015", "02.06.2015", "02.08.2015", "02.10.2015", "02.12.2015"};
    for (std::size_t i = 0; i < 6; ++i) {
        // Each row shows its 1-based number, its due date and its amount; 6 × 175.00 = 1050.00,
        // which is the total handed to the report.
        EXPECT_EQ(shownRow(r, i), std::to_string(i + 1) + "|" + dates[i] + "|175,00");
    }
    // A total above a thousand is shown with a dot as the thousands separator.
    EXPECT_EQ(summaryValue(r, "TOPLAM"), QStringLiteral("1.050,00"));
    EXPECT_EQ(r.note, QStringLiteral("MRX Vezne ile hazırlanmıştır."));
}

TEST(RestructuringReports, PdfAndSpreadsheetCarryRowsTotalsAndCreditLine) {
    // The directory sits under the test temp root and is removed with the QTemporaryDir at the end
    // of the test.
    QTemporaryDir dir(test::testTempRoot() + "/yap-XXXXXX");
    const print::Report voucher = TQRYAPLST(kFacts, someRows(), instalmentChoices()[3], kFrame);
    const print::Report table =
        TQRYAPTBL(kFacts, 10, paymentTable(instalmentChoices()[1], tl("1000"), QDate(2015, 2, 2)), tl("1050"), kFrame);
    struct Case {
        const print::Report* report;
        const char* file;
        std::vector<const char*> texts;
    };
    // The expected PDF texts are written without spaces, because the text read back from the PDF
    // is compared that way here. Each report is checked for its title, a figure and the footer
    // note.
    const Case cases[] = {
        {&voucher, "fis", {"6552BORÇYAPILANDIRMALİSTESİ", "GenelToplam", "353,08", "388,39", "MRXVezneilehazırlanmıştır."}},
        {&table, "tablo", {"6552S.K.ÖDEMETABLOSU", "02.12.2015", "1.050,00", "MRXVezneilehazırlanmıştır."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList pages = print::testing::pdfTexts(*c.report, dir.filePath(QString::fromLatin1(c.file) + ".pdf"));
        ASSERT_FALSE(pages.isEmpty());
        // The pages are joined first, so a text is found whichever page it lands on.
        for (const char* text : c.texts) EXPECT_TRUE(pages.join(QString()).contains(QString::fromUtf8(text))) << text;
        const QString xlsx = dir.filePath(QString::fromLatin1(c.file) + ".xlsx");
        // The write must succeed before the sheet is searched; each sheet must carry the footer
        // note and the report's own title.
        ASSERT_TRUE(print::writeReportXlsx(*c.report, xlsx));
        EXPECT_TRUE(print::testing::sheetHas(xlsx, QStringLiteral("MRX Vezne ile hazırlanmıştır.")));
        EXPECT_TRUE(print::testing::sheetHas(xlsx, c.report->title));
    }
}

}  // namespace
}  // namespace mrx::restructuring
