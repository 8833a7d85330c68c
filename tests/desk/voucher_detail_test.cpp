// The voucher detail read from a real database and its receipt printed
// again: as the page model with every item at its place, and as PDF.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "desk/voucher_detail/voucher_detail.h"
#include "desk/voucher_fixture.h"
#include "print/read_back.h"
#include "print/report_painter.h"
#include "print/report_pages.h"
#include "print/report_checks.h"
#include "support/qt_print.h"

namespace mrx::desk {
namespace {

using namespace test;

// Each test reads from a database that holds the desk and the fixture's rows; kRecord and kVoucher
// pick the voucher read.
class VoucherDetailTest : public mrx::test::SessionTest {
protected:
    void SetUp() override {
        mrx::test::addDesk(db.db());
        insertVoucherRows(db.db());
        mrx::test::SessionTest::SetUp();
    }
    // Reads one voucher of one record in its own read-only transaction, which ends when the method
    // returns.
    VoucherDetail read(int teksicno, int thsfisno) {
        data::Transaction tr(db.db(), {.readOnly = true});
        return readVoucherDetail(tr, teksicno, thsfisno);
    }
    // The page frame used by every receipt here: the institution name, the user and a fixed print
    // time, so the header text is the same on each run.
    static print::ReportFrame frame() {
        return {"Deneme Belediyesi", {}, "Işıl Çelik", QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    }
};

TEST_F(VoucherDetailTest, HeaderVoucherAndLinesByYearAndPeriodWithParcelAndBlock) {
    // The fixture stores the lines in HARNO order 2026/1, 2025/2, 2025/1; the expected order below
    // is by year, then by period.
    const VoucherDetail d = read(kRecord, kVoucher);
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.header.TEKSICNO, kRecord);
    EXPECT_EQ(d.header.ADSOY, "Ayşe Yılmaz");
    EXPECT_EQ(d.header.BABA, "Ali");
    EXPECT_EQ(d.header.TCKNO, "11111111110");
    // The address joins the five ADRES fields in order, with "Kapı No:" before EKAPI and "Daire
    // No:" before EDAIRE.
    EXPECT_EQ(d.header.ADRES, "Cumhuriyet Mah. Atatürk Cad. Gül Apt. Kapı No:12 Daire No:3");
    EXPECT_EQ(d.voucher.THSFISNO, kVoucher);
    EXPECT_EQ(d.voucher.TARIH, QDate(2026, 3, 10));
    EXPECT_EQ(d.voucher.MAKNO, 39);
    EXPECT_EQ(d.voucher.ODTUR, "K");
    EXPECT_EQ(d.voucher.DUZ, "Veznedar");
    EXPECT_EQ(d.voucher.VEZNO, 1);
    // Voucher 500 has two TAHSIL rows, one per TUR, and the detail lists all three THKTHS lines
    // beneath them.
    ASSERT_EQ(d.lines.size(), 3u);
    const struct {
        const char* DONAD;
        const char* ACK;
        const char* TOPLAM;
    } expected[] = {{"2025/1", "Emlak Vergisi", "25,50"},  // its declaration names no parcel or block
                    {"2025/2", "Emlak Vergisi Par:14 Ada:205", "40,00"},
                    {"2026/1", "Cevre Temizlik", "120,00"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.lines[i].DONAD, expected[i].DONAD);
        EXPECT_EQ(d.lines[i].ACK, expected[i].ACK);
        // A line's TOPLAM() is TUTAR + KDV + GEC: 25 + 0 + 0,50 = 25,50 for 2025/1, and 100 + 18 +
        // 2 = 120,00 for 2026/1.
        EXPECT_EQ(formatMoney(d.lines[i].TOPLAM()), expected[i].TOPLAM);
    }
    // The totals add the lines column by column: TUTAR 25 + 40 + 100 = 165, GEC 0,50 + 0 + 2 =
    // 2,50, and TOPLAM 165 + 18 + 2,50 = 185,50.
    const DetailTotals t = d.totals();
    EXPECT_EQ(formatMoney(t.TUTAR), "165,00");
    EXPECT_EQ(formatMoney(t.KDV), "18,00");
    EXPECT_EQ(formatMoney(t.GEC), "2,50");
    EXPECT_EQ(formatMoney(t.TOPLAM), "185,50");
    // Reading must leave the ledger rules and the collection control satisfied.
    expectLedgerKept(db.db());
}

TEST_F(VoucherDetailTest, ACompanyShowsItsNameAndAMissingVoucherNothing) {
    const VoucherDetail company = read(kCompany, kCompanyVoucher);
    // Record 8002 has TUR 'T', so the header shows its KURUM rather than its ADI and SOYADI
    // ('Yok').
    EXPECT_EQ(company.header.ADSOY, "Deniz Ltd.");
    EXPECT_EQ(company.lines.size(), 1u);
    // The voucher belongs to another record: nothing of it shows.
    const VoucherDetail elsewhere = read(kRecord, kCompanyVoucher);
    EXPECT_FALSE(elsewhere.found);
    EXPECT_TRUE(elsewhere.lines.empty());
    // The header still comes from record 8001, even though the voucher is not found.
    EXPECT_EQ(elsewhere.header.ADSOY, "Ayşe Yılmaz");
}

TEST(VoucherDetailNames, PaymentAndRevenueTypes) {
    const std::pair<const char*, const char*> payments[] = {
        {"N", "Nakit"}, {"B", "Banka"}, {"M", "Mahsup"}, {"K", "Kart"}, {"T", "Tahsildar"},
        {"D", "Diğer"}, {"P", "Posta"}, {"W", "Internet"}, {"X", "X"}};
    // Each code is checked against its name; "X" comes back as itself.
    for (const auto& [code, name] : payments) EXPECT_EQ(detailPaymentName(code), QString::fromUtf8(name)) << code;
    const std::pair<const char*, const char*> revenues[] = {{"1", "Su"},  {"2", "Eml"}, {"3", "Kira"}, {"4", "İlan"},
                                                            {"5", "Çtv"}, {"6", "Gtt"}, {"7", "S.S"}};
    for (const auto& [code, name] : revenues) EXPECT_EQ(detailRevenueName(code), QString::fromUtf8(name)) << code;
}

// Returns the first text of the band equal to `text`, or nullptr. The pointer points into
// band.texts, so it is valid only while the band lives.
const print::BandText* textOf(const print::Band& band, const QString& text) {
    for (const print::BandText& t : band.texts)
        if (t.text == text) return &t;
    return nullptr;
}

TEST_F(VoucherDetailTest, TheReceiptHasItsItemsAtTheirPlacesALinePerPaidLineAndTheFourTotals) {
    // TQRMAKBUZ builds the receipt from the detail and the frame, and ReportPages lays it out on
    // pages; one page must be enough for three lines.
    const print::Report report = TQRMAKBUZ(read(kRecord, kVoucher), frame());
    const print::ReportPages pages(report);
    ASSERT_EQ(pages.pageCount(), 1);
    const auto headers = pages.bandsOn(0, print::BandKind::PageHeader);
    ASSERT_EQ(headers.size(), 1u);
    // Millimetres of the sheet from its corner, in tenths: the 10 mm margin plus the place.
    const struct {
        const char* text;
        int left, top, width;
    } items[] = {{"TAHSİLAT MAKBUZU", 540, 73, 1020},
                 {"Ortak Sicil No............:", 108, 157, 397},
                 {"8001", 518, 157, 566},
                 {"Ayşe Yılmaz", 518, 205, 599},
                 {"Tarihi:", 1489, 170, 217},
                 {"10.03.2026", 1712, 170, 256},
                 {"Makbuz No:", 1489, 218, 217},
                 {"39", 1712, 218, 256},
                 {"Deneme Belediyesi", 100, 13, 1900},
                 {"Mük.No", 158, 318, 119},
                 {"Toplam", 1754, 318, 174}};
    // Each item is matched by its exact text, then by box left, top and width. For example,
    // "Deneme Belediyesi" starts at 100, the margin alone, and spans 190 mm.
    for (const auto& i : items) {
        SCOPED_TRACE(i.text);
        const print::BandText* t = textOf(*headers[0], QString::fromUtf8(i.text));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->box.left(), i.left);
        EXPECT_EQ(t->box.top(), i.top);
        EXPECT_EQ(t->box.width(), i.width);
    }
    // The dotted captions are read whole, in a smaller face where they must.
    const print::BandText* address = textOf(*headers[0], "Adresi..........................:");
    ASSERT_NE(address, nullptr);
    // The address caption needs a face below 8 points to show whole in its box.
    EXPECT_LT(address->pointSize, 8);
    const auto lines = pages.bandsOn(0, print::BandKind::Detail);
    ASSERT_EQ(lines.size(), 3u);
    // The second paid line is 2025/2: MUKNO 56 with a leading space, the period, "Eml" for revenue
    // type 2, the description with parcel and block, then TUTAR, KDV, GEC and the line total.
    EXPECT_EQ(print::ReportPages::textsOf(*lines[1]),
              (QStringList{" 56", "2025/2", "0", "Eml", "Emlak Vergisi Par:14 Ada:205", "40,00", "0,00", "0,00",
                           "40,00"}));
    EXPECT_EQ(lines[0]->top, 100 + 398);  // under the two lines of column titles
    // Paid lines follow each other every 4 mm.
    EXPECT_EQ(lines[1]->top - lines[0]->top, 40);
    const auto footers = pages.bandsOn(0, print::BandKind::Summary);
    ASSERT_EQ(footers.size(), 1u);
    // The summary band carries the totals worked out in the first test: TUTAR, KDV, GEC and
    // TOPLAM.
    EXPECT_EQ(print::ReportPages::textsOf(*footers[0]),
              (QStringList{"Genel Toplam", "165,00", "18,00", "2,50", "185,50"}));
    const print::BandText* total = textOf(*footers[0], "185,50");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->box.left(), 1754);
    EXPECT_EQ(total->align, print::Align::Right);
    EXPECT_TRUE(total->bold);

