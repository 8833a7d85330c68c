// The printouts of the restructuring lists read back as page models, PDF
// files and spreadsheets.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "print/report_pages.h"
#include "print/report_painter.h"
#include "print/report_xlsx.h"
#include "print/read_back.h"
#include "restructuring/reports/list_reports.h"
#include "restructuring/reports/restructuring_report_frame.h"
#include "list_fixture.h"

namespace mrx::restructuring {
namespace {

// The fixed print date keeps every printed date the same from run to run.
print::ReportFrame frame() {
    return {QStringLiteral("Örnek Belediyesi"), {}, QStringLiteral("Veznedar"), QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
}

// Every text on the first page.
QStringList pageTexts(const print::ReportPages& pages) {
    // Collects only page 0, band kind by band kind, in header, detail, summary and footer order.
    QStringList texts;
    for (const print::BandKind kind : {print::BandKind::PageHeader, print::BandKind::Detail, print::BandKind::Summary,
                                       print::BandKind::PageFooter})
        for (const print::Band* band : pages.bandsOn(0, kind)) texts << print::ReportPages::textsOf(*band);
    return texts;
}

QString pdfText(const print::Report& report, const QTemporaryDir& out) {
    const QString path = out.filePath("report.pdf");
    EXPECT_TRUE(print::writeReportPdf(report, path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // All whitespace is stripped from the read-back text, so every expected PDF string must be
    // written without spaces, as the credit line is.
    return print::testing::pdfPageTexts(file.readAll()).join('\n').remove(QRegularExpression("\\s"));
}

// The row of the spreadsheet whose cell says `text`, and its cells.
struct Sheet {
    // Cells are keyed by references such as "G12". rowOf drops the first character, which assumes
    // a one-letter column, and returns an empty string when no cell holds the text. QHash order is
    // unspecified, so with duplicate texts any matching row may be returned.
    QHash<QString, print::testing::Cell> cells;
    [[nodiscard]] QString rowOf(const QString& text) const {
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it.value().value == text) return it.key().mid(1);
        return {};
    }
};

Sheet sheetOf(const print::Report& report, const QTemporaryDir& out) {
    const QString path = out.filePath("report.xlsx");
    EXPECT_TRUE(print::writeReportXlsx(report, path));
    return {print::testing::readSheet(path)};
}

struct Expectation {
    QStringList onPage;    // texts the first page must hold
    int rows;              // detail rows
    QString pdfPart;       // without spaces
    QString totalColumn;   // the spreadsheet column of the first summed amount
    double total;
};

// Requires a single page, the expected detail row count, every listed text plus the credit line on
// that page, the PDF fragment, the title in cell A1, and the total under `totalColumn` on the row
// holding "TOPLAM".
void check(const print::Report& report, const Expectation& e) {
    const print::ReportPages pages(report);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(static_cast<int>(pages.rowsOn(0).size()), e.rows);
    const QStringList texts = pageTexts(pages);
    for (const QString& t : e.onPage) EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(kCreditLine))) << texts.join('|').toStdString();
    QTemporaryDir out;
    const QString pdf = pdfText(report, out);
    EXPECT_TRUE(pdf.contains(e.pdfPart)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("MRXVezneilehazırlanmıştır."))) << pdf.toStdString();
    const Sheet sheet = sheetOf(report, out);
    EXPECT_EQ(sheet.cells.value("A1").value, report.title);
    const QString totalRow = sheet.rowOf(QStringLiteral("TOPLAM"));
    ASSERT_FALSE(totalRow.isEmpty());
    EXPECT_DOUBLE_EQ(sheet.cells.value(e.totalColumn + totalRow).value.toDouble(), e.total);
}

class ListReports : public testing::Test {
protected:
    // Both the plain restructurings and the marked ones are loaded, so each list must pick out
    // only its own kind.
    void SetUp() override {
        test::insertRestructurings(db.db());
        test::insertMarked(db.db());
    }
    mrx::test::TempDatabase db;
};

TEST_F(ListReports, RestructuringListTitledByType) {
    data::Transaction tr(db.db());
    struct Case {
        const char* TUR;
        const char* title;
        int rows;
        const char* total;
        double sum;
    } cases[] = {{"0", "6552 S.K. GENEL BORÇLAR  YAPILANDIRMA LİSTESİ", 3, "1.550,50", 1550.50},
                 {"1", "6552 S.K. SU BORÇLARI  YAPILANDIRMA LİSTESİ", 2, "550,50", 550.50},
                 {"6", "6552 S.K. GENEL BORÇLAR  YAPILANDIRMA LİSTESİ", 1, "1.000,00", 1000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TUR);
        const RestructuringList list = SORGULA(tr, {QString::fromLatin1(c.TUR), 0, ListOrder::YFISNO});
        const print::Report report = TQRYAPLST1(list, QString::fromLatin1(c.TUR), frame());
        EXPECT_EQ(report.title, QString::fromUtf8(c.title));
        // A copy is needed because remove() changes the string in place, while report.title must
        // keep its spaces for the on-page check.
        QString pdfTitle = report.title;
        check(report, {{report.title, "Sıra No", "İşlem No", "Mükellef No", "Adı Soyadı", "İşlem Tarihi",
                        "Taksit Sayısı", "Borç Toplamı", "TOPLAM", c.total},
                       c.rows,
                       pdfTitle.remove(' '),
                       "G",
                       c.sum});
    }
    // The default filter is printed with type "0", and its first page must show restructuring 11's
    // name, date and amount, 12's body name and amount, and 14's twelve instalments.
    const RestructuringList all = SORGULA(tr, {});
    const print::Report report = TQRYAPLST1(all, "0", frame());
    const QStringList first = pageTexts(print::ReportPages(report));
    for (const char* t : {"Ali Veli", "01.03.2015", "1.000,00", "Deniz Ltd", "250,50", "12"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(t))) << t;
}

TEST_F(ListReports, MarkedListWithItsThreeSums) {
    data::Transaction tr(db.db());
    const print::Report report = TQRYAPLSTX(readMarkedList(tr), frame());
    EXPECT_EQ(report.title, "YAPILANDIRMA LİSTESİ");
    // 601 owes 400,00 and 602 owes 150,00, so the debt is 550,00. Paid is 350,00: 601's first two
    // instalments (100,00, and 90,00 + 10,00 VAT) plus all of 602. That leaves 200,00. The "X"
    // line and the 2013 line are not counted.
    check(report, {{"Sıra No", "Sicil No", "Adı Soyadı", "İşlem Tarihi", "Taksit Sayısı", "Borç Toplamı",
                    "Ödeme Toplamı", "Kalan Borç", "TOPLAM", "550,00", "350,00", "200,00", "Ayşe Kaya", "Kuzey A.Ş."},
                   2,
                   "YAPILANDIRMALİSTESİ",
                   "F",
                   550.0});
    QTemporaryDir out;
    const Sheet sheet = sheetOf(report, out);
    const QString totalRow = sheet.rowOf(QStringLiteral("TOPLAM"));
    EXPECT_DOUBLE_EQ(sheet.cells.value("G" + totalRow).value.toDouble(), 350.0);
    EXPECT_DOUBLE_EQ(sheet.cells.value("H" + totalRow).value.toDouble(), 200.0);
}

TEST_F(ListReports, MarkedDetailWithStatusColumn) {
    data::Transaction tr(db.db());
    // On 13.12.2026, instalments 1 and 2 are paid, instalment 3 (due 20.01.2015) is overdue, and
    // instalment 4 is not yet due. The four lines total 400,00.
    const print::Report report = TQRYAPDETX(readMarkedDetail(tr, 601, QDate(2026, 12, 13)), frame());
    check(report, {{"Sicil No........:", "601", "Adı ve Soyadı..:", "Ayşe Kaya", "Fiş No", "Taksit No",
                    "Vade Tarihi", "Hesap Adı", "Borç Toplamı", "Ödendi", "V.Geçmiş", "TOPLAM", "400,00"},
                   4,
                   "YAPILANDIRMALİSTESİ",
                   "E",
                   400.0});
}

}  // namespace
}  // namespace mrx::restructuring
