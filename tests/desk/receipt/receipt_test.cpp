// The built-in receipt layouts and the printer preparation.

#include <gtest/gtest.h>

#include "desk/receipt/receipt_fixture.h"

namespace mrx::desk::test {
namespace {

// Tests of the built-in receipt layouts and of the print preparation. Each test picks debt rows,
// builds a Receipt from the input for a layout code, and compares the sheet count, the font and
// the text at given columns and lines of each sheet. Most layout tests pick the same cleaning and
// property rows, so their totals agree across layouts. yearPeriod gives the description printed
// for a cleaning-tax row of a given period in 2026. The last test runs printPreparation inside a
// transaction on the fixture database and checks its verdict against the group-print box.
QString yearPeriod(int donem) { return "2026/" + QString::number(donem) + " Cevre Temizlik Vergisi"; }

TEST_F(ReceiptTest, Layout0PrintsTheRegistryNameAndTheTotalsBelowTheLines) {
    pick({kCleaning, kProperty});
    const Receipt r = build(input("0"));
    ASSERT_EQ(r.sheets.size(), 1u);
    // The font is compared as a whole value, so every one of its three fields must match for this
    // layout.
    EXPECT_EQ(r.font, (ReceiptFont{10, true, false}));
    expectPage(r.sheets[0], {{51, 2, "42"},
                             {51, 3, "15.03.2026"},
                             {9, 5, "55 / 8001"},
                             {9, 6, "Özlem Koç"},
                             {9, 7, kAddress},
                             {45, 7, "Ocak"},  // the period of the first row
                             {1, 10, "2026/1 Cevre Temizlik Vergisi"},
                             {45, 10, "      100,00.TL"},
                             {1, 11, "2026/2 Emlak Vergisi"},
                             {45, 11, "    1.234,50.TL"},
                             {1, 12, "Katma Değer Vergisi"},
                             {45, 12, "       18,00.TL"},
                             {1, 13, "Gecikme Bedeli"},
                             {45, 13, "        2,50.TL"},
                             {45, 20, "    1.355,00.TL"},
                             {8, 21, "BinÜçyüzElliBeş.TL"},
                             {8, 22, "Ayşe Yılmaz"}});
}

// Each remaining built-in code is built from the same two picked rows; the cells list only the
// text expected at each position.
TEST_F(ReceiptTest, EveryOtherBuiltInLayoutOnOneSheet) {
    struct Case {
        const char* layout;
        ReceiptFont font;
        std::vector<Cell> cells;
    };
    const QString row1 = yearPeriod(1);
    const QString row2 = "2026/2 Emlak Vergisi";
    // This line is 18,00 VAT plus 2,50 surcharge, and layouts 3, 4, 5 and 7 print their sum,
    // 20,50, beside it.
    const QString vatLine = "Kdv Tutarı:18,00 Gecikme Bedeli:2,50";
    const QString words = "BinÜçyüzElliBeş.TL";
    const Case cases[] = {
        {"1", {10, true, false},
         {{30, 2, "Ref.No.:42"}, {10, 3, "15.03.2026"}, {38, 4, "8001"}, {10, 5, "Özlem Koç"}, {10, 6, kAddress},
          {10, 9, "Ocak"},
          {1, 14, "Cevre Temizlik Vergisi"}, {35, 14, "   100,00"},
          {1, 15, "Emlak Vergisi"}, {35, 15, " 1.234,50"},
          {1, 16, "K.D.V. Tutarı"}, {35, 16, "    18,00"},
          {1, 17, "Gecikme Bedeli Tutarı"}, {35, 17, "     2,50"},
          {35, 21, " 1.355,00"}}},
        // A row with VAT or surcharge is followed by a line of its own.
        {"3", {10, true, false},
         {{51, 2, "42"}, {51, 3, "15.03.2026"}, {7, 5, "8001 Özlem Koç"}, {7, 7, kAddress},
          {1, 9, row1}, {50, 9, "      100,00"},
          {1, 10, vatLine}, {50, 10, "       20,50"},
          {1, 11, row2}, {50, 11, "    1.234,50"},
          {50, 18, "    1.355,00"}, {7, 19, words}, {7, 20, "Ayşe Yılmaz"}}},
        {"4", {9, false, false},
         {{68, 3, "AB12-42"}, {68, 4, "15.03.2026"}, {12, 5, "55"}, {12, 6, "Özlem Koç"}, {12, 8, kAddress},
          {1, 11, row1}, {65, 11, "      100,00"},
          {1, 12, vatLine}, {65, 12, "       20,50"},
          {1, 13, row2}, {65, 13, "    1.234,50"},
          {60, 20, "    1.355,00"}, {10, 21, words}, {10, 22, "Ayşe Yılmaz"}}},
        {"5", {9, false, false},
         {{75, 3, "AB12-42"}, {26, 7, "Özlem Koç"}, {76, 7, "55"}, {26, 8, kAddress}, {76, 8, "15.03.2026"},
          {15, 12, "Cevre Temizlik Vergisi"}, {55, 12, "2026/1"}, {65, 12, "      100,00"},
          {15, 13, "Emlak Vergisi"}, {55, 13, "2026/2"}, {65, 13, "    1.234,50"},
          {15, 14, vatLine}, {65, 14, "       20,50"},
          {65, 26, "    1.355,00"}, {20, 28, words}, {22, 31, "Ayşe Yılmaz"}}},
        {"6", {9, false, false},
         {{87, 2, "AB12"}, {87, 3, "42"}, {15, 9, "Özlem Koç"}, {84, 9, "55"}, {15, 10, kAddress},
          {84, 11, "15.03.2026"}, {84, 12, "1"},
          {3, 15, "55"}, {10, 15, "Cevre Temizlik Verg"}, {30, 15, "2026/1"}, {40, 15, "      100,00"},
          {55, 15, "       18,00"}, {68, 15, "        2,50"}, {85, 15, "      120,50"},
          {3, 16, "55"}, {10, 16, "Emlak Vergisi"}, {30, 16, "2026/2"}, {40, 16, "    1.234,50"},
          {55, 16, "        0,00"}, {68, 16, "        0,00"}, {85, 16, "    1.234,50"},
          {40, 24, "    1.334,50"}, {55, 24, "       18,00"}, {68, 24, "        2,50"}, {85, 24, "    1.355,00"},
          {22, 25, "Ayşe Yılmaz"}, {11, 27, words}}},
        {"7", {10, true, false},
         {{25, 2, "VEZNE"}, {50, 2, "42"}, {50, 3, "15.03.2026"}, {11, 5, "8001"}, {11, 6, "Özlem Koç"},
          {41, 6, "Genel"}, {11, 7, kAddress},
          {1, 10, row1}, {40, 10, "      100,00.TL"},
          {1, 11, row2}, {40, 11, "    1.234,50.TL"},
          {1, 12, vatLine}, {40, 12, "       20,50.TL"},
          {40, 19, "    1.355,00.TL"}}},
    };
    // The rows are picked once, outside the loop, because every case reads the same picked rows.
    pick({kCleaning, kProperty});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const Receipt r = build(input(c.layout));
        // A failed ASSERT returns from the whole test, so the later layouts in the list are not
        // checked after it.
        ASSERT_EQ(r.sheets.size(), 1u);
        EXPECT_EQ(r.font, c.font);
        expectPage(r.sheets[0], c.cells);
    }
}

// Layout 2 holds seven rows on a sheet, so the eighth row starts a second sheet.
TEST_F(ReceiptTest, Layout2WithEightRowsTakesTwoSheets) {
    static constexpr const char* kAmounts[] = {"10,00", "20,00", "30,00", "40,00",
                                               "50,00", "60,00", "70,00", "80,00"};
    std::vector<Pick> rows;
    for (int i = 1; i <= 8; ++i) rows.push_back({100, "6", "12", i, kAmounts[i - 1]});
    // Only the first two rows carry a VAT or a surcharge, yet their 2,30 shows up on the second
    // sheet, after the eighth row.
    rows[0].KDV = "1,80";
    rows[1].GEC = "0,50";
    pick(rows);
    const Receipt r = build(input("2"));
    ASSERT_EQ(r.sheets.size(), 2u);

    const std::vector<Cell> header{{51, 1, "AB12 / 42"}, {51, 3, "15.03.2026"}, {9, 5, "55"}, {9, 6, "Özlem Koç"},
                                   {9, 7, kAddress}};
    std::vector<Cell> first = header;
    for (int i = 1; i <= 7; ++i) {
        first.push_back({1, 8 + i, yearPeriod(i)});
        first.push_back({50, 8 + i, "       " + QString::number(i * 10) + ",00"});
    }
    // A full sheet ends with the issuer, the sum of its amounts and its words.
    first.push_back({1, 18, "Ayşe Yılmaz"});
    // 10 + 20 + … + 70 = 280,00, the sum of the seven rows on this sheet.
    first.push_back({50, 18, "      280,00"});
    first.push_back({8, 19, "İkiyüzSeksen.TL"});
    expectPage(r.sheets[0], first);

    std::vector<Cell> second = header;
    second.push_back({1, 9, yearPeriod(8)});
    second.push_back({50, 9, "       80,00"});
    second.push_back({1, 10, "Kdv Tutarı:1,80 Gecikme Bedeli:0,50"});
    second.push_back({50, 10, "        2,30"});
    second.push_back({1, 18, "Ayşe Yılmaz"});
    // 362,30 = 280,00 from the first sheet + 80,00 + 2,30, so the second sheet's sum runs on from
    // the first.
    second.push_back({50, 18, "      362,30"});
    // The 30 kuruş of 362,30 are written in a word part of their own after the lira.
    second.push_back({8, 19, "ÜçyüzAltmışİki.TL Otuz.KR"});
    expectPage(r.sheets[1], second);
}

// capacity is the number of rows one sheet of the layout holds; picking capacity + 1 rows forces
// exactly one row onto a second sheet.
TEST_F(ReceiptTest, AFullSheetEndsAsItsLayoutSays) {
    struct Case {
        const char* layout;
        int capacity, firstLine, periodColumn;
        std::vector<Cell> end;  // what ends the full sheet
        int lines;              // lines of the full sheet
    };
    const Case cases[] = {
        {"3", 8, 9, 1, {{8, 19, "Ayşe Yılmaz"}, {1, 20, "Bu Belgeyi Saklayınız.."}}, 21},
        {"4", 7, 11, 1, {}, 18},  // no footer
        {"5", 12, 12, 55, {{65, 26, "      120,00"}, {20, 28, "YüzYirmi.TL"}, {22, 31, "Ayşe Yılmaz"}}, 32},
        {"7", 8, 10, 1, {}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        exec("DELETE FROM GECTHS");
        pick(std::vector<Pick>(static_cast<std::size_t>(c.capacity) + 1, {100, "6", "12", 0, "10,00"}));
        // Each row is picked with period 0; setting DONEM to KAYNO then gives every row its own
        // period 1, 2, …, which the period checks below rely on.
        exec("UPDATE GECTHS SET DONEM=KAYNO");
        const Receipt r = build(input(c.layout));
        ASSERT_EQ(r.sheets.size(), 2u);
        const CharPage& full = r.sheets[0];
        const int lastRow = c.firstLine + c.capacity - 1;
        // Only the first word is compared, which is the "2026/n" period, whatever description
        // follows it.
        EXPECT_EQ(textAt(full, lastRow, c.periodColumn).section(' ', 0, 0), "2026/" + QString::number(c.capacity));
        // mid(column) must equal the text whole, so nothing may follow it on that line.
        for (const Cell& cell : c.end) EXPECT_EQ(full.lines()[cell.line].mid(cell.column), cell.text);
        EXPECT_EQ(full.lines().size(), c.lines);
        EXPECT_EQ(textAt(r.sheets[1], c.firstLine, c.periodColumn).section(' ', 0, 0),
                  "2026/" + QString::number(c.capacity + 1));
    }
}

// Layout 6 fits eight rows on a sheet, so nine rows take two sheets.
TEST_F(ReceiptTest, Layout6RepeatsItsHeaderOnEverySheet) {
    std::vector<Pick> rows;
    for (int i = 1; i <= 9; ++i) rows.push_back({100, "6", "12", i, "10,00", "1,00"});
    pick(rows);
    const Receipt r = build(input("6"));
    ASSERT_EQ(r.sheets.size(), 2u);
    const QStringList first = r.sheets[0].lines();
    const QStringList second = r.sheets[1].lines();
    // Lines 0 to 12 are the header.
    EXPECT_EQ(first.mid(0, 13), second.mid(0, 13));
    EXPECT_EQ(textAt(r.sheets[1], 9, 84), "55");
    EXPECT_EQ(textAt(r.sheets[1], 11, 84), "15.03.2026");
    // Eight rows fill the first sheet; its totals line carries the sheet's
    // amounts and the VAT and surcharge since the first sheet.
    EXPECT_EQ(first[22].mid(30, 6), "2026/8");
    // 80,00 is eight rows of 10,00; the VAT column is eight rows of 1,00; the last column is 80,00
    // + 8,00 = 88,00.
    EXPECT_EQ(first[24], QString(40, ' ') + "       80,00   " + "        8,00 " + "        0,00     " + "       88,00");
    EXPECT_EQ(second[15].mid(30, 6), "2026/9");
    // The last column, 99,00, is nine rows of 10,00 plus nine of 1,00, so it sums all sheets so
    // far, while the first column holds only this sheet's 10,00.
    EXPECT_EQ(second[24], QString(40, ' ') + "       10,00   " + "        9,00 " + "        0,00     " + "       99,00");
    EXPECT_EQ(textAt(r.sheets[1], 25, 22), "Ayşe Yılmaz");
    EXPECT_EQ(textAt(r.sheets[1], 27, 11), "DoksanDokuz.TL");
}

TEST_F(ReceiptTest, ADescriptionStartingWithADashNamesThePayer) {
    struct Case {
        const char* layout;
        int line, column;
        const char* payer;
    };
    const Case cases[] = {
        {"0", 6, 9, "Özlem Koç"},  // layout 0 always names the registry record
        {"1", 5, 10, "-Ali Veli adına"},
        {"2", 6, 9, "-Ali Veli adına"},
        {"3", 5, 7, "8001 -Ali Veli adına"},
        {"4", 6, 12, "-Ali Veli adına"},
        {"5", 7, 26, "-Ali Veli adına"},
        {"6", 9, 15, "-Ali Veli adına"},
        {"7", 6, 11, "-Ali Veli adına"},
        {"F", 5, 10, "Özlem Koç-Ali Veli adına"},  // the defined layout: the name, then the description
    };
    pick({kCleaning});
    // The defined-layout row is left unchanged here; it exists so that code "F" builds a receipt.
    useLayout([](admin::LayoutRow&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ReceiptInput in = input(c.layout);
        in.EACIK = "-Ali Veli adına";
        const Receipt dashed = build(in);
        ASSERT_FALSE(dashed.sheets.empty());
        EXPECT_EQ(textAt(dashed.sheets[0], c.line, c.column), c.payer);
        // A description without the dash is not printed there.
        in.EACIK = "Ali Veli adına";
        const Receipt plain = build(in);
        // endsWith rather than equality, because some layouts put other text before the name, such
        // as layout 3's "8001 Özlem Koç".
        EXPECT_TRUE(textAt(plain.sheets[0], c.line, c.column).endsWith("Özlem Koç"));
    }
}

// The second row's 123.456,00 is ten characters wide, one more than the column usually gives.
TEST_F(ReceiptTest, AWiderAmountKeepsItsRightEdge) {
    pick({kCleaning, {200, "2", "20", 2, "123.456,00"}});
    const Receipt r = build(input("1"));
    ASSERT_EQ(r.sheets.size(), 1u);
    const QStringList lines = r.sheets[0].lines();
    // Width 6 holds up to 99.999; the decimals stay under each other.
    EXPECT_EQ(lines[14].mid(35), "   100,00");
    EXPECT_EQ(lines[15].mid(34), "123.456,00");
    // 123.576,50 is 123.456,00 plus kCleaning's 100,00 + 18,00 VAT + 2,50 surcharge.
    EXPECT_EQ(lines[21].mid(34), "123.576,50");
}

// An empty code, an unknown letter or digit, and a two-character code all give a receipt with no
// sheets.
TEST_F(ReceiptTest, OtherLayoutCodesPrintNothing) {
    pick({kCleaning});
    for (const char* layout : {"", "8", "X", "01"}) {
        SCOPED_TRACE(layout);
        EXPECT_TRUE(build(input(layout)).sheets.empty());
    }
}

TEST_F(ReceiptTest, MoreThanSevenVoucherPeriodsAreRefusedWhenPrintedByVoucher) {
    struct Case {
        const char* what;
        std::vector<Pick> rows;
        GroupPrintBox box;
        bool done;
    };
    std::vector<Pick> eight, sevenGroups;
    for (int i = 1; i <= 8; ++i) eight.push_back({100 + i, "6", "12", 1, "10,00"});
    sevenGroups = eight;
    // The eight rows are vouchers 101 to 108; moving the eighth onto voucher 107 makes it share
    // both voucher and period with the seventh, which leaves seven groups.
    sevenGroups[7].THKFISNO = 107;  // the same voucher and period as the seventh row
    const std::vector<Pick> seven(eight.begin(), eight.begin() + 7);
    const Case cases[] = {
        {"eight vouchers, box hidden", eight, {false, false}, false},
        {"seven vouchers, box hidden", seven, {false, false}, true},
        {"eight rows in seven groups, box hidden", sevenGroups, {false, false}, true},
        {"eight vouchers, box shown", eight, {true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM GECTHS");
        pick(c.rows);
        data::Transaction tr(db.db());
        // The first field of the box is what the case names call shown; a shown box lets eight
        // vouchers through.
        const Verdict v = printPreparation(tr, kWork, c.box);
        EXPECT_EQ(v.done, c.done);
        // A verdict that passes carries an empty message; only a refusal carries kTooManyPeriods.
        EXPECT_EQ(v.message, c.done ? QString() : kTooManyPeriods);
    }
}

}  // namespace
}  // namespace mrx::desk::test
