/*
 * Tests the settings screen and the main form by driving their widgets as a user would.
 * SystemScreenTest types into the screen's fields, reads the labels derived from them and presses
 * save. It then checks three things: the messages the fixture recorded, the screen's tag() and the
 * session's connection and stored settings. MainFormTest shows the main form and waits for its
 * started signal, whose first argument tells whether startup ended ready. The login dialogs and
 * the settings screen are modal, so they are answered from timers set up before the call that
 * opens them.
 */
#include "support/screen_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "session/database_file.h"
#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "app/frm_psswd.h"
#include "common/scramble.h"
#include "app/frm_system.h"
#include "common/clock.h"

namespace mrx::app {
namespace {

using test::find;

// The screen member is built when the fixture is, but prepare() runs only after the base SetUp, so
// the fields it fills come from the session state the base fixture has already set up;
// ShowsTheStoredSettings depends on that order.
class SystemScreenTest : public test::ScreenTest {
protected:
    void SetUp() override {
        test::ScreenTest::SetUp();
        screen.prepare();
    }
    // Server and folder are cleared and then typed key by key, so the screen's edit handlers fire
    // as they would for a user and the derived labels update after each field.
    void fill(const QString& server, const QString& folder, const QString& year) {
        for (auto [name, text] : {std::pair{"Edit1", server}, std::pair{"Edit2", folder}}) {
            QLineEdit* edit = find<QLineEdit>(screen, name);
            edit->clear();
            QTest::keyClicks(edit, text);
        }
        // The year field is emptied with setText and its cursor put at the start, so the typed
        // digits land from the first position.
        QLineEdit* yearEdit = find<QLineEdit>(screen, "MaskEdit1");
        yearEdit->setText(QString());
        yearEdit->setCursorPosition(0);
        QTest::keyClicks(yearEdit, year);
    }
    QString label(const char* name) { return find<QLabel>(screen, name)->text(); }
    // Presses the save button; the outcome is read back from the recorded messages, tag() and the
    // session.
    void save() { find<QPushButton>(screen, "BitBtn2")->click(); }

