/*
 * Checks the desk definitions screen TFRMVEZTAN, whose DBGrid1 lists VEZNE rows plus a blank row
 * for a new desk, and whose DBGrid2 lists the VEZUSR users of the current desk, also plus a blank
 * row. Grid edits stay pending until BitBtn1Click (F5) saves them, and BitBtn2Click drops them.
 * The tests confirm this by reading committed rows through a separate read-only transaction.
 * Messages and yes/no answers go through the fixture's messages object, with each answer queued
 * before the action that asks. The last tests cover user 0 when login is off, and how RIGHTS rows
 * for codes 53 and 55 enable saving and deleting here and on TFRMFORMTAN.
 */
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "admin/desk_definitions.h"
#include "admin/frm_formtan.h"
#include "admin/frm_veztan.h"
#include "admin_fixture.h"
#include "support/hostile.h"

namespace mrx::admin {
namespace {

// Each test starts from desk 1 with user 0 (made by addDesk), desk 2 with users 1 and 2, and three
// named users in USERS. The desk grid therefore holds desks 1 and 2 and a blank row, and desk 2's
// user grid holds two names and a blank row.
class DeskDefinitionsTest : public test::AdminTest {
protected:
    void SetUp() override {
        test::AdminTest::SetUp();
        mrx::test::addDesk(db.db());  // desk 1 (this workstation's), user 0
        run("INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (2,'Su Veznesi','B',845)");
        for (const char* user : {"1,'Ayşe Yılmaz'", "2,'Mehmet Kaya'", "3,'Şükrü Öztürk'"}) {
            run(std::string("INSERT INTO USERS (HNO,ACIK) VALUES (") + user + ")");
        }
        run("INSERT INTO VEZUSR (VEZNO,USRNO) VALUES (2,1)");
        run("INSERT INTO VEZUSR (VEZNO,USRNO) VALUES (2,2)");
    }

    QTableWidget* desks() { return test::child<QTableWidget>(screen, "DBGrid1"); }
    QTableWidget* users() { return test::child<QTableWidget>(screen, "DBGrid2"); }
    // Both read through committed(), so they see only what the screen has committed and never its
    // pending edits; rows come ordered as 'a|b' strings joined with ';'.
    QString desksInDb() { return committed("SELECT VEZNO,VEZNE,SERI,MAKNO FROM VEZNE ORDER BY VEZNO"); }
    QString usersInDb() { return committed("SELECT VEZNO,USRNO FROM VEZUSR ORDER BY VEZNO,USRNO"); }

    QStringList gridRows(QTableWidget* g) {
        QStringList rows;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->columnCount(); ++c) cells << g->item(r, c)->text();
            rows << cells.join('|');
        }
        return rows;
    }
    // Makes each cell current before setting its text, as a user moving through the row would;
    // typing into the blank last row adds a desk.
    void typeRow(int row, const QStringList& cells) {
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            desks()->setCurrentCell(row, c);
            desks()->item(row, c)->setText(cells[c]);
        }
    }
    // Finds a desk by the number in column 0; on no match it records a failure but returns row 0
    // so the test goes on.
    int rowOf(int vezno) {
        for (int r = 0; r < desks()->rowCount(); ++r) {
            if (desks()->item(r, 0)->text() == QString::number(vezno)) return r;
        }
        ADD_FAILURE() << "no row for desk " << vezno;
        return 0;
    }
    // Chooses a user in a row of the users' grid through its drop-down.
    void chooseUser(int row, const QString& name) {
        QTableWidget* g = users();
        g->setCurrentCell(row, 0);
        // editItem opens the cell's editor, expected to be a combo box of user names; a failed
        // ASSERT_NE returns from this helper only.
        g->editItem(g->item(row, 0));
        auto* box = qobject_cast<QComboBox*>(g->indexWidget(g->model()->index(row, 0)));
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(box->findText(name));
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid takes the value queued
    }

    TFRMVEZTAN screen{session};
};

