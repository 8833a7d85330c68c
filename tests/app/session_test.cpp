/*
 * Tests how Session reads the TANIM definitions row, connects, refuses bad work years and switches
 * databases. It also tests the checks and step order of StartSequence. ScreenTest provides a
 * connected session over a temporary database; setTanim updates the definitions row, and the
 * Session tests call TANIMOKU again so session.definitions reflects it. StartSequenceTest runs
 * StartSequence with a StartSteps whose callbacks the tests replace, to record the order of the
 * steps or stand in for screens. run() returns whether startup is ready, and the tests expect
 * run.KAPAT to be set whenever it is not.
 */
#include "support/screen_fixture.h"

#include <QDir>

#include <functional>

#include "data/schema.h"

#include "app/start_sequence.h"
#include "ui/modal_screen.h"

namespace mrx::app {
namespace {

using SessionTest = mrx::test::ScreenTest;

// RNK='T' picks the colour pair checked here, and ui::colourScheme() follows the same value.
// YUV=0.05 reads as 5 kuruş.
TEST_F(SessionTest, ConnectsAndReadsTheDefinitionsRow) {
    setTanim("KURUM='Deneme Belediyesi', RNK='T', KDVOR=18, YUV=0.05, GBIND=25, ILCEKD=7");
    session.TANIMOKU();
    const session::Definitions& d = session.definitions;
    EXPECT_EQ(d.KURUM, QString::fromUtf8("Deneme Belediyesi"));
    EXPECT_EQ(d.scheme.ANARENK, "$000080FF");
    EXPECT_EQ(d.scheme.PANELRENK, "$0042C0FD");
    EXPECT_EQ(ui::colourScheme().main, "$000080FF");  // the screens follow the scheme
    EXPECT_DOUBLE_EQ(d.KDVOR, 18.0);
    EXPECT_EQ(d.YUV, Money::fromKurus(5));
    EXPECT_EQ(d.GBIND, 25);
    EXPECT_EQ(d.ILCEKD, 7);
}

// For each column, NULL and an empty string both give the default letter, while any other letter
// is kept. For example, GBSEK NULL gives "A" and GBSEK 'G' gives "G".
TEST_F(SessionTest, EmptyLettersTakeTheirDefaults) {
    struct Letter {
        const char* column;
        // A pointer to a member lets one loop check each Definitions field against its own column.
        QString session::Definitions::*setting;
        const char* fallback;
        const char* other;
    };
    const std::vector<Letter> letters{
        {"GBSEK", &session::Definitions::GBSEK, "A", "G"},       {"KDVSEK", &session::Definitions::KDVSEK, "G", "H"},
        {"MAKNODUR", &session::Definitions::MAKNODUR, "V", "G"}, {"GBHES", &session::Definitions::GBHES, "H", "E"},
        {"KADEME", &session::Definitions::KADEME, "H", "E"},     {"SAYTUR", &session::Definitions::SAYTUR, "N", "K"},
        {"MUHFIS", &session::Definitions::MUHFIS, "Y", "N"},
    };
    for (const Letter& l : letters) {
        SCOPED_TRACE(l.column);
        const std::string other = std::string("'") + l.other + "'";
        for (const std::string& stored : {std::string("NULL"), std::string("''"), other}) {
            setTanim(std::string(l.column) + "=" + stored);
            session.TANIMOKU();
            EXPECT_EQ(session.definitions.*l.setting, stored == "NULL" || stored == "''" ? l.fallback : l.other);
        }
    }

    // A NULL colour code gives "0" for both colours, and NULL money columns give a zero Money.
    setTanim("RNK=NULL, YUV=NULL, GYUV=NULL");
    session.TANIMOKU();
    EXPECT_EQ(session.definitions.scheme.ANARENK, "0");
    EXPECT_EQ(session.definitions.scheme.PANELRENK, "0");
    EXPECT_EQ(session.definitions.YUV, Money());
    EXPECT_EQ(session.definitions.GYUV, Money());
}

// The officer names and titles are replaced by the logged-in user's name and title only when
// GDUR='K' and UDUR='1' are both set; either one alone keeps the stored texts.
TEST_F(SessionTest, OfficersAreTheLoggedInUserOnlyWithGdurKAndLogin) {
    setTanim("THK='Tahakkuk Memuru', TKGOR='Memur', THS='Tahsildar', TSGOR='Veznedar'");
    // The first value is the name, used for THK and THS; the second is the title, used for TKGOR
    // and TSGOR.
    session.run.user = {"Ayşe Kaya", "Vezne Şefi"};
    struct Case {
        const char* gdur;
        const char* udur;
        bool fromUser;
    };
    for (const Case& c : {Case{"K", "1", true}, Case{"K", "0", false}, Case{"", "1", false}}) {
        SCOPED_TRACE(std::string(c.gdur) + "/" + c.udur);
        setTanim(std::string("GDUR='") + c.gdur + "', UDUR='" + c.udur + "'");
        session.TANIMOKU();
        const session::Definitions& d = session.definitions;
        EXPECT_EQ(d.THK, c.fromUser ? QString::fromUtf8("Ayşe Kaya") : QString("Tahakkuk Memuru"));
        EXPECT_EQ(d.THS, c.fromUser ? QString::fromUtf8("Ayşe Kaya") : QString("Tahsildar"));
        EXPECT_EQ(d.TKGOR, c.fromUser ? QString::fromUtf8("Vezne Şefi") : QString("Memur"));
        EXPECT_EQ(d.TSGOR, c.fromUser ? QString::fromUtf8("Vezne Şefi") : QString("Veznedar"));
    }
}

// A folder that does not exist raises no exception; IBASEAC only sets databaseFailed and leaves
// the session disconnected.
TEST_F(SessionTest, ConnectionFailureOnlySetsTheFlag) {
    session.store().setValue("YOL", QDir(db.folder()).filePath("yok"));
    session.IBASEAC();
    EXPECT_TRUE(session.run.databaseFailed);
    EXPECT_FALSE(session.connected());
}

// Switching to a database file that does not exist throws DbError. The old connection stays in use
// and still answers the version check.
TEST_F(SessionTest, FailedSwitchKeepsTheConnectionInUse) {
    const std::string before = session.IBDATABASE().params().database;
    data::ConnectParams wrong;
    wrong.database = QDir(db.folder()).filePath("MRX1999.GDB").toStdString();
    EXPECT_THROW(session.switchDatabase(wrong), data::DbError);
    ASSERT_TRUE(session.connected());
    EXPECT_EQ(session.IBDATABASE().params().database, before);
    EXPECT_EQ(session.VERKONT(), session::VersionVerdict::Accepted);  // still answers
}

// A work year that is not four digits is refused as it stands, never cut
// to four characters (that would open another year's database).
TEST_F(SessionTest, AWorkYearOfOtherThanFourDigitsIsRefused) {
    // The cases are quote-and-dash text, trailing letters, five digits and two digits. Each leaves
    // the stored year exactly as given and sets kBadWorkYearMessage as the trouble text. A valid
    // 2026 afterwards connects and clears that text.
    for (const char* year : {"2026'; --", "2026XYZ", "20269", "26"}) {
        SCOPED_TRACE(year);
        session.store().setValue("YIL", QString::fromUtf8(year));
        session.IBASEAC();
        EXPECT_TRUE(session.run.databaseFailed);
        EXPECT_FALSE(session.connected());
        EXPECT_EQ(session.settings.YIL, QString::fromUtf8(year));
        EXPECT_EQ(session.run.databaseTrouble, QString::fromUtf8(session::kBadWorkYearMessage));
    }
    session.store().setValue("YIL", "2026");
    session.IBASEAC();
    EXPECT_TRUE(session.connected());
    EXPECT_TRUE(session.run.databaseTrouble.isEmpty());
}

// The database has no schema, so it opens but has no TANIM row, and the session counts that as a
// failed connection.
TEST(SessionWithoutDefinitions, ADatabaseWithoutTanimCountsAsFailed) {
    mrx::test::TempDatabase bare(mrx::test::TempDatabase::Options{.schema = false});
    QTemporaryDir dir(mrx::test::testTempRoot() + "/session-XXXXXX");
    session::Session session(test::storeFor(dir, bare.folder()));
    session.IBASEAC();
    EXPECT_TRUE(session.run.databaseFailed);
    EXPECT_FALSE(session.connected());
}

class StartSequenceTest : public SessionTest {
protected:
    // A new StartSequence is built on each call, but the steps member is shared, so callbacks set
    // earlier in a test stay in place for later cases.
    bool runSequence() { return StartSequence(session, messages, nullptr, steps).run(); }
    void setVersion(const QString& ver) {
        data::Transaction tr(db.db());
        data::Statement(tr, "UPDATE TANIM SET VER=:V").bind("V", ver).execute();
        tr.commit();
    }
    StartSteps steps;
};

TEST_F(StartSequenceTest, VersionCheck) {
    struct Case {
        const char* ver;
        bool ready;
        const char* message;
        bool updateOffered;
    };
    const std::vector<Case> cases{
        {"24.001", true, nullptr, false},
        {"24.1.5", false, session::kDatabaseOldMessage, false},
        {"24.002", false, session::kProgramOldMessage, true},
        {"abc", false, session::kDatabaseOldMessage, false},
    };
    // "24.001" is accepted. "24.1.5" and "abc" are refused as an old database. "24.002" is refused
    // as an old program, and only that case calls offerUpdate.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver);
        messages.clear();
        bool offered = false;
        steps.offerUpdate = [&offered] { offered = true; };
        setVersion(QString::fromLatin1(c.ver));
        EXPECT_EQ(runSequence(), c.ready);
        EXPECT_EQ(session.run.KAPAT, !c.ready);
        EXPECT_EQ(session.run.versionAccepted, c.ready);
        EXPECT_EQ(offered, c.updateOffered);
        if (c.message) {
            EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(c.message)});
        } else {
            EXPECT_TRUE(messages.shown().isEmpty());
        }
    }
}