    TFRMSYSTEM screen{session};
};

// The folder and year come from the fixture's store, and the file label is built from the year:
// 2026 gives MRX2026.GDB.
TEST_F(SystemScreenTest, ShowsTheStoredSettings) {
    EXPECT_EQ(find<QLineEdit>(screen, "Edit2")->text(), db.folder());
    EXPECT_EQ(find<QLineEdit>(screen, "MaskEdit1")->text(), "2026");
    EXPECT_EQ(find<QLineEdit>(screen, "EDCSET")->text(), "1");
    EXPECT_EQ(label("STDOSYA"), "MRX2026.GDB");
    EXPECT_EQ(screen.windowTitle(), QString::fromUtf8("SİSTEM TANIMLARI"));
}

// The file name is MRX, then the year, then .GDB; the full string puts the server and a colon in
// front only when a server is given.
TEST_F(SystemScreenTest, FileNameAndConnectionStringFollowTheFields) {
    const QString sep = QDir::separator();
    struct Case {
        QString server, folder, year, file, full;
    };
    // With server "sunucu", folder "/veri" and year 2024, the result is "sunucu:/veri" + separator
    // + "MRX2024.GDB". The third case keeps the server's slash and the drive letter's colon
    // exactly as typed.
    const std::vector<Case> cases{
        {"", "/veri", "2023", "MRX2023.GDB", "/veri" + sep + "MRX2023.GDB"},
        {"sunucu", "/veri", "2024", "MRX2024.GDB", "sunucu:/veri" + sep + "MRX2024.GDB"},
        {"10.0.0.5/3051", "C:\\VERI", "2025", "MRX2025.GDB", "10.0.0.5/3051:C:\\VERI" + sep + "MRX2025.GDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full.toStdString());
        fill(c.server, c.folder, c.year);
        EXPECT_EQ(label("STDOSYA"), c.file);
        EXPECT_EQ(label("STFULL"), c.full);
    }
}

// chooseFile is replaced so no real dialog opens. The folder comes from the chosen path and the
// year from the file name, so "X:\VERI.2019\MRX2023.GDB" gives year 2023, not the 2019 in the
// folder name.
TEST_F(SystemScreenTest, BrowseTakesFolderAndYearFromTheChosenFile) {
    QString startedIn;
    screen.chooseFile = [&](QWidget*, const QString& start) {
        startedIn = start;
        return QStringLiteral("X:\\VERI.2019\\MRX2023.GDB");
    };
    find<QToolButton>(screen, "SpeedButton2")->click();
    // The browse starts in the folder already in the field.
    EXPECT_EQ(startedIn, db.folder());
    EXPECT_EQ(find<QLineEdit>(screen, "Edit2")->text(), "X:\\VERI.2019");
    EXPECT_EQ(find<QLineEdit>(screen, "MaskEdit1")->text(), "2023");
    EXPECT_EQ(label("STDOSYA"), "MRX2023.GDB");

    // An empty path counts as a cancelled choice and leaves the fields as they were.
    screen.chooseFile = [](QWidget*, const QString&) { return QString(); };  // cancelled
    find<QToolButton>(screen, "SpeedButton2")->click();
    EXPECT_EQ(find<QLineEdit>(screen, "MaskEdit1")->text(), "2023");
}

TEST_F(SystemScreenTest, RefusalsKeepTheScreenAndTheConnection) {
    const QDir folder(db.folder());
    // A file named for year 2020 holds plain text, so its name exists but it cannot be opened as a
    // database.
    QFile junk(folder.filePath("MRX2020.GDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("bu bir veritabanı değil");
    junk.close();
    // The path in use before any refusal; each case must leave it unchanged.
    const std::string before = session.IBDATABASE().params().database;
    struct Case {
        QString folder, year;
        const char* message;
    };
    // The folder check comes before the file check, so a missing folder with a missing file shows
    // only kFolderMissing.
    const std::vector<Case> cases{
        {folder.filePath("yok"), "2019", session::kFolderMissing},  // folder and file missing: the folder wins
        {db.folder(), "2019", session::kFileMissing},
        {db.folder(), "2020", kSettingsWrong},  // the file is there but is no database
    };
    // After every refusal, four things must hold: one message, tag() still 0, the same connection
    // and the stored year still 2026.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        fill("", c.folder, c.year);
        save();
        EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(screen.tag(), 0);
        ASSERT_TRUE(session.connected());
        EXPECT_EQ(session.IBDATABASE().params().database, before);
        EXPECT_EQ(session.store().value("YIL").toString(), "2026");
    }
}

// Saving onto a second database switches the live connection to it with no message and sets tag()
// to 1.
TEST_F(SystemScreenTest, SavingSwitchesToTheNewDatabaseAndWritesTheKey) {
    mrx::test::TempDatabase other;
    fill("", other.folder(), "2026");
    // An empty character-set field turns win1254 off and is stored as an empty ChSet.
    find<QLineEdit>(screen, "EDCSET")->setText("");
    save();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(screen.tag(), 1);
    EXPECT_EQ(QString::fromStdString(session.IBDATABASE().params().database),
              QDir(other.folder()).filePath("MRX2026.GDB"));
    EXPECT_FALSE(session.IBDATABASE().params().win1254);
    EXPECT_EQ(session.store().value("YOL").toString(), other.folder());
    EXPECT_EQ(session.store().value("ChSet").toString(), "");
    session.disconnect();  // before `other` is dropped
}

// The screen must be the active window for the key clicks to reach it. F5 saves and shows the
// missing-folder message, and F6 hides the screen with tag() still 0.
TEST_F(SystemScreenTest, FunctionKeysSaveAndLeave) {
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    fill("", QDir(db.folder()).filePath("yok"), "2026");
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_EQ(messages.last(), QString::fromUtf8(session::kFolderMissing));
    QTest::keyClick(&screen, Qt::Key_F6);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.tag(), 0);
}

class MainFormTest : public test::ScreenTest {
protected:
    // The extra desk row lets the form's desk checks pass at startup.
    void SetUp() override { test::addDesk(db.db()); }  // the main form connects by itself
    // The spy is made before show(), so a started signal sent while showing is still caught. The
    // wait gives up after 10 s, and a ready form is made active so that later key clicks reach it.
    bool start(TFRMMENU& menu) {
        QSignalSpy started(&menu, &TFRMMENU::started);
        menu.show();
        if (!started.wait(10000)) return false;
        const bool ready = started.first().first().toBool();
        if (ready) {
            menu.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&menu));
        }
        return ready;
    }
};

// The fixed clock stays in place only for the start, which reads the time and date from it.
TEST_F(MainFormTest, OpensOnTheDatabaseAndShowsTheSettings) {
    setTanim("KURUM='Deneme Belediyesi', RNK='M'");
    FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 33)));
    setProgramClock(&clock);
    TFRMMENU menu(session, test::programScreens());
    EXPECT_TRUE(start(menu));
    setProgramClock(nullptr);
    // RNK='M' in the definitions row sets the form's colour scheme, which the palette check reads
    // back.
    EXPECT_EQ(menu.windowTitle(), QString::fromUtf8("Dorva Yazılım - Vezne tahsilat programı"));
    EXPECT_EQ(find<QLabel>(menu, "KURUM")->text(), "Deneme Belediyesi");
    EXPECT_EQ(find<QLabel>(menu, "LBLYIL")->text(), "2026");
    EXPECT_EQ(find<QLabel>(menu, "STSAAT")->text(), "09:05");
    EXPECT_EQ(find<QLabel>(menu, "LUSR")->text(), "");  // a first start offers no login name
    EXPECT_EQ(find<QLabel>(menu, "LVER")->text(), "23.003");
    EXPECT_EQ(find<QLabel>(menu, "LGUNC")->text(), QString::fromUtf8("Günc.5"));
    EXPECT_EQ(find<QComboBox>(menu, "CBStil")->currentText(), "Windows");
    EXPECT_EQ(menu.palette().color(QPalette::Window), QColor(0x00, 0x00, 0xA0));
    EXPECT_FALSE(session.run.THKTHSPK.isEmpty());
    // Date texts, the desk, its series and its counter.
    EXPECT_EQ(find<QLabel>(menu, "LBLTARIH")->text(), QString::fromUtf8("13-ARALIK(12)-2026"));
    EXPECT_EQ(find<QLabel>(menu, "LBLGUN")->text(), "PAZAR");
    EXPECT_EQ(find<QLabel>(menu, "LVEZNE")->text(), "1 / Merkez Vezne");
    EXPECT_EQ(find<QLabel>(menu, "LSERI")->text(), "AB12");
    EXPECT_EQ(find<QLabel>(menu, "LMAKBUZ")->text(), "41");
    EXPECT_EQ(session.run.MAKNO, 41);
}