TEST_F(DeskDefinitionsTest, ShowsTheDesksAndTheCurrentDesksUsers) {
    screen.prepare();
    // The trailing '|||' is the blank row for a new desk.
    EXPECT_EQ(gridRows(desks()), (QStringList{"1|Merkez Vezne|AB12|41", "2|Su Veznesi|B|845", "|||"}));
    // Moving to desk 2's row refills DBGrid2 with that desk's VEZUSR users, again followed by a
    // blank row.
    desks()->setCurrentCell(1, 1);
    EXPECT_EQ(gridRows(users()), (QStringList{QString::fromUtf8("Ayşe Yılmaz"), "Mehmet Kaya", ""}));
    EXPECT_EQ(screen.windowTitle(), "VEZNETANIMLARI");
}

TEST_F(DeskDefinitionsTest, AddedAndChangedDesksAreSavedWithF5Only) {
    screen.prepare();
    typeRow(2, {"3", "Pazar Yeri", "C", "7"});
    typeRow(rowOf(2), {"2", QString::fromUtf8("Su İşleri"), "B", "900"});
    EXPECT_EQ(desksInDb(), "1|Merkez Vezne|AB12|41;2|Su Veznesi|B|845");  // nothing committed yet
    // One save commits the new desk 3 and the changed desk 2 together and sets the tag to 1.
    screen.BitBtn1Click();
    EXPECT_EQ(screen.tag(), 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
    EXPECT_EQ(desksInDb(), QString::fromUtf8("1|Merkez Vezne|AB12|41;2|Su İşleri|B|900;3|Pazar Yeri|C|7"));
}

TEST_F(DeskDefinitionsTest, F6RollsEverythingBack) {
    screen.prepare();
    typeRow(2, {"3", "Pazar Yeri", "C", "7"});
    // Desk 3 is typed and desk 2 is deleted after a yes, yet BitBtn2Click leaves both VEZNE and
    // VEZUSR as SetUp made them.
    desks()->setCurrentCell(rowOf(2), 1);
    messages.queueAnswer(true);
    screen.N1Click();
    screen.BitBtn2Click();
    EXPECT_EQ(screen.tag(), 0);
    EXPECT_EQ(desksInDb(), "1|Merkez Vezne|AB12|41;2|Su Veznesi|B|845");
    EXPECT_EQ(usersInDb(), "1|0;2|1;2|2");
}

TEST_F(DeskDefinitionsTest, RefusedRowStaysUnsaved) {
    const QString notNumbers = QStringLiteral("DİKKAT! Vezne No ve Makbuz No Sayı Olmalıdır..");
    const QString taken = QStringLiteral("DİKKAT! Bu Vezne Numarası Başka Bir Vezneye Ait..");
    struct Case {
        const char* why;
        QStringList cells;
        QString message;
    };
    const std::vector<Case> cases{
        {"no desk number", {"", "Yeni", "D", "1"}, notNumbers},
        {"desk number 0", {"0", "Yeni", "D", "1"}, notNumbers},
        {"desk number beyond the column's SMALLINT", {"32768", "Yeni", "D", "1"}, notNumbers},
        {"letters in the counter", {"4", "Yeni", "D", "1x"}, notNumbers},
        {"a desk number taken", {"2", "Yeni", "D", "1"}, taken},
    };
    // The fingerprint taken here and compared after all five cases shows that no refused save
    // changed anything in the database.
    const std::string before = mrx::test::fingerprint(db.db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        messages.clear();
        // Each case starts from a fresh prepare() and types into the blank row 2; a refused save
        // shows exactly one message and leaves the tag at 0, and BitBtn2Click then drops the row.
        screen.prepare();
        typeRow(2, c.cells);
        screen.BitBtn1Click();
        EXPECT_EQ(messages.shown(), QStringList{c.message});
        EXPECT_EQ(screen.tag(), 0);
        screen.BitBtn2Click();
        EXPECT_EQ(desksInDb(), "1|Merkez Vezne|AB12|41;2|Su Veznesi|B|845");
    }
    EXPECT_EQ(mrx::test::fingerprint(db.db()), before);
}

TEST_F(DeskDefinitionsTest, DeletingADeskTakesItsUsersAndNeedsAYes) {
    // The first pass answers no and saves, so desk 2 stays; the second answers yes, and its save
    // removes desk 2 together with both its VEZUSR rows.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        messages.clear();
        screen.prepare();
        desks()->setCurrentCell(rowOf(2), 1);
        messages.queueAnswer(yes);
        screen.N1Click();
        // N1Click asks kDeleteQuestion once per pass, and messages.clear() keeps the passes apart.
        EXPECT_EQ(messages.asked(), QStringList{QString::fromUtf8(kDeleteQuestion)});
        screen.BitBtn1Click();
    }
    EXPECT_EQ(desksInDb(), "1|Merkez Vezne|AB12|41");
    EXPECT_EQ(usersInDb(), "1|0");
}