// The log lines the program writes while `run` runs.
QStringList logLinesOf(const std::function<void()>& run) {
    // The message handler must be a lambda with no captures, so it reaches the list through a
    // static pointer. The previous handler is put back after run, and the pointer is cleared.
    static QStringList* lines = nullptr;
    QStringList caught;
    lines = &caught;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& line) { lines->append(line); });
    run();
    qInstallMessageHandler(previous);
    lines = nullptr;
    return caught;
}

// A database whose level of this program's additions (TANIM.VEZSEV) is below
// the program's is refused before anything reads them, and the log names the
// command that brings it up; one at or above it starts.
TEST_F(StartSequenceTest, ADatabaseBehindThisProgramIsRefusedWithTheCommandToRun) {
    const QString behind = QString::fromUtf8(session::kSchemaBehindMessage);
    const QString command = "mrx-admin upgrade --year 2026 --folder " + db.folder();
    struct Case {
        std::string level;
        bool ready;
    };
    // NULL and 0 are below kSchemaLevel, so both are refused. The level itself and one above it
    // both start. An empty level stands for a dropped column.
    const std::vector<Case> cases{
        {"NULL", false},
        {"0", false},
        {std::to_string(data::kSchemaLevel), true},
        {std::to_string(data::kSchemaLevel + 1), true},  // upgraded by a later program
        {"", false},                                       // no such column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        messages.clear();
        if (c.level.empty()) {
            session.disconnect();  // the column goes while no one uses the table
            test::execute(db.db(), std::string("ALTER TABLE TANIM DROP ") + data::kSchemaLevelColumn);
            session.IBASEAC();
        } else {
            setTanim(std::string(data::kSchemaLevelColumn) + "=" + c.level);
        }
        bool ready = false;
        const QStringList log = logLinesOf([&] { ready = runSequence(); });
        EXPECT_EQ(ready, c.ready);
        EXPECT_EQ(session.run.KAPAT, !c.ready);
        if (c.ready) {
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
            EXPECT_TRUE(log.filter("mrx-admin").isEmpty());
        } else {
            // A refusal shows one message and writes exactly one log line naming the tool; that
            // line ends with the upgrade command for year 2026 and the fixture's folder.
            EXPECT_EQ(messages.shown(), QStringList{behind});
            ASSERT_EQ(log.filter("mrx-admin").size(), 1) << log.join('|').toStdString();
            EXPECT_TRUE(log.filter("mrx-admin").first().endsWith(command)) << log.join('|').toStdString();
        }
    }
}