// A close is refused while run.KAPAT is false: the form stays shown and the session stays
// connected. Once KAPAT is set, the close is accepted, the session disconnects and the chosen
// style is written to ASitil.
TEST_F(MainFormTest, ClosesOnlyWithKapatAndThenWritesTheSettings) {
    TFRMMENU menu(session, test::programScreens());
    ASSERT_TRUE(start(menu));
    find<QComboBox>(menu, "CBStil")->setCurrentText("Luna");
    EXPECT_FALSE(menu.close());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(session.connected());

    session.run.KAPAT = true;
    EXPECT_TRUE(menu.close());
    EXPECT_FALSE(session.connected());
    EXPECT_EQ(session.store().value("ASitil").toString(), "Luna");
}

// Answers every login dialog that opens with the next pair of the list.
void answerLogins(QObject* context, std::vector<std::pair<QString, QString>> answers) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, answers]() mutable {
        auto* dialog = qobject_cast<TFRMPSSWD*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (answers.empty()) {
            poll->stop();
            dialog->BitBtn1Click();  // never leave the test waiting
            return;
        }
        dialog->findChild<QLineEdit*>("Edit1")->setText(answers.front().first);
        dialog->findChild<QLineEdit*>("Edit2")->setText(answers.front().second);
        answers.erase(answers.begin());
        dialog->BitBtn2Click();
    });
    poll->start(20);
}

// UDUR='1' turns on the login at start. User 5 gets a scrambled password, a rights row for code 23
// and a desk of its own.
class LoginAtStart : public MainFormTest {
protected:
    void SetUp() override {
        setTanim("UDUR='1'");
        data::Transaction tr(db.db());
        data::Statement(tr, "INSERT INTO USERS (HNO,USR,ACIK,ACIK1,PSSWD) VALUES (5,'KASA1','Şule Işık','Veznedar',:P)")
            .bindBytes("P", scramblePassword("4321", kDefaultPasswordOffset))
            .execute();
        data::Statement(tr, "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (5,'23','H','E','E','E')").execute();
        tr.commit();
        test::addDesk(db.db(), 5);
    }
};

