// Amounts in words, aligned amounts and the character-cell page.

#include <gtest/gtest.h>

#include "support/qt_print.h"

#include "common/char_page.h"
#include "common/words.h"

using namespace mrx;

// The lira words are joined without spaces and followed by ".TL". Kuruş words and ".KR" follow
// only when the kuruş are not zero, so ",50" gives a bare ".TL" before them, and text without a
// comma is whole lira.
TEST(Yaziyla, AmountsInTurkishWords) {
    struct Case {
        const char* text;
        const char* words;
    };
    const Case cases[] = {
        {"1234,56", "BinİkiyüzOtuzDört.TL ElliAltı.KR"},
        {"100,00", "Yüz.TL"},
        {"1001000,00", "BirMilyonBirBin.TL"},
        {"1000,00", "Bin.TL"},
        {"11000,00", "OnBirBin.TL"},
        {"21000,00", "YirmiBirBin.TL"},
        {"101000,00", "YüzBirBin.TL"},
        {",50", ".TL Elli.KR"},
        {"1000000,00", "BirMilyon.TL"},
        {"2500000000,05", "İkiMilyarBeşyüzMilyon.TL Beş.KR"},
        {"19", "OnDokuz.TL"},
    };
    for (const Case& c : cases) EXPECT_EQ(YAZIYLA(QString::fromUtf8(c.text)), QString::fromUtf8(c.words)) << c.text;
}

TEST(Tutarhizala, RightAlignsGroupedWholePartAndAppendsTwoDecimals) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    // The width counts the grouped whole part with its sign, and the comma and two decimals follow
    // it: "1.234.567" has nine characters and gets three spaces to make twelve. Empty text gives a
    // bare 0.
    const Case cases[] = {
        {"1234567,5", 12, "   1.234.567,50"},
        {"12,995", 6, "    13,00"},  // rounded to two decimals before splitting
        {"0,5", 4, "   0,50"},
        {"-1234,5", 8, "  -1.234,50"},  // the minus sign stays
        {"", 8, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TUTARHIZALA(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expected)) << c.text;
}

TEST(CharPage, TextsLandAtTheirCells) {
    // Positions are column then row, from zero. A later text overwrites cells in place, and a row
    // with no text comes out empty. A negative column drops the text entirely, and each row ends
    // with a newline.
    CharPage page;
    page.KONUMYAZ(10, 2, "MAKBUZ");
    page.KONUMYAZ(0, 0, "Seri: A");
    page.KONUMYAZ(12, 2, "X");  // overwrites inside an earlier text
    page.KONUMYAZ(3, 4, "Şükrü");
    page.KONUMYAZ(-1, 1, "off the page");
    EXPECT_EQ(page.toText(), QString::fromUtf8("Seri: A\n\n          MAXBUZ\n\n   Şükrü\n"));
}
