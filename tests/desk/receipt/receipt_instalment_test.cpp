// The receipt of an instalment collection on the built-in layouts: each
// instalment is one line "<n>. Taksit Ödemesi", amounts are a character
// narrower, layouts 3 and 4 end their sheets in their own places and
// layouts 6 and 7 print nothing.

#include <gtest/gtest.h>

#include "desk/receipt/receipt_fixture.h"

namespace mrx::desk::test {
namespace {

// Instalments `from` to `to` of 10,00, one a line from `line` on.
std::vector<Cell> instalments(int from, int to, int line, int amountColumn) {
    std::vector<Cell> cells;
    for (int n = from; n <= to; ++n, ++line) {
        cells.push_back({1, line, QString::number(n) + ". Taksit Ödemesi"});
        cells.push_back({amountColumn, line, "      10,00"});
    }
    return cells;
}

// A sheet: its header, body and end.
std::vector<Cell> sheet(std::vector<Cell> cells, const std::vector<Cell>& body, const std::vector<Cell>& end) {
    cells.insert(cells.end(), body.begin(), body.end());
    cells.insert(cells.end(), end.begin(), end.end());
    return cells;
}

class InstalmentReceiptTest : public ReceiptTest {
protected:
    // Instalments 1 to `count` of plan 7, 10,00 each; the first with `gec`.
    void pickPlan(int count, const char* gec = "0,00") {
        std::vector<Instalment> rows;
        for (int n = 1; n <= count; ++n) rows.push_back({7, n, "10,00", n == 1 ? gec : "0,00"});
        pickInstalments(rows);
    }
};

TEST_F(InstalmentReceiptTest, Layout0NamesTheInstalmentsAndTheSubscriberTheScreenWasOpenedWith) {
    // The instalments belong to subscriber 77; the screen was opened for 55.
    pickInstalments({{7, 2, "150,00", "0,00", "2", 77},
                     {7, 3, "150,00", "12,35", "2", 77},
                     {7, 10, "1.250,00", "0,00", "2", 77}});
    const Receipt r = build(instalmentInput("0"));
    ASSERT_EQ(r.sheets.size(), 1u);
    expectPage(r.sheets[0], {{51, 2, "42"},
                             {51, 3, "15.03.2026"},
                             {9, 5, "55 / 8001"},
                             {9, 6, "Özlem Koç"},
                             {9, 7, kAddress},  // no period name: instalments have none
                             {1, 10, "2. Taksit Ödemesi"},
                             {45, 10, "     150,00.TL"},
                             {1, 11, "3. Taksit Ödemesi"},
                             {45, 11, "     150,00.TL"},
                             {1, 12, "10. Taksit Ödemesi"},
                             {45, 12, "   1.250,00.TL"},
                             {1, 13, "Gecikme Bedeli"},
                             {45, 13, "      12,35.TL"},
                             {45, 20, "   1.562,35.TL"},
                             {8, 21, "BinBeşyüzAltmışİki.TL OtuzBeş.KR"},
                             {8, 22, "Ayşe Yılmaz"}});
}

TEST_F(InstalmentReceiptTest, Layout3OverTwoSheets) {
    pickPlan(9);  // body lines 9 to 16: eight instalments fill a sheet
    const Receipt r = build(instalmentInput("3"));
    ASSERT_EQ(r.sheets.size(), 2u);
    const std::vector<Cell> header{
        {51, 1, "42"}, {51, 3, "15.03.2026"}, {10, 4, "8001"}, {10, 5, "Özlem Koç"}, {10, 6, kAddress}};
    expectPage(r.sheets[0], sheet(header, instalments(1, 8, 9, 50),
                                  {{8, 19, "Ayşe Yılmaz"}, {1, 20, "Bu Belgeyi Saklayınız.."}}));
    expectPage(r.sheets[1], sheet(header, instalments(9, 9, 9, 50),
                                  {{50, 17, "      90,00"}, {8, 18, "Doksan.TL"}, {7, 20, "Ayşe Yılmaz"}}));
}

TEST_F(InstalmentReceiptTest, Layout4OverTwoSheets) {
    // Body lines 11 to 17: the first instalment's surcharge takes a line of
    // its own, so the seventh instalment begins the second sheet.
    pickPlan(7, "1,50");
    const Receipt r = build(instalmentInput("4"));
    ASSERT_EQ(r.sheets.size(), 2u);
    EXPECT_EQ(r.font, (ReceiptFont{9, false, false}));
    const std::vector<Cell> header{
        {68, 3, "AB12-42"}, {68, 4, "15.03.2026"}, {12, 5, "55"}, {12, 6, "Özlem Koç"}, {12, 8, kAddress}};
    std::vector<Cell> body = instalments(1, 1, 11, 65);
    body.push_back({1, 12, "Gecikme Bedeli:1,50"});
    body.push_back({65, 12, "       1,50"});
    // A full sheet ends with the sum of its instalments, in words, and the issuer.
    expectPage(r.sheets[0], sheet(header, sheet(body, instalments(2, 6, 13, 65), {}),
                                  {{65, 22, "      60,00"}, {10, 24, "Altmış.TL"}, {10, 25, "Ayşe Yılmaz"}}));
    expectPage(r.sheets[1], sheet(header, instalments(7, 7, 11, 65),
                                  {{60, 20, "      71,50"}, {10, 22, "YetmişBir.TL Elli.KR"}, {10, 23, "Ayşe Yılmaz"}}));
}

TEST_F(InstalmentReceiptTest, Layouts6And7PrintNothing) {
    pickPlan(2);
    for (const char* layout : {"6", "7"}) {
        SCOPED_TRACE(layout);
        EXPECT_TRUE(build(instalmentInput(layout)).sheets.empty());
        // A collection's receipt of the same layout is printed.
        EXPECT_EQ(build(input(layout)).sheets.size(), 1u);
    }
}

// An instalment's VAT is shown only by layout 5's line; the surcharge by
// every layout. Layout 1 keeps its amounts six wide.
TEST_F(InstalmentReceiptTest, OnlyLayout5ShowsVat) {
    pickInstalments({{7, 2, "150,00"}, {7, 3, "150,00", "12,35"}});
    exec("UPDATE GECTHS SET KDV=1 WHERE KAYNO=1");
    struct Case {
        const char* layout;
        Cell row, rowAmount, line, lineAmount;
    };
    const Case cases[] = {
        {"0", {1, 10, "2. Taksit Ödemesi"}, {45, 10, "150,00.TL"}, {1, 12, "Gecikme Bedeli"}, {45, 12, "12,35.TL"}},
        {"1", {1, 14, "2. Taksit Ödemesi"}, {35, 14, "150,00"}, {1, 16, "Gecikme Bedeli Tutarı"}, {35, 16, "12,35"}},
        {"2", {1, 9, "2. Taksit Ödemesi"}, {50, 9, "150,00"}, {1, 11, "Gecikme Bedeli:12,35"}, {50, 11, "12,35"}},
        {"5", {15, 12, "2. Taksit Ödemesi"}, {65, 12, "150,00"},
         {15, 14, "Kdv Tutarı:1,00 Gecikme Bedeli:12,35"}, {65, 14, "13,35"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const Receipt r = build(instalmentInput(c.layout));
        ASSERT_EQ(r.sheets.size(), 1u);
        const CharPage& page = r.sheets[0];
        EXPECT_EQ(textAt(page, c.row.line, c.row.column), c.row.text);
        EXPECT_EQ(textAt(page, c.line.line, c.line.column), c.line.text);
        // Amounts end where a width of 8 (layout 1: 6) and the decimals end.
        const int width = QLatin1String(c.layout) == QLatin1String("1") ? 6 : 8;
        for (const Cell& amount : {c.rowAmount, c.lineAmount}) {
            const QString field = page.lines().value(amount.line).mid(amount.column, width + 3 + 3);
            EXPECT_EQ(field.trimmed(), amount.text);
            EXPECT_EQ(field.indexOf(amount.text) + amount.text.size(), width + 3 + (amount.text.endsWith("TL") ? 3 : 0))
                << field.toStdString();
        }
        // No line names VAT but layout 5's.
        const QString text = page.toText();
        EXPECT_EQ(text.contains("Kdv") || text.contains("K.D.V") || text.contains("Katma"),
                  QLatin1String(c.layout) == QLatin1String("5"));
    }
}

}  // namespace
}  // namespace mrx::desk::test