// The database's own work year (TANIM.CYIL) must be the settings' year:
// another year's database is refused before any step runs.
TEST_F(StartSequenceTest, TheDatabaseOfAnotherWorkYearIsRefused) {
    struct Case {
        const char* CYIL;
        bool ready;
    };
    // A NULL CYIL is accepted as if it were the settings' year.
    for (const Case& c : {Case{"NULL", true}, Case{"'2026'", true}, Case{"'2025'", false}}) {
        SCOPED_TRACE(c.CYIL);
        messages.clear();
        QStringList order;
        steps.showTime = [&] { order << "time"; };
        steps.deskChecks = [&] { order << "desk"; return true; };
        setTanim(std::string("CYIL=") + c.CYIL);
        EXPECT_EQ(runSequence(), c.ready);
        EXPECT_EQ(session.run.KAPAT, !c.ready);
        if (c.ready) {
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_EQ(order, QStringList({"time", "desk"}));
        } else {
            // The message takes the database's year first and the settings' year second. Neither
            // showTime nor deskChecks may run.
            EXPECT_EQ(messages.shown(),
                      QStringList{QString::fromUtf8(session::kWorkYearDiffersMessage).arg("2025", "2026")});
            EXPECT_TRUE(order.isEmpty());
        }
    }
}

TEST_F(StartSequenceTest, CashierModuleMustBeOn) {
    // VEZNE='H' turns the cashier module off, so start refuses with kModuleOffMessage.
    setTanim("VEZNE='H'");
    EXPECT_FALSE(runSequence());
    EXPECT_TRUE(session.run.KAPAT);
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kModuleOffMessage)});
}

