// Reports written as spreadsheets and read back from the file.

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "print/read_back.h"
#include "print/report_fixture.h"
#include "print/report_xlsx.h"

namespace mrx::print {
namespace {

using testing::Cell;
using testing::readSheet;

TEST(ReportXlsx, NumbersAndDatesAreTypedAndSubtotalsAndTotalsAreRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("borc.xlsx");
    QString error;
    // With the flag set, the fixture's report has groups. The sheet therefore shows group caption
    // rows and subtotal rows between the details.
    ASSERT_TRUE(writeReportXlsx(testing::debtReport(4, true), path, &error)) << error.toStdString();
    const QHash<QString, Cell> cells = readSheet(path);
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(cells["A1"].value, "GENEL BORÇ LİSTESİ");
    EXPECT_EQ(cells["A2"].value, "ÇAĞLAYAN BELEDİYESİ");
    EXPECT_EQ(cells["B4"].value, "Şükrü Öztürk");
    // Rows: 3 header fields from row 3, a blank, the titles in row 7.
    EXPECT_EQ(cells["A7"].value, "Açıklama");
    EXPECT_EQ(cells["D7"].value, "Tahakkuk Tutarı");
    EXPECT_EQ(cells["A8"].value, "Grup 1");
    // The first detail line: a text, a date, a number and an amount.
    EXPECT_EQ(cells["A9"].value, "Su tüketimi 1");
    // An empty type means the cell has no t attribute. In SpreadsheetML such a cell is numeric, so
    // dates and amounts are real numbers with a number format.
    EXPECT_EQ(cells["B9"].type, "");
    EXPECT_EQ(cells["B9"].format, "dd.mm.yyyy");
    EXPECT_EQ(cells["B9"].value, "45292");  // 01.01.2024 as a spreadsheet day number
    EXPECT_EQ(cells["C9"].type, "");
    EXPECT_EQ(cells["C9"].value, "1");
    EXPECT_EQ(cells["D9"].type, "");
    EXPECT_EQ(cells["D9"].format, "#,##0.00");
    // The amount is compared as a double because the stored text may carry more digits than the
    // two decimals shown.
    EXPECT_DOUBLE_EQ(cells["D9"].value.toDouble(), 1234.56);
    // Subtotal of group 1 (rows 9-11), group 2 (row 14), then the total.
    const struct {
        const char* row;
        const char* caption;
        const char* count;
        double amount;
    } sums[] = {{"12", "Ara Toplam", "6", 3703.71}, {"15", "Ara Toplam", "4", 1234.59}, {"16", "Genel Toplam", "10", 4938.30}};
    for (const auto& s : sums) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(cells["A" + QString(s.row)].value, s.caption);
        EXPECT_EQ(cells["C" + QString(s.row)].value, s.count);
        EXPECT_EQ(cells["D" + QString(s.row)].type, "");
        EXPECT_EQ(cells["D" + QString(s.row)].format, "#,##0.00");
        EXPECT_DOUBLE_EQ(cells["D" + QString(s.row)].value.toDouble(), s.amount);
    }
    EXPECT_EQ(cells["A13"].value, "Grup 2");
    // The row after the grand total holds the report's closing text.
    EXPECT_EQ(cells["A17"].value, "Borcu bulunmamaktadır.");
}

TEST(ReportXlsx, TheTitleRowIsFrozen) {
    QTemporaryDir dir;
    const QString path = dir.filePath("borc.xlsx");
    ASSERT_TRUE(writeReportXlsx(testing::debtReport(2), path));
    // zipEntry reads one part out of the xlsx archive, here the sheet's raw XML.
    const QString sheet = QString::fromUtf8(testing::zipEntry(path, "xl/worksheets/sheet1.xml"));
    // ySplit="7" keeps rows 1 to 7 (the head and the column titles) on screen, and the scrollable
    // part starts at A8.
    EXPECT_TRUE(sheet.contains(R"(<pane ySplit="7" topLeftCell="A8" activePane="bottomLeft" state="frozen"/>)"))
        << sheet.left(800).toStdString();
}

TEST(ReportXlsx, AnEmptyReportHasZeroTotals) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bos.xlsx");
    // With no rows, the grand total comes directly after the title row, in row 8, and still shows
    // 0 with the amount format.
    ASSERT_TRUE(writeReportXlsx(testing::debtReport(0), path));
    const QHash<QString, Cell> cells = readSheet(path);
    EXPECT_EQ(cells["A8"].value, "Genel Toplam");
    EXPECT_EQ(cells["D8"].value, "0");
    EXPECT_EQ(cells["D8"].format, "#,##0.00");
}

TEST(ReportXlsx, AFileThatCannotBeWrittenSaysSo) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(writeReportXlsx(testing::debtReport(1), dir.filePath("no-such-folder/x.xlsx"), &error));
    // On failure the writer fills in the error text.
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReportXlsx, AWholeRunTellsItsProgressUpToTheTotal) {
    QTemporaryDir dir;
    const QString path = dir.filePath("uzun.xlsx");
    testing::RecordedProgress told;
    ASSERT_EQ(writeReportXlsx(testing::debtReport(1200, true), path, told.progress()), Outcome::Written);
    // Progress is reported at the start, after every 500 rows, and once at the end with the exact
    // row count.
    const std::vector<std::pair<qint64, qint64>> expected{{0, 1200}, {500, 1200}, {1000, 1200}, {1200, 1200}};
    EXPECT_EQ(told.calls, expected);
    EXPECT_EQ(readSheet(path)["A8"].value, "Grup 1");
    // A finished run leaves only the target file, with no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"uzun.xlsx"});
}

// A stop leaves neither the file nor a temporary one, and a file of the
// same name written before is untouched.
TEST(ReportXlsx, AStopLeavesNoFileBehind) {
    // With 1200 rows the calls are 0, 500, 1000 and 1200, so stopAt 1, 2 and 4 cut the run at
    // those points.
    for (int stopAt : {1, 2, 4}) {  // at the start, in the middle, at the last row
        SCOPED_TRACE(stopAt);
        QTemporaryDir dir;
        const QString path = dir.filePath("uzun.xlsx");
        ASSERT_TRUE(writeReportXlsx(testing::debtReport(1), path));
        // The sheet XML of the earlier small file is kept, to show afterwards that the stopped run
        // did not replace it.
        const QByteArray before = testing::zipEntry(path, "xl/worksheets/sheet1.xml");
        testing::RecordedProgress told{stopAt, {}};
        QString error;
        EXPECT_EQ(writeReportXlsx(testing::debtReport(1200), path, told.progress(), &error), Outcome::Cancelled);
        // A stop is not an error, so the error text stays empty.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"uzun.xlsx"});
        EXPECT_EQ(testing::zipEntry(path, "xl/worksheets/sheet1.xml"), before);
    }
}

TEST(ReportXlsx, AFailureIsNotAStop) {
    QTemporaryDir dir;
    testing::RecordedProgress told;
    // A missing folder gives Failed even when a progress callback is given.
    EXPECT_EQ(writeReportXlsx(testing::debtReport(1), dir.filePath("no-such-folder/x.xlsx"), told.progress()),
              Outcome::Failed);
}

}  // namespace
}  // namespace mrx::print