TEST_F(DeskDefinitionsTest, OwnDeskCannotBeDeleted) {
    screen.prepare();
    desks()->setCurrentCell(rowOf(1), 1);
    messages.queueAnswer(true);
    // Desk 1 belongs to this workstation: N1Click only shows kOwnDeskMessage and never asks, so
    // the queued yes goes unused and the save keeps desk 1 and every user row.
    screen.N1Click();
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kOwnDeskMessage)});
    EXPECT_TRUE(messages.asked().isEmpty());
    screen.BitBtn1Click();
    EXPECT_EQ(committed("SELECT COUNT(*) FROM VEZNE WHERE VEZNO=1"), "1");
    EXPECT_EQ(usersInDb(), "1|0;2|1;2|2");
}

TEST_F(DeskDefinitionsTest, SavingReloadsTheWorkstationsSeriesAndCounter) {
    // Saving the workstation's own row copies its series and counter into session.run, here
    // changing AB12 and 41 to ZZ9 and 500.
    session.run.SERI = "AB12";
    session.run.MAKNO = 41;
    screen.prepare();
    typeRow(rowOf(1), {"1", "Merkez Vezne", "ZZ9", "500"});
    screen.BitBtn1Click();
    EXPECT_EQ(session.run.SERI, "ZZ9");
    EXPECT_EQ(session.run.MAKNO, 500);
}

TEST_F(DeskDefinitionsTest, UsersAreAddedChangedAndDeletedInTheGrid) {
    int tag = -1;
    mrx::test::whileShown(
        screen,
        [&] {
            // Desk 2 starts with Ayşe Yılmaz (1) in row 0, Mehmet Kaya (2) in row 1 and a blank
            // row 2.
            desks()->setCurrentCell(rowOf(2), 1);
            chooseUser(2, QString::fromUtf8("Şükrü Öztürk"));  // added
            chooseUser(0, "Mehmet Kaya");  // already at the desk: refused
            EXPECT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(users()->item(0, 0)->text(), QString::fromUtf8("Ayşe Yılmaz"));
            chooseUser(1, "Mehmet Kaya");  // unchanged: nothing written
            users()->setCurrentCell(1, 0);
            messages.queueAnswer(true);
            screen.N2Click();  // Mehmet Kaya goes
            chooseUser(0, "Mehmet Kaya");  // Ayşe Yılmaz becomes Mehmet Kaya
            // A new desk takes users once leaving the desk grid has posted it.
            typeRow(desks()->rowCount() - 1, {"5", "Yeni", "E", "0"});
            // Until the desk grid is left, the user grid is empty; moving focus from DBGrid1 to
            // DBGrid2 posts desk 5 and gives it one blank user row.
            EXPECT_EQ(users()->rowCount(), 0);
            desks()->setFocus();
            users()->setFocus();
            ASSERT_EQ(users()->rowCount(), 1);
            chooseUser(0, QString::fromUtf8("Ayşe Yılmaz"));
            // F5 saves every grid change at once: desk 2 now holds users 2 and 3, and desk 5 holds
            // user 1, beside desk 1's user 0.
            QTest::keyClick(&screen, Qt::Key_F5);
        },
        [&] { screen.BitBtn2Click(); }, [&] { tag = screen.showScreen(); });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(usersInDb(), "1|0;2|2;2|3;5|1");
}

