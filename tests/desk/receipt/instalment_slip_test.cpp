// The plain-paper slip of an instalment collection: its page model and the
// PDF it prints to.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "desk/desk_test_support.h"
#include "desk/receipt/instalment_slip.h"
#include "print/report_pages.h"
#include "print/report_painter.h"
#include "print/read_back.h"

namespace mrx::desk::test {
namespace {

// Shared by the slip and by the header's expected texts, so both compare the same address.
const QString kSlipAddress = QStringLiteral("Cumhuriyet Mah. Atatürk Cad. No:5");

// The slip's values as its checks read them: record 8001, payer, address, slip date, slip number
// 314, then amount, surcharge and grand total, where 300,00 plus 12,35 gives 312,35.
InstalmentSlip slip() {
    return {"8001", "Özlem Koç", kSlipAddress, QDate(2026, 3, 15), 314, m("300,00"), m("12,35"), m("312,35")};
}

// The header's "Tarih: 16.03.2026" comes from this print time, not from the slip date 15.03.2026;
// the user shows up in the PDF after "Kullanıcı:".
const print::ReportFrame kFrame{"Çağlayan Belediyesi", {}, "Işıl Çelik", QDateTime(QDate(2026, 3, 16), QTime(9, 30))};

TEST(InstalmentSlip, OnePageWithTheRecordTheVoucherAndTheAmounts) {
    const print::Report report = TQRTHSYAZ(slip(), kFrame);
    EXPECT_EQ(report.title, "SU TAHSİLAT FİŞİ");
    EXPECT_EQ(report.institution, "Çağlayan Belediyesi");
    EXPECT_EQ(report.user, "Işıl Çelik");
    const print::ReportPages pages(report);
    ASSERT_EQ(pages.pageCount(), 1);
    const auto headers = pages.bandsOn(0, print::BandKind::PageHeader);
    ASSERT_EQ(headers.size(), 1u);
    // Labels and values alternate in print order, and the header also carries the column titles of
    // the single line.
    EXPECT_EQ(print::ReportPages::textsOf(*headers[0]),
              (QStringList{"Çağlayan Belediyesi", "Tarih: 16.03.2026", "SU TAHSİLAT FİŞİ", "Sicil No:", "8001",
                           "Adı Soyadı:", "Özlem Koç", "Adresi:", kSlipAddress, "Fiş Tarihi:", "15.03.2026",
                           "Fiş No:", "314", "Tutar", "K.D.V", "Gecikme Bedeli", "Genel Toplam"}));
    // One line: the amount, no VAT, the surcharge and the grand total.
    ASSERT_EQ(pages.rowsOn(0), std::vector<int>{0});
    const auto lines = pages.bandsOn(0, print::BandKind::Detail);
    ASSERT_EQ(lines.size(), 1u);
    // The VAT column prints 0,00 because the slip holds no VAT amount.
    EXPECT_EQ(print::ReportPages::textsOf(*lines[0]), (QStringList{"300,00", "0,00", "12,35", "312,35"}));
    // The line is the whole slip: nothing is summed under it.
    const auto summary = pages.bandsOn(0, print::BandKind::Summary);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_TRUE(summary[0]->texts.empty());
}

TEST(InstalmentSlip, PrintsToPdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("taksit.pdf");
    // The PDF goes to a temporary directory that is removed when dir goes out of scope.
    ASSERT_TRUE(print::writeReportPdf(TQRTHSYAZ(slip(), kFrame), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList pages = print::testing::pdfPageTexts(file.readAll());
    ASSERT_EQ(pages.size(), 1);
    // The engine may split a text into runs: compared without blanks.
    const QString text = QString(pages[0]).remove(QRegularExpression("\\s"));
    // With blanks removed, the four amounts 300,00, 0,00, 12,35 and 312,35 read as one run, in
    // column order.
    for (const char* expected : {"SUTAHSİLATFİŞİ", "ÇağlayanBelediyesi", "SicilNo:8001", "AdıSoyadı:ÖzlemKoç",
                                 "Adresi:CumhuriyetMah.AtatürkCad.No:5", "FişTarihi:15.03.2026", "FişNo:314",
                                 "300,000,0012,35312,35", "Kullanıcı:IşılÇelik"}) {
        // A failure prints the missing text followed by the whole read-back page.
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

}  // namespace
}  // namespace mrx::desk::test