// The primary-key index names of THKTHS and TAHAK must be non-empty and carry no padding. Each
// must work in a PLAN clause; the test counts rows with TEKSICNO=0 in the empty test data, so the
// count is 0.
TEST_F(StartSequenceTest, ReadsPrimaryKeyIndexNamesThatPlanClausesAccept) {
    ASSERT_TRUE(runSequence());
    for (const auto& [table, index] : {std::pair{"THKTHS", session.run.THKTHSPK},
                                       std::pair{"TAHAK", session.run.TAHAKPK}}) {
        SCOPED_TRACE(table);
        ASSERT_FALSE(index.isEmpty());
        EXPECT_EQ(index, index.trimmed());
        data::Statement st(session.IBTransaction1(), std::string("SELECT COUNT(*) FROM ") + table +
                                                         " TH WHERE TH.TEKSICNO=0 PLAN (TH INDEX (" + index.toStdString() + "))");
        st.one();
        EXPECT_EQ(st.integer(0), 0);
    }
}

// Without UDUR, login is skipped and the other five steps run in a fixed order. With UDUR='1',
// login runs right after time. A login that returns false stops the steps there and sets KAPAT.
TEST_F(StartSequenceTest, StepsRunInOrderAndLoginOnlyWithUdur) {
    QStringList order;
    steps.showTime = [&] { order << "time"; };
    steps.login = [&] { order << "login"; return true; };
    steps.dateTexts = [&] { order << "dates"; };
    steps.windowState = [&](const QString&) { order << "window"; };
    steps.deskChecks = [&] { order << "desk"; return true; };
    steps.summary = [&] { order << "summary"; };
    ASSERT_TRUE(runSequence());
    EXPECT_EQ(order, QStringList({"time", "dates", "window", "desk", "summary"}));

    order.clear();
    setTanim("UDUR='1'");
    session.TANIMOKU();
    ASSERT_TRUE(runSequence());
    EXPECT_EQ(order, QStringList({"time", "login", "dates", "window", "desk", "summary"}));

    order.clear();
    steps.login = [&] { order << "login"; return false; };  // "Çıkış"
    EXPECT_FALSE(runSequence());
    EXPECT_TRUE(session.run.KAPAT);
    EXPECT_EQ(order, QStringList({"time", "login"}));
}