TEST_F(LoginAtStart, TheLoggedInUserWorksAtTheDesk) {
    TFRMMENU menu(session, test::programScreens());
    // The wrong first pair must give exactly one kWrongPassword message before the right pair logs
    // in.
    answerLogins(&menu, {{"KASA1", "0000"}, {"KASA1", "4321"}});  // one mistake first
    ASSERT_TRUE(start(menu));
    EXPECT_EQ(session.run.USRNO, 5);
    EXPECT_EQ(find<QLabel>(menu, "LUSR")->text(), "KASA1");
    EXPECT_EQ(find<QLabel>(menu, "LUSRACK")->text(), QString::fromUtf8("Şule Işık"));
    EXPECT_EQ(session.run.user.USRACIK1, "Veznedar");
    EXPECT_FALSE(session.rights.HAKBUL("23").mayEnter());
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kWrongPassword)});
    session.run.KAPAT = true;
    menu.close();
    EXPECT_EQ(session.store().value("USR").toString(), "KASA1");  // pre-filled next time
}

// The answers are wrong password, wrong password, then an unknown user name. Even with a correct
// fourth pair in the list, start fails, KAPAT is set, no user is kept and exactly three messages
// are shown.
TEST_F(LoginAtStart, TheFourthTryEndsTheProgram) {
    TFRMMENU menu(session, test::programScreens());
    answerLogins(&menu, {{"KASA1", "1"}, {"KASA1", "2"}, {"KASA2", "3"}, {"KASA1", "4321"}});
    EXPECT_FALSE(start(menu));
    EXPECT_TRUE(session.run.KAPAT);
    EXPECT_EQ(session.run.USRNO, 0);
    EXPECT_EQ(messages.shown().size(), 3);
}

// With VEZUSR empty, a correct login still fails because the user has no row for this desk.
TEST_F(LoginAtStart, AUserWithoutADeskUserRowEndsTheProgram) {
    data::Transaction tr(db.db());
    data::Statement(tr, "DELETE FROM VEZUSR").execute();
    tr.commit();
    TFRMMENU menu(session, test::programScreens());
    answerLogins(&menu, {{"KASA1", "4321"}});
    EXPECT_FALSE(start(menu));
    EXPECT_EQ(messages.last(), QString::fromUtf8("DİKKAT! Bu Veznede İşlem Yapma Yetkiniz Yoktur.."));
}

// VER='24.002' makes the version check refuse the program, so the form never stays visible.
TEST_F(MainFormTest, FailedStartEndsTheProgram) {
    setTanim("VER='24.002'");
    TFRMMENU menu(session, test::programScreens());
    EXPECT_FALSE(start(menu));
    EXPECT_TRUE(session.run.KAPAT);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(session::kProgramOldMessage)});
}

// The single-shot callback is queued before Ctrl+V, so it runs while the settings screen is open
// as the active modal widget. It points the screen at the other folder and saves; if the screen is
// still open, it cancels so the key click returns.
TEST_F(MainFormTest, CtrlVSwitchesToAnotherDatabaseAndStartsAgain) {
    mrx::test::TempDatabase other;
    test::execute(other.db(), "UPDATE TANIM SET KURUM='Komşu Belediye'");
    test::addDesk(other.db());
    TFRMMENU menu(session, test::programScreens());
    ASSERT_TRUE(start(menu));
    bool answered = false;
    QTimer::singleShot(0, &menu, [&] {
        // The settings screen the main form keeps once it has been opened.
        auto* screen = menu.findChild<TFRMSYSTEM*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), screen);
        find<QLineEdit>(*screen, "Edit2")->setText(other.folder());
        find<QPushButton>(*screen, "BitBtn2")->click();
        answered = !screen->isVisible();
        if (!answered) screen->BitBtn5Click();  // never leave the test waiting
    });
    QTest::keyClick(&menu, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(answered);
    EXPECT_EQ(QString::fromStdString(session.IBDATABASE().params().database),
              QDir(other.folder()).filePath("MRX2026.GDB"));
    // After the switch, the form starts again and shows the other database's institution name.
    EXPECT_EQ(find<QLabel>(menu, "KURUM")->text(), QString::fromUtf8("Komşu Belediye"));
    EXPECT_FALSE(session.run.KAPAT);
    session.disconnect();  // before `other` is dropped
}

}  // namespace
}  // namespace mrx::app
