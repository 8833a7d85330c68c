// Reports painted into PDF files and read back: pages and searchable text.

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "print/read_back.h"
#include "print/report_fixture.h"
#include "print/report_painter.h"

namespace mrx::print {
namespace {

// Reads the whole file. A file that cannot be opened yields an empty array, so the PDF read-back
// gets no pages and the page-count assertion fails instead of the test crashing here.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The page's text without spaces and line breaks: the engine may split a
// line into several runs.
QString squeezed(const QString& text) { return QString(text).remove(QRegularExpression("\\s")); }

TEST(ReportPdf, HasThePagesOfTheModelAndTheirTurkishText) {
    // perPage is the number of rows the layout places on the first page of a long report. With 2 *
    // perPage + 1 rows the test expects exactly three pages; for example, 40 rows a page gives 81
    // rows.
    const int perPage = static_cast<int>(ReportPages(testing::debtReport(200)).rowsOn(0).size());
    const Report report = testing::debtReport(2 * perPage + 1);
    QTemporaryDir dir;
    const QString path = dir.filePath("borc.pdf");
    ASSERT_TRUE(writeReportPdf(report, path));
    // pdfPageTexts yields one string per page, in page order, so index p is page p + 1.
    const QStringList pages = testing::pdfPageTexts(readAll(path));
    ASSERT_EQ(pages.size(), 3);
    // Every page must repeat the head: the title, the municipality, the person, "Sayfa No: p/3"
    // and the user. Each is looked for with its blanks removed, so "GENEL BORÇ LİSTESİ" is matched
    // as "GENELBORÇLİSTESİ".
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const QString text = squeezed(pages[p]);
        // On failure, the start of the unsqueezed page text is printed to show what was actually
        // drawn.
        EXPECT_TRUE(text.contains("GENELBORÇLİSTESİ")) << pages[p].left(300).toStdString();
        EXPECT_TRUE(text.contains("ÇAĞLAYANBELEDİYESİ"));
        EXPECT_TRUE(text.contains("ŞükrüÖztürk"));
        EXPECT_TRUE(text.contains(QString("SayfaNo:%1/3").arg(p + 1)));
        EXPECT_TRUE(text.contains("Kullanıcı:IşılÇelik"));
    }
    // The first page carries the first detail row: its text, its date as dd.mm.yyyy, and its
    // amount with a dot between thousands and a comma before the decimals.
    EXPECT_TRUE(squeezed(pages[0]).contains("Sutüketimi1"));
    EXPECT_TRUE(squeezed(pages[0]).contains("01.01.2024"));
    EXPECT_TRUE(squeezed(pages[0]).contains("1.234,56"));
    // The grand total is drawn only after the last row, so the middle page must not have it and
    // the last page must.
    EXPECT_FALSE(squeezed(pages[1]).contains("GenelToplam"));
    EXPECT_TRUE(squeezed(pages[2]).contains("GenelToplam"));
}

// A form-like report reaches the PDF as its sheets with every item and sum.
TEST(ReportPdf, AFormHasItsItemsLinesAndSumsOnEachSheet) {
    // perSheet rows fill the first sheet of a long form, so perSheet + 1 items give two sheets.
    // The assertion on the page count depends on this.
    const int perSheet = static_cast<int>(ReportPages(testing::formReport(300)).rowsOn(0).size());
    QTemporaryDir dir;
    const QString path = dir.filePath("makbuz.pdf");
    ASSERT_TRUE(writeReportPdf(testing::formReport(perSheet + 1), path));
    const QStringList pages = testing::pdfPageTexts(readAll(path));
    ASSERT_EQ(pages.size(), 2);
    for (const QString& page : pages) {
        const QString text = squeezed(page);
        // Every sheet repeats the form's heading fields and the "Mük.No" column caption.
        EXPECT_TRUE(text.contains("TAHSİLATMAKBUZU")) << page.left(300).toStdString();
        EXPECT_TRUE(text.contains("OrtakSicilNo:9001"));
        EXPECT_TRUE(text.contains("Tarihi:15.03.2026"));
        EXPECT_TRUE(text.contains("Mük.No"));
    }
    EXPECT_TRUE(squeezed(pages[0]).contains("110,00"));
    EXPECT_FALSE(squeezed(pages[0]).contains("GenelToplam"));
    // This is the closed form of the sum of 1000 + k kuruş for k = 0 through perSheet. For
    // example, with perSheet = 2 it gives 3 * 1000 + 2 * 3 / 2 = 3003 kuruş.
    const Money sum = Money::fromKurus((perSheet + 1) * 1000 + perSheet * (perSheet + 1) / 2);
    // The total's text follows its caption directly once blanks are removed, and it uses the same
    // formatMoney text the report prints.
    EXPECT_TRUE(squeezed(pages[1]).contains("GenelToplam" + formatMoney(sum)));
}

TEST(ReportPdf, LandscapePagesAreWiderThanTall) {
    QTemporaryDir dir;
    const QString path = dir.filePath("yatay.pdf");
    ASSERT_TRUE(writeReportPdf(testing::debtReport(3, false, Orientation::Landscape), path));
    // Latin-1 maps each byte to one character, so the binary PDF can be scanned with a regular
    // expression without any decoding errors.
    const QString pdf = QString::fromLatin1(readAll(path));
    // This captures the width and height of the first MediaBox that starts at 0 0. A landscape
    // page must be wider than it is tall.
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])").match(pdf);
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
}