// When login is off, the user number, the user's name and the rights left over from an earlier
// login are all cleared.
TEST_F(StartSequenceTest, LoginOffLeavesNoUserOrRightsOfAnEarlierLogin) {
    test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (4,'23','H','E','E','E')");
    session.run.USRNO = 4;  // as after a login, before "SYSTEM" switched login off
    session.run.user.USRACIK = "Gülşen Doğan";
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 4);
    ASSERT_TRUE(session.rights.has("23"));
    ASSERT_TRUE(runSequence());
    EXPECT_EQ(session.run.USRNO, 0);
    EXPECT_TRUE(session.run.user.USRACIK.isEmpty());
    EXPECT_EQ(session.rights.size(), 0u);
}

// A desk check that returns false ends the start and sets KAPAT.
TEST_F(StartSequenceTest, FailedDeskCheckEnds) {
    steps.deskChecks = [] { return false; };
    EXPECT_FALSE(runSequence());
    EXPECT_TRUE(session.run.KAPAT);
}

// After a failed connection, start goes through systemScreen. A return of 0 ends the start without
// a message of its own and clears databaseFailed. A return of 1 after a working switch lets start
// go on and read the definitions, so shown reaches 2.
TEST_F(StartSequenceTest, FailedConnectionGoesThroughTheSystemScreen) {
    const QString goodFolder = db.folder();
    session.store().setValue("YOL", QDir(db.folder()).filePath("yok"));
    session.IBASEAC();
    ASSERT_TRUE(session.run.databaseFailed);

    int shown = 0;
    steps.systemScreen = [&] { ++shown; return 0; };  // "F6-Vazgeç"
    EXPECT_FALSE(runSequence());
    EXPECT_TRUE(session.run.KAPAT);
    EXPECT_FALSE(session.run.databaseFailed);
    EXPECT_TRUE(messages.shown().isEmpty());  // no message of its own

    session.IBASEAC();
    steps.systemScreen = [&] {
        ++shown;
        session.switchDatabase(session::connectParams(QDir(goodFolder).filePath("MRX2026.GDB"), "1", {"SYSDBA", ""}));
        return 1;
    };
    EXPECT_TRUE(runSequence());
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(session.run.KAPAT);
    EXPECT_FALSE(session.definitions.KURUM.isEmpty());
}

}  // namespace
}  // namespace mrx::app

namespace mrx::app {

// With IZL='H', IZLKAYIT writes nothing and returns false. With IZL='E', it returns true and
// writes one IZLEM row, taking USR from settings.USR and ADSOY from the user's name.
TEST_F(SessionTest, AuditRowsFollowTheIzlSwitch) {
    const auto rows = [this] {
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT COUNT(*) N, MAX(USR) USR, MAX(ADSOY) ADSOY FROM IZLEM");
        st.one();
        return std::make_tuple(st.integer("N"), st.text("USR"), st.text("ADSOY"));
    };
    session.settings.USR = "AYILMAZ";
    session.run.user.USRACIK = "Ayşe Yılmaz";
    const session::AuditEntry entry{"Mükellef No:12 ThsFişno:5", "TAHSİLAT", "Y", 5, 0};

    setTanim("IZL='H'");
    session.TANIMOKU();
    EXPECT_FALSE(session.IZLKAYIT(entry));
    EXPECT_EQ(std::get<0>(rows()), 0);

    setTanim("IZL='E'");
    session.TANIMOKU();
    EXPECT_TRUE(session.IZLKAYIT(entry));
    EXPECT_EQ(rows(), std::make_tuple(1, QString("AYILMAZ"), QString::fromUtf8("Ayşe Yılmaz")));
}

}  // namespace mrx::app
