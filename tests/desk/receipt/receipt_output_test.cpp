// The way of a receipt out of the program: the printer, or a PDF file where
// this machine has none (fonts: a GUI application).

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "desk/receipt/receipt_fixture.h"
#include "desk/receipt/receipt_output.h"

namespace mrx::desk::test {
namespace {

TEST_F(ReceiptTest, WithoutAPrinterTheReceiptBecomesAPdfFile) {
    std::vector<Pick> rows;
    for (int i = 1; i <= 8; ++i) rows.push_back({100, "6", "12", i, "10,00"});
    pick(rows);
    const Receipt r = build(input("2"));
    ASSERT_EQ(r.sheets.size(), 2u);
    QTemporaryDir dir;
    const QString folder = dir.filePath("RECEIPTS");
    // Only letters and digits of the series make the name.
    const QString stem = receiptFileStem(1, "AB/../12", "42");
    EXPECT_EQ(stem, "V1-AB12-42");

    const ReceiptOutcome first = sendReceipt(r, QPrinterInfo(), folder, stem);
    ASSERT_TRUE(first.done) << first.message;
    EXPECT_EQ(first.pdfPath, QDir(folder).filePath("V1-AB12-42.pdf"));
    QFile pdf(first.pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // One page per sheet.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page\\b")), 2);

    // A receipt printed again does not overwrite the first file.
    const ReceiptOutcome again = sendReceipt(r, QPrinterInfo(), folder, stem);
    ASSERT_TRUE(again.done);
    EXPECT_EQ(again.pdfPath, QDir(folder).filePath("V1-AB12-42-2.pdf"));
    EXPECT_TRUE(QFileInfo::exists(first.pdfPath));
}

TEST_F(ReceiptTest, ReceiptFilesGoBesideALocalDatabase) {
    session::WorkstationSettings local;
    local.YOL = "/srv/mrx/DATA";
    EXPECT_EQ(receiptFolder(local), "/srv/mrx/DATA/RECEIPTS");
    session::WorkstationSettings server = local;
    server.SRV = "db.belediye.local";
    EXPECT_TRUE(receiptFolder(server).endsWith("MRX/RECEIPTS"));
    EXPECT_FALSE(receiptFolder(server).startsWith("/srv/mrx"));
}

}  // namespace
}  // namespace mrx::desk::test
