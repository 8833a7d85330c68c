// How a receipt fills its sheets: a body that reaches the footer goes on to
// a new sheet, a field never prints over the next one on its line, and the
// subscribers printed are those whose debts were paid.

#include <gtest/gtest.h>

#include "desk/receipt/receipt_fixture.h"

namespace mrx::desk::test {
namespace {

class ReceiptSheetTest : public ReceiptTest {
protected:
    // `count` rows of 10,00, each of its own period (1, 2, ...).
    void pickRows(int count) {
        pick(std::vector<Pick>(static_cast<std::size_t>(count), {100, "6", "12", 0, "10,00"}));
        exec("UPDATE GECTHS SET DONEM=KAYNO");
    }
};

TEST_F(ReceiptSheetTest, ALongBodyGoesOnToNewSheetsAboveTheFooter) {
    struct Case {
        const char* layout;
        int rows;
        std::size_t sheets;
        int firstLine, footerLine;
        QString total;  // the grand total at the footer's first line
    };
    const Case cases[] = {
        {"0", 10, 1, 10, 20, "      100,00.TL"},  // lines 10-19: exactly full
        {"0", 25, 3, 10, 20, "      250,00.TL"},
        {"1", 7, 1, 14, 21, "    70,00"},
        {"1", 8, 2, 14, 21, "    80,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " with " + std::to_string(c.rows) + " rows");
        exec("DELETE FROM GECTHS");
        pickRows(c.rows);
        const Receipt r = build(input(c.layout));
        ASSERT_EQ(r.sheets.size(), c.sheets);
        int printed = 0;
        for (std::size_t s = 0; s < r.sheets.size(); ++s) {
            const QStringList lines = r.sheets[s].lines();
            const bool last = s + 1 == r.sheets.size();
            // Every sheet repeats the header; only the last one has the footer.
            EXPECT_EQ(lines.mid(0, c.firstLine), r.sheets[0].lines().mid(0, c.firstLine));
            if (!last) {
                EXPECT_EQ(lines.size(), c.footerLine) << "sheet " << s;
            } else {
                ASSERT_GT(lines.size(), c.footerLine);
                EXPECT_TRUE(lines[c.footerLine].endsWith(c.total)) << lines[c.footerLine].toStdString();
            }
            for (int line = c.firstLine; line < c.footerLine && printed < c.rows; ++line) {
                if (lines.value(line).trimmed().isEmpty()) break;
                ++printed;
            }
        }
        EXPECT_EQ(printed, c.rows);
    }
}

TEST_F(ReceiptSheetTest, Layout0With25LinesPrintsTheFooterOnceOnItsLastSheet) {
    pickRows(25);
    const Receipt r = build(input("0"));
    ASSERT_EQ(r.sheets.size(), 3u);
    std::vector<Cell> header{{51, 2, "42"}, {51, 3, "15.03.2026"}, {9, 5, "55 / 8001"}, {9, 6, "Özlem Koç"},
                             {9, 7, kAddress}, {45, 7, "Ocak"}};
    for (std::size_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        std::vector<Cell> cells = header;
        const int first = static_cast<int>(s) * 10 + 1;
        for (int period = first; period < first + 10 && period <= 25; ++period) {
            const int line = 10 + period - first;
            cells.push_back({1, line, "2026/" + QString::number(period) + " Cevre Temizlik Vergisi"});
            cells.push_back({45, line, "       10,00.TL"});
        }
        if (s == 2) {
            cells.push_back({45, 20, "      250,00.TL"});
            cells.push_back({8, 21, "İkiyüzElli.TL"});
            cells.push_back({8, 22, "Ayşe Yılmaz"});
        }
        expectPage(r.sheets[s], cells);
    }
}

TEST_F(ReceiptSheetTest, AFieldIsCutBeforeTheNextFieldOnItsLine) {
    const QString longAddress = QStringLiteral("Cumhuriyet Mahallesi Gazi Mustafa Kemal Atatürk Bulvarı No:125 Daire:7");
    const QString longName = QStringLiteral("Özlem Koç Ve Ortakları İnşaat Turizm Sanayi Ticaret Limited Şirketi");
    struct Case {
        const char* layout;
        int line, column, nextColumn;
        QString next;  // the next field, printed whole
        bool address;  // the address is cut, otherwise the name
    };
    const Case cases[] = {
        {"0", 7, 9, 45, "Ocak", true},      // the address before the period name
        {"5", 8, 26, 76, "15.03.2026", true},  // the address before the date
        {"5", 7, 26, 76, "55", false},        // the name before the subscriber
        {"6", 9, 15, 84, "55", false},
        {"7", 6, 11, 41, "Genel", false},
        {"F", 6, 10, 40, "8001", true},  // the defined layout with the registry number beside the address
    };
    pick({kCleaning});
    useLayout([](admin::LayoutRow& row) {
        row.numbers["SCLNO1"] = 6;
        row.numbers["SCLNO2"] = 40;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ReceiptInput in = input(c.layout);
        in.STADR = longAddress;
        in.STBILGI = longName;
        const Receipt r = build(in);
        ASSERT_FALSE(r.sheets.empty());
        const QString line = r.sheets[0].lines().value(c.line);
        const QString whole = c.address ? longAddress : longName;
        const int room = c.nextColumn - c.column - 1;  // one blank kept before the next field
        EXPECT_EQ(line.mid(c.column, room).trimmed(), whole.left(room).trimmed());
        EXPECT_EQ(line.mid(c.nextColumn).section(QStringLiteral("  "), 0, 0), c.next);
    }
}

TEST_F(ReceiptSheetTest, TheSubscribersPrintedAreThoseOfThePaidLines) {
    struct Case {
        const char* what;
        std::vector<int> subscribers;  // of the picked rows
        QString layout0, layout2;
    };
    const Case cases[] = {
        {"one subscriber, not the opener's", {70001}, "70001 / 8001", "70001"},
        {"two subscribers", {70002, 70001, 70002}, "70001/70002 / 8001", "70001/70002"},
        {"rows of no subscriber: the chosen one", {0}, "10001 / 8001", "10001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM GECTHS");
        std::vector<Pick> rows;
        for (int mukno : c.subscribers) rows.push_back({100, "6", "12", 1, "10,00", "0,00", "0,00", mukno});
        pick(rows);
        ReceiptInput in = input("0");
        in.THSMUKNO = 10001;  // the screen was opened for another subscriber
        EXPECT_EQ(build(in).sheets.at(0).lines().value(5).mid(9), c.layout0);
        in.BFORM = "2";
        EXPECT_EQ(build(in).sheets.at(0).lines().value(5).mid(9), c.layout2);
    }
}

}  // namespace
}  // namespace mrx::desk::test