TEST(ReportPdf, AFileThatCannotBeWrittenSaysSo) {
    QTemporaryDir dir;
    // The parent folder does not exist, so the file cannot be created and the writer must report
    // failure.
    EXPECT_FALSE(writeReportPdf(testing::debtReport(1), dir.filePath("no-such-folder/x.pdf")));
}

// A text cut to its column leaves the next column's room without ink.
TEST(ReportPdf, ACutTextPaintsNothingInTheNextColumn) {
    // Column 1's captions and its value in the only row are emptied. Any ink found inside column
    // 1's box in the detail band can then only come from column 0's text spilling over.
    Report report = testing::debtReport(1);
    report.columns[1].caption.clear();
    report.columns[1].caption2.clear();
    // Two hundred W's is far wider than any column, so the text must be cut.
    report.rows[0].values[0] = QString("W").repeated(200);
    report.rows[0].values[1] = std::monostate{};
    const ReportPages pages(report);
    // The image is half the page model's size in each direction, so every page coordinate below is
    // halved to reach its pixel.
    QImage image(pages.pageWidth() / 2, pages.pageHeight() / 2, QImage::Format_RGB32);
    image.setDotsPerMeterX(5000);  // 0.2 mm a pixel: the page fits the image
    image.setDotsPerMeterY(5000);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(pages, 0, {}, painter);
    painter.end();
    const Band& detail = *pages.bandsOn(0, BandKind::Detail)[0];
    const QRect next = pages.columnBoxes()[1];
    int inkInFirst = 0, inkInNext = 0;
    // Only the pixel rows of the first page's first detail band are scanned, which keeps header
    // and caption ink out of the count.
    for (int y = detail.top / 2; y < (detail.top + detail.height) / 2; ++y) {
        for (int x = pages.columnBoxes()[0].left() / 2; x < next.left() / 2; ++x)
            inkInFirst += image.pixel(x, y) != qRgb(255, 255, 255);
        // The scan starts one pixel inside the next column's left edge and stops before its right
        // edge. This keeps a cell border drawn on the edge, or rounding from halving, out of the
        // ink count.
        for (int x = next.left() / 2 + 1; x < next.right() / 2; ++x) inkInNext += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    // The first column must show ink, proving that the cut text was drawn at all. The next column
    // must show none.
    EXPECT_GT(inkInFirst, 0);
    EXPECT_EQ(inkInNext, 0);
}

// Laying out the rows, then each page painted: both stages reach their total.
TEST(ReportPdf, AWholeRunTellsItsProgressUpToEachTotal) {
    QTemporaryDir dir;
    const QString path = dir.filePath("uzun.pdf");
    testing::RecordedProgress told;
    // RecordedProgress keeps each (done, total) pair it is given, in call order.
    ASSERT_EQ(writeReportPdf(testing::debtReport(1200), path, told.progress()), Outcome::Written);
    const int pages = static_cast<int>(testing::pdfPageTexts(readAll(path)).size());
    ASSERT_GT(pages, 1);
    // The call reporting all 1200 rows done marks the end of the layout stage. Only page-painting
    // calls follow it.
    const auto rowsDone = std::find(told.calls.begin(), told.calls.end(), std::pair<qint64, qint64>{1200, 1200});
    ASSERT_NE(rowsDone, told.calls.end());
    // After the rows-done call come pages + 1 calls: one with nothing painted yet and one after
    // each page. For example, 25 pages give 26 calls.
    EXPECT_EQ(told.calls.end() - rowsDone - 1, pages + 1);  // nought, then after every page
    EXPECT_EQ(told.calls.back(), (std::pair<qint64, qint64>{pages, pages}));
}

// A stop while laying out or while painting leaves neither the file nor a
// temporary one, and a file of the same name written before is untouched.
TEST(ReportPdf, AStopLeavesNoFileBehind) {
    // The recorder is built with stopAt, and the call count checked below must equal stopAt. The
    // two values cut the run at two different points, so both stages are tested.
    for (int stopAt : {2, 7}) {
        SCOPED_TRACE(stopAt);
        QTemporaryDir dir;
        const QString path = dir.filePath("uzun.pdf");
        // A small file is written first under the same name, so the test can show that a stopped
        // run leaves the earlier file byte for byte.
        ASSERT_TRUE(writeReportPdf(testing::debtReport(1), path));
        const QByteArray before = readAll(path);
        testing::RecordedProgress told{stopAt, {}};
        EXPECT_EQ(writeReportPdf(testing::debtReport(1200), path, told.progress()), Outcome::Cancelled);
        EXPECT_EQ(static_cast<int>(told.calls.size()), stopAt);
        // QDir::Hidden also lists dot-files, so a hidden temporary file left beside the target
        // would make this list longer.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"uzun.pdf"});
        EXPECT_EQ(readAll(path), before);
    }
}

TEST(ReportPdf, AFailureIsNotAStop) {
    QTemporaryDir dir;
    testing::RecordedProgress told;
    // A path that cannot be written gives Failed, not Cancelled, even though a progress callback
    // is given and never asks for a stop.
    EXPECT_EQ(writeReportPdf(testing::debtReport(1), dir.filePath("no-such-folder/x.pdf"), told.progress()),
              Outcome::Failed);
}

}  // namespace
}  // namespace mrx::print
