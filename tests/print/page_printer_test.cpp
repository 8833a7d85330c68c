// Character-cell pages on paper and in PDF files, offscreen.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "print/page_printer.h"

namespace mrx::print {
namespace {

// The cell grid is measured from the font on the image's own paint device, and cell(col,row)
// scales each axis separately: (10,3) lands ten cell widths across and three cell heights down.
TEST(PagePrinter, CellsFollowTheWidthAndHeightOfX) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QFont font = pageFont({10});
    const CellGeometry geometry(font, &image);
    ASSERT_GT(geometry.cellWidth(), 0);
    EXPECT_EQ(geometry.cell(10, 3), QPoint(10 * geometry.cellWidth(), 3 * geometry.cellHeight()));

    CharPage page;
    page.KONUMYAZ(20, 5, "X");
    QPainter painter(&image);
    renderPage(page, painter, font);
    painter.end();
    // Ink only inside the cell of (20, 5).
    const QRect cell(geometry.cell(20, 5), QSize(geometry.cellWidth(), geometry.cellHeight()));
    // Every non-white pixel counts as inside or outside the cell of (20,5), so a glyph placed in
    // the wrong column or row, or spilling past its cell, makes outside nonzero.
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++(cell.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST(PagePrinter, WritesAPdf) {
    QTemporaryDir dir;
    CharPage page;
    page.KONUMYAZ(2, 1, "Yüz.TL");
    const QString path = dir.filePath("makbuz.pdf");
    ASSERT_TRUE(writePdf({page}, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with the "%PDF" header, so five bytes are enough to tell.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

TEST(PagePrinter, EveryPageOfThePdfIsOnePage) {
    QTemporaryDir dir;
    std::vector<CharPage> pages;
    for (int i = 0; i < 3; ++i) pages.emplace_back().KONUMYAZ(1, i, QString::number(i + 1));
    const QString path = dir.filePath("makbuz.pdf");
    ASSERT_TRUE(writePdf(pages, path, {9, true, false}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The word boundary keeps "/Pages" from matching, so only the page objects are counted, and
    // three CharPages must give exactly three.
    EXPECT_EQ(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page\\b")), 3);
}

TEST(PagePrinter, APdfThatCannotBeWrittenSaysSo) {
    QTemporaryDir dir;
    CharPage page;
    page.KONUMYAZ(0, 0, "X");
    // The folder does not exist, so writePdf cannot create the file and must return false.
    EXPECT_FALSE(writePdf({page}, dir.filePath("no-such-folder/makbuz.pdf")));
}

// The font the machine really gives: the receipt's face, in the style asked.
TEST(PagePrinter, TheFontIsTheFixedPitchFaceInTheAskedStyle) {
    const PageFont cases[] = {{10, false, false}, {10, true, false}, {9, false, true}, {12, true, true}};
    for (const PageFont& asked : cases) {
        SCOPED_TRACE(testing::Message() << asked.pointSize << (asked.bold ? " bold" : "") << (asked.italic ? " italic" : ""));
        // QFontInfo reports the face and style actually resolved, so a substituted family or a
        // dropped bold or italic fails here.
        const QFontInfo got(pageFont(asked));
        EXPECT_EQ(got.family(), "Liberation Mono");
        EXPECT_TRUE(got.fixedPitch());
        EXPECT_EQ(got.pointSize(), asked.pointSize);
        EXPECT_EQ(got.bold(), asked.bold);
        EXPECT_EQ(got.italic(), asked.italic);
    }
}

TEST(PagePrinter, AFreeFileNameNeverOverwritesAnEarlierFile) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString names[] = {"V1-AB12-42.pdf", "V1-AB12-42-2.pdf", "V1-AB12-42-3.pdf"};
    for (const QString& name : names) {
        // The base name is taken first, then "-2", then "-3".
        const QString path = freePdfPath(folder, "V1-AB12-42");
        EXPECT_EQ(path, QDir(folder).filePath(name));
        QFile f(path);
        // Creating the file here is what makes the next call skip that name.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}

}  // namespace
}  // namespace mrx::print