TEST_F(DeskDefinitionsTest, WithLoginOffUserZeroCanBeGivenADesk) {
    // kLoginOffUser is the name user 0 is shown by while UDUR is '0'; the second half checks that
    // with UDUR '1' that name is not offered.
    const QString zero = QString::fromUtf8(kLoginOffUser);
    int tag = -1;
    session.definitions.UDUR = "0";
    mrx::test::whileShown(
        screen,
        [&] {
            // Desk 1 has user 0 already: shown by that name.
            EXPECT_EQ(users()->item(0, 0)->text(), zero);
            desks()->setCurrentCell(rowOf(2), 1);
            // Row 2 is desk 2's blank row, and user 0 is accepted there without a message.
            chooseUser(2, zero);
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
            QTest::keyClick(&screen, Qt::Key_F5);
        },
        [&] { screen.BitBtn2Click(); }, [&] { tag = screen.showScreen(); });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(usersInDb(), "1|0;2|0;2|1;2|2");

    // With login on there is no user 0 to choose.
    session.definitions.UDUR = "1";
    mrx::test::whileShown(
        screen,
        [&] {
            desks()->setCurrentCell(rowOf(2), 1);
            // After the first half desk 2 holds users 0, 1 and 2, so its blank row is now row 3;
            // this pass ends with BitBtn2Click and saves nothing.
            users()->setCurrentCell(3, 0);
            users()->editItem(users()->item(3, 0));
            auto* box = qobject_cast<QComboBox*>(users()->indexWidget(users()->model()->index(3, 0)));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->findText(zero), -1);
            EXPECT_NE(box->findText(QString::fromUtf8("Şükrü Öztürk")), -1);
        },
        [&] { screen.BitBtn2Click(); }, [&] { (void)screen.showScreen(); });
}

TEST_F(DeskDefinitionsTest, RightsApplyOnlyWithLoginOn) {
    // Each case writes RIGHTS rows for user 1 under codes 53 and 55, reloads them with
    // RIGHTSAKTAR, sets UDUR and prepares both screens.
    struct Case {
        const char* why;
        bool loginOn;
        const char* letters53;  // G,K,D,S of "53"; nullptr: no row
        const char* letters55;
        bool save53, delete53, save55;
    };
    // Read together, the cases show that with login on, saving follows D and both delete actions
    // follow S for code 53, TFRMFORMTAN's save follows D of code 55, and neither G nor K grants
    // anything; with login off every button stays enabled even when all letters are 'H'.
    const std::vector<Case> cases{
        {"login off: designed state", false, "'H','H','H','H'", "'H','H','H','H'", true, true, true},
        {"no rows: nothing granted", true, nullptr, nullptr, false, false, false},
        {"D only", true, "'E','E','E','H'", "'E','H','E','H'", true, false, true},
        {"S only, K is not D", true, "'E','E','H','E'", "'E','E','H','E'", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // RIGHTS is emptied first so each case sees only its own rows.
        run("DELETE FROM RIGHTS");
        for (const auto& [code, letters] : {std::pair{"53", c.letters53}, std::pair{"55", c.letters55}}) {
            if (letters == nullptr) continue;
            run(std::string("INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'") + code + "'," + letters + ")");
        }
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
        session.definitions.UDUR = c.loginOn ? "1" : "0";
        screen.prepare();
        EXPECT_EQ(test::child<QPushButton>(screen, "BitBtn1")->isEnabled(), c.save53);
        EXPECT_EQ(test::child<QAction>(screen, "N1")->isEnabled(), c.delete53);
        EXPECT_EQ(test::child<QAction>(screen, "N2")->isEnabled(), c.delete53);
        // BitBtn2Click leaves this screen before TFRMFORMTAN is prepared on the same session.
        screen.BitBtn2Click();
        TFRMFORMTAN layout(session);
        layout.prepare();
        EXPECT_EQ(test::child<QPushButton>(layout, "BitBtn1")->isEnabled(), c.save55);
    }
}

}  // namespace
}  // namespace mrx::admin
