// Desk checks of the start sequence and the rules of which rights apply.

#include <gtest/gtest.h>

#include "support/qt_print.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

#include "session/desk_checks.h"
#include "app/frm_menu.h"
#include "app/shell_screens.h"
#include "app/entry_stubs.h"
#include "support/screen_fixture.h"
#include "data/generators.h"


namespace mrx::app {

namespace {

// Fixture for the desk checks: each case puts the session on a desk and a user, then runs
// runDeskChecks against the VEZNE and VEZUSR rows that addDesk writes.
class DeskChecks : public test::ScreenTest {
protected:
    // Writes a desk and one allowed user. For example, addDesk(2, 5) makes desk 2 named "Vezne 2"
    // with series "S2" and MAKNO 7, and lets only user 5 sit at it.
    void addDesk(int vezno, int allowedUser) {
        test::execute(db.db(), "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (" + std::to_string(vezno) +
                                   ",'Vezne " + std::to_string(vezno) + "','S" + std::to_string(vezno) + "',7)");
        test::execute(db.db(), "INSERT INTO VEZUSR (VEZNO,USRNO) VALUES (" + std::to_string(vezno) + "," +
                                   std::to_string(allowedUser) + ")");
    }
};

// Turns the UTF-8 message constants into QString, so they compare equal to what the recording
// messages hold.
QString msg(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TEST_F(DeskChecks, MessagesAndOutcomes) {
    // Desk 1 admits user 0, the user when login is off. Desk 2 admits only user 5. Every case
    // below leans on these two rows.
    addDesk(1, 0);
    addDesk(2, 5);
    struct Case {
        const char* why;
        int vezno;       // the workstation's desk
        int usrno;       // the logged-in user (0: login off)
        int chosen;      // what the desk choice returns (-1: not shown)
        // What runDeskChecks is expected to return.
        bool ready;
        // The exact messages expected, in the order they are shown.
        QStringList shown;
    };
    const Case cases[] = {
        {"desk and desk user exist", 1, 0, -1, true, {}},
        {"no desk: the cashier chooses one", 0, 0, 1, true, {msg(session::kChooseDeskMessage)}},
        {"no desk and the choice left with Esc", 0, 0, 0, false, {msg(session::kChooseDeskMessage), msg(session::kNoDeskMessage)}},
        {"a desk that no longer exists, kept by Esc", 9, 0, 9, false,
         {msg(session::kChooseDeskMessage), msg(session::kNoDeskMessage)}},
        {"login off needs a desk user 0", 2, 0, -1, false, {msg(session::kNotAtDeskMessage)}},
        {"the logged-in user is allowed at desk 2", 2, 5, -1, true, {}},
        {"the logged-in user is not allowed at desk 1", 1, 5, -1, false, {msg(session::kNotAtDeskMessage)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared so that each case sees only its own messages.
        messages.clear();
        session.settings.VEZNO = c.vezno;
        session.run.USRNO = c.usrno;
        bool asked = false;
        session::DeskInfo desk;
        // The chooser lambda notes that it was called and returns the case's choice. Returning 0
        // or the stale desk 9 stands for leaving the choice with Esc.
        const bool ready = runDeskChecks(session, messages, nullptr,
                                         [&](int) {
                                             asked = true;
                                             return c.chosen;
                                         },
                                         desk);
        EXPECT_EQ(ready, c.ready);
        // A chosen value of -1 means the chooser must not be called at all. For example, desk 1
        // with user 0 is ready without asking.
        EXPECT_EQ(asked, c.chosen >= 0);
        EXPECT_EQ(messages.shown(), c.shown);
        if (ready) {
            // Checked against settings.VEZNO after the run. In the case that chooses desk 1 from
            // desk 0, only a VEZNO set to 1 gives "1 / Vezne 1" and "S1", because desk 0 has no
            // row.
            EXPECT_EQ(desk.LVEZNE, QString("%1 / Vezne %1").arg(session.settings.VEZNO));
            EXPECT_EQ(session.run.SERI, QString("S%1").arg(session.settings.VEZNO));
            EXPECT_EQ(session.run.MAKNO, 7);
        }
    }
}

TEST_F(DeskChecks, GeneratorModeShowsTheSharedCounter) {
    addDesk(1, 0);
    session.settings.VEZNO = 1;
    // "G" makes the receipt number come from the shared MAKNO generator instead of the desk row's
    // MAKNO of 7.
    session.definitions.MAKNODUR = "G";
    data::setGenerator(session.IBTransaction1(), data::Generator::MAKNO, 880);
    session::DeskInfo desk;
    // An empty chooser is enough, because desk 1 exists and no choice is shown.
    ASSERT_TRUE(runDeskChecks(session, messages, nullptr, {}, desk));
    EXPECT_EQ(desk.MAKNO, 880);
    // The generator still reads 880 after the check, so showing the number did not advance it.
    EXPECT_EQ(data::currentId(session.IBTransaction1(), data::Generator::MAKNO), 880);  // only read
}

// The home screen's rights, driven through its buttons with the user's rows
// in the database.
class HomeScreenRights : public test::ScreenTest {
protected:
    // Login on or off, and the rows of user 1 loaded as a login loads them.
    // The home screen reads the definitions again when it is made.
    void prepare(bool loginOn, const std::vector<std::string>& rows) {
        // UDUR in the definitions switches login on with '1' and off with '0'.
        setTanim(loginOn ? "UDUR='1'" : "UDUR='0'");
        for (const std::string& row : rows) {
            // Each row string supplies KOD, G, K, D and S for user 1.
            test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1," + row + ")");
        }
        // Emptied first, so a login-off case runs with no rows loaded even when the table has
        // some.
        session.rights.clear();
        // Only with login on are user 1's rows loaded, the way a login loads them.
        if (loginOn) session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    }
};

// "Tahsilat Giriş" is refused only by G "H" of right 23, also with login
// off; "Şifre Değiş" opens the password screen, whose save button follows K
// or D of right 50 with login on and stays enabled with login off.
TEST_F(HomeScreenRights, EntryAndPasswordChangeFollowTheRowsOfTheUser) {
    struct Case {
        const char* why;
        bool loginOn;
        std::vector<std::string> rows;
        bool entryOpens;
        bool saveEnabled;
    };
    // The second case stores codes 230 and 5. Neither counts as right 23 or 50, so codes must
    // match whole, not by their start.
    const Case cases[] = {
        {"login off, rows not loaded", false, {"'23','H','H','H','H'", "'50','H','H','H','H'"}, true, true},
        {"login on, no rows of either code", true, {"'230','H','H','H','H'", "'5','E','E','E','E'"}, true, false},
        {"G E, K only", true, {"'23','E','H','H','H'", "'50','E','E','H','H'"}, true, true},
        {"G empty, D only", true, {"'23','','H','H','H'", "'50','E','H','E','H'"}, true, true},
        {"G H whatever else, neither K nor D", true, {"'23','H','E','E','E'", "'50','E','H','H','E'"}, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Rows from the previous case would otherwise still be in the table.
        test::execute(db.db(), "DELETE FROM RIGHTS");
        prepare(c.loginOn, c.rows);
        messages.clear();
        QStringList opened;
        // A fresh registry each round, in which the entry screens only record the kind they were
        // opened with.
        ui::ScreenRegistry screens;
        app::registerShellScreens(screens);
        test::recordEntryScreens(screens, opened);
        TFRMMENU menu(session, screens);
        menu.SpeedButton2Click();
        if (c.entryOpens) {
            // Kind "0" is the entry screen opened for the session's default THSFRM.
            EXPECT_EQ(opened, QStringList{"0"});
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8("DİKKAT! Giriş Yetkiniz Yoktur..")});
        }

        // This stays empty if the password screen never becomes the active modal window. The
        // assertion after the call catches that.
        std::optional<bool> enabled;
        // SifreDegisClick returns only when the modal password screen closes. So the screen is
        // inspected from a timer that fires inside that modal loop. The timer is parented to the
        // menu, which deletes it.
        auto* poll = new QTimer(&menu);
        QObject::connect(poll, &QTimer::timeout, &menu, [&, poll] {
            QWidget* screen = QApplication::activeModalWidget();
            // Ticks before the password screen is up, or with another window active, are ignored.
            if (!screen || screen->objectName() != QLatin1String("FRMPASDEG")) return;
            // Stopped first, so a later tick cannot act on the same screen a second time.
            poll->stop();
            enabled = screen->findChild<QPushButton*>("BitBtn1")->isEnabled();
            // BitBtn2 is clicked once BitBtn1's state is read, ending the modal screen so
            // SifreDegisClick returns.
            screen->findChild<QPushButton*>("BitBtn2")->click();
        });
        poll->start(20);
        menu.SifreDegisClick();
        ASSERT_TRUE(enabled.has_value()) << "the password screen did not open";
        EXPECT_EQ(*enabled, c.saveEnabled);
    }
}

}  // namespace mrx::app
