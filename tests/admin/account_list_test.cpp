/*
 * Checks the accrual-account list screen TFRMHESLST and the Turkish-aware helpers it rests on.
 * turkishUpper folds case while keeping dotted and dotless i apart. findAccount returns the index
 * of the first row whose name starts with the typed text under that folding, or -1 when no name
 * does. The fixture fills HESKOD with six rows, and the screen shows a filtered, code-ordered grid
 * of them. The modal tests type into Edit1 or press keys while the screen is shown, then read the
 * returned tag and the chosen account.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "admin/account_list.h"
#include "admin/frm_heslst.h"
#include "admin_fixture.h"

namespace mrx::admin {
namespace {

TEST(TurkishCase, UpperCaseKeepsDottedAndDotlessApart) {
    EXPECT_EQ(turkishUpper(QString::fromUtf8("içme ılık")), QString::fromUtf8("İÇME ILIK"));
    EXPECT_EQ(turkishUpper(QString::fromUtf8("İI şğüöç")), QString::fromUtf8("İI ŞĞÜÖÇ"));
}

class AccountListTest : public test::AdminTest {
protected:
    void SetUp() override {
        test::AdminTest::SetUp();
        // Only rows with TUR '6' and ITUR '2' are listed, so '09' with ITUR '1' and '01' with TUR
        // '1' never reach the grid.
        for (const char* row : {"'6','05','Işık Bedeli','H','E','2'", "'6','02','İÇME SUYU','E','H','2'",
                                "'6','07','ISITMA','H','H','2'", "'6','03','ilan reklam','H','H','2'",
                                "'6','09','İçme Suyu Eski','H','H','1'", "'1','01','İçme Suyu Tarifesi','H','H','2'"}) {
            run(std::string("INSERT INTO HESKOD (TUR,YHKOD,YHADI,KDV,GEC,ITUR) VALUES (") + row + ")");
        }
    }
    QTableWidget* grid() { return test::child<QTableWidget>(screen, "DBGrid1"); }
    // Reads column 0, the YHKOD of the grid's current row.
    QString currentCode() { return grid()->item(grid()->currentRow(), 0)->text(); }

    TFRMHESLST screen{session};
};

TEST_F(AccountListTest, ListsTheGeneralAccrualAccountsByCode) {
    screen.prepare();
    QStringList rows;
    for (int r = 0; r < grid()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid()->columnCount(); ++c) cells << grid()->item(r, c)->text();
        rows << cells.join('|');
    }
    // Rows come in YHKOD order with the columns YHKOD, YHADI, KDV and GEC, and each name keeps the
    // case it was stored in.
    EXPECT_EQ(rows, (QStringList{QString::fromUtf8("02|İÇME SUYU|E|H"), "03|ilan reklam|H|H",
                                 QString::fromUtf8("05|Işık Bedeli|H|E"), "07|ISITMA|H|H"}));
    EXPECT_EQ(currentCode(), "07");  // the last row
    // BitBtn3 stays hidden once prepare() has run.
    EXPECT_FALSE(test::child<QPushButton>(screen, "BitBtn3")->isVisibleTo(&screen));
}

TEST(AccountSearch, FindsTheFirstNameStartingWithTheTextTheTurkishWay) {
    std::vector<AccountRow> rows;
    for (const char* name : {"İÇME SUYU", "ilan reklam", "Işık Bedeli", "ISITMA"}) {
        rows.push_back({{}, QString::fromUtf8(name), {}, {}});
    }
    struct Case {
        const char* typed;
        int row;  // -1: none
    };
    // Typed text and names are folded by the same rule before the prefix match, so 'içme' and 'İÇ'
    // both reach İÇME SUYU, while 'ıçme' folds to IÇME and matches none.
    const std::vector<Case> cases{
        {"içme", 0},
        {"İÇ", 0},
        {"ıçme", -1},  // dotless ı is not i
        {"ışık", 2},
        {"IŞI", 2},
        {"ISIK", -1},  // S is not Ş
        {"ısı", 3},    // ISITMA
        {"isi", -1},   // İSİ
        {"İLAN", 1},   // lower-case names fold the same way
        {"I", 2},      // the first of two
        {"", 0},
        {"x' OR '1'='1", -1},
    };
    // Text with quotes, as in the last case, is matched as plain characters and finds no name.
    for (const Case& c : cases) EXPECT_EQ(findAccount(rows, QString::fromUtf8(c.typed)), c.row) << c.typed;
}

TEST_F(AccountListTest, TypingMovesTheListAndEnterChooses) {
    int tag = -1;
    QStringList visited;
    test::whileShown(
        screen,
        [&] {
            auto* edit = test::child<QLineEdit>(screen, "Edit1");
            // Edit1 holds the focus as soon as the screen is shown, so keys reach it without a
            // click.
            EXPECT_EQ(QApplication::focusWidget(), edit);
            // Each letter moves on; one without a match leaves the row.
            for (const char* letter : {"i", "ç", "x"}) {
                test::typeInto(edit, QString::fromUtf8(letter));
                visited << currentCode();
            }
            edit->clear();
            // After clearing, 'ışı' folds to IŞI and moves the list to 05, Işık Bedeli.
            test::typeInto(edit, QString::fromUtf8("ışı"));
            visited << currentCode();
            // Return chooses the current row, which ends the screen with tag 1.
            QTest::keyClick(edit, Qt::Key_Return);
        },
        [&] { screen.BitBtn2Click(); }, [&] { tag = screen.showScreen(); });
    // 'i' and 'iç' both land on 02, and 'içx' matches nothing, so the row stays at 02.
    EXPECT_EQ(visited, (QStringList{"02", "02", "02", "05"}));
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(screen.chosen().TUR, "6");
    EXPECT_EQ(screen.chosen().YHKOD, "05");
}

TEST_F(AccountListTest, EscLeavesWithoutAnAccount) {
    int tag = -1;
    test::whileShown(
        screen, [&] { QTest::keyClick(&screen, Qt::Key_Escape); }, [&] { screen.BitBtn2Click(); },
        [&] { tag = screen.showScreen(); });
    // Esc ends with tag 0 and leaves chosen() with an empty YHKOD.
    EXPECT_EQ(tag, 0);
    EXPECT_TRUE(screen.chosen().YHKOD.isEmpty());

    // F5 chooses the current row, which after prepare() is the last one, 07.
    test::whileShown(
        screen, [&] { QTest::keyClick(&screen, Qt::Key_F5); }, [&] { screen.BitBtn2Click(); },
        [&] { tag = screen.showScreen(); });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(screen.chosen().YHKOD, "07");
}

}  // namespace
}  // namespace mrx::admin