    // The same report is written as PDF and read back, so the text is checked outside the page
    // model as well.
    QTemporaryDir out;
    const QString path = out.filePath("makbuz.pdf");
    ASSERT_TRUE(print::writeReportPdf(report, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList sheets = print::testing::pdfPageTexts(f.readAll());
    ASSERT_EQ(sheets.size(), 1);
    // Whitespace is stripped because the extracted PDF text may space words differently; the
    // expected strings are written without spaces.
    const QString text = QString(sheets[0]).remove(QRegularExpression("\\s"));
    for (const char* expected : {"TAHSİLATMAKBUZU", "DenemeBelediyesi", "AyşeYılmaz", "EmlakVergisiPar:14Ada:205",
                                 "GenelToplam165,0018,002,50185,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << sheets[0];
}

// The receipt printed again is legible whatever it carries: the second line
// of the column titles stands above the first paid line, and each amount
// keeps every digit, up to the largest a desk takes in one line.
TEST_F(VoucherDetailTest, AReprintKeepsEveryDigitUnderTitlesAboveTheLines) {
    VoucherDetail detail = read(kRecord, kVoucher);
    ASSERT_FALSE(detail.lines.empty());
    // 99999999999 kuruş is 999.999.999,99, the largest amount one line takes.
    const Money largest = Money::fromKurus(99999999999);  // 999.999.999,99
    // 178570 kuruş is 1.785,70 and 12345678 kuruş is 123.456,78.
    for (const Money amount : {Money::fromKurus(178570), Money::fromKurus(12345678), largest}) {
        SCOPED_TRACE(formatMoney(amount).toStdString());
        // Every money column of every line gets the amount, so each line total is three times it
        // and each column sum is three lines of it.
        for (DetailLine& line : detail.lines) line.TUTAR = line.KDV = line.GEC = amount;
        const print::Report report = TQRMAKBUZ(detail, frame());
        const print::ReportPages pages(report);
        // cutMoney lists the amounts printed without all their digits; an empty list means none
        // was cut.
        EXPECT_EQ(print::testing::cutMoney(report, pages), QStringList());
        // headingsOverLines lists the column titles that overlap a paid line; an empty list means
        // none does.
        EXPECT_EQ(print::testing::headingsOverLines(pages), QStringList());
    }
}

}  // namespace
}  // namespace mrx::desk
