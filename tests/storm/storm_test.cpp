// Headless desks record at once against one Firebird server; afterwards the
// database alone must show every promise kept. The longer run:
//   MRX_STORM_DESKS=8 MRX_STORM_PAYMENTS=1000 MRX_STORM_KILLS=50 build/tests/storm/mrx_storm_tests

#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "data/schema.h"
#include "session/session.h"
#include "storm_run.h"
#include "support/test_db.h"
#include "desk/recording/recording.h"
#include "desk/debts/work_area.h"
#include "tools/headless_desk.h"

namespace mrx::test {
namespace {

void report(const char* what, const StormOutcome& o, const tools::StormReport& r, const StormSize& size) {
    std::printf("[storm %s] desks=%d payments/desk=%d vouchers=%d acknowledged=%zu refused=%d killed=%d "
                "server-killed=%d violations=%lld\n",
                what, size.desks, size.payments, r.vouchers, o.acknowledged.size(), o.refused, o.killed,
                o.serverKilled, static_cast<long long>(r.violations.size()));
    for (const auto& [message, count] : o.refusals) std::printf("  refused %dx: %s\n", count, qPrintable(message));
}

// After desks were killed: the next desk's clean-up of stale work rows, then
// the check in numbering mode `mode`, reported.
tools::StormReport checkAfterKills(Storm& storm, const StormOutcome& outcome, const StormSize& size,
                                   const QString& mode, const std::string& what) {
    // The server notices a killed desk's connection only when it next reads
    // from it: on a busy machine that can take a moment, and until then the
    // desk's work rows are not stale yet. The clean-up is tried again for a
    // while, as the next desks starting would.
    for (int attempt = 0; attempt < 50; ++attempt) {
        data::Transaction tr(storm.db());
        (void)desk::removeStaleWork(tr);
        data::Statement left(tr, "SELECT COUNT(*) FROM GECSAHIP");
        left.one();
        const bool clean = left.integer(0) == 0;
        tr.commit();
        if (clean) break;
        QThread::msleep(200);
    }
    data::Transaction tr(storm.db(), {.readOnly = true});
    const tools::StormReport r =
        tools::checkStorm(tr, {outcome.firstVoucher, mode == QLatin1String("G")}, outcome.acknowledged,
                          outcome.refusedVouchers);
    report((what + ' ' + mode.toStdString()).c_str(), outcome, r, size);
    return r;
}

class StormTest : public testing::TestWithParam<const char*> {};

TEST_P(StormTest, DesksSideBySideKeepEveryPromise) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    const StormSize size = stormSize({.desks = 4, .payments = 25, .kills = 0, .records = 40});
    const QString mode = QString::fromLatin1(GetParam());
    Storm storm;
    storm.prepare(size, mode);
    const StormOutcome outcome = storm.run(size, 20261213u);
    data::Transaction tr(storm.db(), {.readOnly = true});
    const tools::StormReport r =
        tools::checkStorm(tr, {outcome.firstVoucher, mode == QLatin1String("G")}, outcome.acknowledged,
                          outcome.refusedVouchers);
    report(GetParam(), outcome, r, size);
    EXPECT_TRUE(r.violations.isEmpty()) << r.violations.join('\n').toStdString();
    EXPECT_GE(r.vouchers, static_cast<int>(outcome.acknowledged.size()));
    EXPECT_TRUE(outcome.broken.isEmpty()) << outcome.broken.join('\n').toStdString();
    EXPECT_GT(outcome.acknowledged.size(), static_cast<std::size_t>(size.desks));
}

INSTANTIATE_TEST_SUITE_P(NumberingModes, StormTest, testing::Values("V", "G"));

// Desks killed with SIGKILL at random moments: nothing half-written, every
// acknowledged payment kept, the counters at the last committed receipt,
// and the work rows of the killed desks removed by the clean-up.
class StormKills : public testing::TestWithParam<const char*> {};

TEST_P(StormKills, KilledDesksLeaveNothingHalfWritten) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    const StormSize size = stormSize({.desks = 4, .payments = 20, .kills = 6, .records = 60});
    const QString mode = QString::fromLatin1(GetParam());
    Storm storm;
    storm.prepare(size, mode);
    const StormOutcome outcome = storm.run(size, 7u);
    const tools::StormReport r = checkAfterKills(storm, outcome, size, mode, "kills");
    EXPECT_TRUE(r.violations.isEmpty()) << r.violations.join('\n').toStdString();
    EXPECT_GT(outcome.killed, 0);
    EXPECT_TRUE(outcome.broken.isEmpty()) << outcome.broken.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(NumberingModes, StormKills, testing::Values("V", "G"));

}  // namespace
}  // namespace mrx::test

namespace mrx::test {
namespace {

// The server killed and started again while the desks record: the desks
// log in again; nothing committed is lost, nothing half-written survives.
class StormServerKills : public testing::TestWithParam<const char*> {};

TEST_P(StormServerKills, TheServerDiesAndComesBack) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    StormSize size = stormSize({.desks = 4, .payments = 60, .kills = 0, .records = 60});
    size.kills = 0;
    size.serverKills = 3;
    const QString mode = QString::fromLatin1(GetParam());
    Storm storm;
    storm.prepare(size, mode);
    const StormOutcome outcome = storm.run(size, 11u);
    const tools::StormReport r = checkAfterKills(storm, outcome, size, mode, "server kills");
    EXPECT_TRUE(r.violations.isEmpty()) << r.violations.join('\n').toStdString();
    EXPECT_EQ(outcome.serverKilled, 3);
    EXPECT_GT(outcome.refused, 0) << "no desk was at work when the server died";
    EXPECT_TRUE(outcome.broken.isEmpty()) << outcome.broken.join('\n').toStdString();
    EXPECT_GT(outcome.acknowledged.size(), static_cast<std::size_t>(size.desks));
}

INSTANTIATE_TEST_SUITE_P(NumberingModes, StormServerKills, testing::Values("V", "G"));

// The server away longer than a cashier would wait, while the desks record:
// every desk waits it out and ends cleanly; every payment it reports as
// recorded is on record, every one it reports as refused is not.
TEST(StormOutage, TheDesksWaitOutALongOutageAndReportHonestly) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    const StormSize size = stormSize({.desks = 3, .payments = 30, .kills = 0, .records = 60, .outageSeconds = 12});
    Storm storm;
    storm.prepare(size, QStringLiteral("V"));
    const StormOutcome outcome = storm.run(size, 13u);
    const tools::StormReport r = checkAfterKills(storm, outcome, size, QStringLiteral("V"), "long outage");
    std::printf("  outage %d s, refused with a voucher drawn: %zu\n", size.outageSeconds,
                outcome.refusedVouchers.size());
    EXPECT_TRUE(r.violations.isEmpty()) << r.violations.join('\n').toStdString();
    EXPECT_EQ(outcome.serverKilled, 1);
    EXPECT_TRUE(outcome.broken.isEmpty()) << outcome.broken.join('\n').toStdString();
    // Every desk ran to its end: the payments after the outage were taken too.
    int lines = static_cast<int>(outcome.acknowledged.size()) + outcome.refused;
    EXPECT_GT(lines, size.desks);
}

// The headless desk's own options are checked as the recording checks its
// input: refused with the recording's message and a non-zero exit, before
// any payment is taken.
TEST(HeadlessDeskOptions, RefusesWhatTheRecordingWouldRefuse) {
    TempDatabase demo({.schema = true, .demo = true, .win1254 = true});
    demo.db().detach();  // the desk opens the file itself
    struct Case {
        QStringList options;
        QString message;
    };
    using desk::CollectionRecording;
    const std::vector<Case> cases = {
        {{"--payment", "-1"}, CollectionRecording::kBadPaymentType},
        {{"--payment", "8"}, CollectionRecording::kBadPaymentType},
        {{"--payment", "99"}, CollectionRecording::kBadPaymentType},
        {{"--payment", "nakit"}, CollectionRecording::kBadPaymentType},
        {{"--records", "abc"}, CollectionRecording::kBadRegistryNumber},
        {{"--records", "0-3"}, CollectionRecording::kBadRegistryNumber},
        {{"--records", "9-2"}, CollectionRecording::kBadRegistryNumber},
        {{"--records", "999990-999999"}, CollectionRecording::kNoRegistryRecord},
    };
    for (const Case& c : cases) {
        QProcess desk;
        desk.start(QStringLiteral(MRX_DESK_PATH),
                   QStringList{"--folder", demo.folder(), "--year", "2026", "--desk", "1", "--user", "AYILMAZ",
                               "--count", "3"} +
                       c.options);
        ASSERT_TRUE(desk.waitForStarted());
        desk.write("1234\n");
        desk.closeWriteChannel();
        ASSERT_TRUE(desk.waitForFinished(60000));
        const QString said = QString::fromUtf8(desk.readAllStandardError());
        EXPECT_EQ(desk.exitStatus(), QProcess::NormalExit) << c.options.join(' ').toStdString();
        EXPECT_EQ(desk.exitCode(), 2) << c.options.join(' ').toStdString() << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(c.message)) << c.options.join(' ').toStdString() << ": " << said.toStdString();
        EXPECT_TRUE(desk.readAllStandardOutput().isEmpty()) << "no payment taken";
    }
}

// A database without this program's level of its additions: the desk logs
// no one in, says why, and its log names the command that brings it up.
TEST(HeadlessDeskStart, ADatabaseBehindThisProgramIsRefused) {
    TempDatabase demo({.schema = true, .demo = true, .win1254 = true});
    {
        data::Transaction tr(demo.db());
        data::Statement(tr, std::string("UPDATE TANIM SET ") + data::kSchemaLevelColumn + "=0").execute();
        tr.commit();
    }
    demo.db().detach();  // the desk opens the file itself
    QProcess desk;
    desk.start(QStringLiteral(MRX_DESK_PATH), QStringList{"--folder", demo.folder(), "--year", "2026", "--desk", "1",
                                                          "--user", "AYILMAZ", "--count", "3"});
    ASSERT_TRUE(desk.waitForStarted());
    desk.write("1234\n");
    desk.closeWriteChannel();
    ASSERT_TRUE(desk.waitForFinished(60000));
    const QString said = QString::fromUtf8(desk.readAllStandardError());
    EXPECT_EQ(desk.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8(session::kSchemaBehindMessage))) << said.toStdString();
    EXPECT_TRUE(said.contains("mrx-admin upgrade --year 2026 --folder " + demo.folder())) << said.toStdString();
    EXPECT_TRUE(desk.readAllStandardOutput().isEmpty()) << "no payment taken";
}

// A desk that cannot start says why in the cashier's words and takes no
// payment: a wrong password or user, no database, a work year that is not
// four digits (never cut to four) or a database of another year.
TEST(HeadlessDeskOptions, SaysWhyItCannotStart) {
    TempDatabase demo({.schema = true, .demo = true, .win1254 = true});
    demo.db().detach();  // the desk opens the file itself
    QTemporaryDir empty(testTempRoot() + "/nodb-XXXXXX");
    struct Case {
        const char* why;
        QStringList options;
        const char* password;
        int exitCode;
        QString message;
        const char* CYIL = nullptr;  // TANIM.CYIL of the database
    };
    const QString badYear = QString::fromUtf8(session::kBadWorkYearMessage);
    const std::vector<Case> cases = {
        {"wrong password", {}, "9999", 1, QStringLiteral("YANLIŞ ŞİFRE")},
        {"unknown user", {"--user", "YOK"}, "1234", 1, QStringLiteral("KULLANICI ADI HATALI")},
        {"no database in the folder", {"--folder", empty.path()}, "1234", 1,
         QStringLiteral("DİKKAT! Veritabanına Ulaşılamıyor")},
        {"a year with SQL after it", {"--year", "2026'; --"}, "1234", 2, badYear},
        {"a year with letters after it", {"--year", "2026XYZ"}, "1234", 2, badYear},
        {"a year of five digits", {"--year", "20269"}, "1234", 2, badYear},
        {"a database of another year", {}, "1234", 1,
         QString::fromUtf8(session::kWorkYearDiffersMessage).arg("2025", "2026"), "2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.CYIL) {
            data::Database db = demo.attachAgain();
            data::Transaction tr(db);
            data::Statement(tr, "UPDATE TANIM SET CYIL=:Y").bind("Y", QString::fromLatin1(c.CYIL)).execute();
            tr.commit();
        }
        QStringList options = {"--folder", demo.folder(), "--year", "2026", "--desk", "1", "--user", "AYILMAZ",
                               "--count", "3"};
        for (qsizetype i = 0; i + 1 < c.options.size(); i += 2) options[options.indexOf(c.options[i]) + 1] = c.options[i + 1];
        QProcess desk;
        desk.start(QStringLiteral(MRX_DESK_PATH), options);
        ASSERT_TRUE(desk.waitForStarted());
        desk.write(QByteArray(c.password) + '\n');
        desk.closeWriteChannel();
        ASSERT_TRUE(desk.waitForFinished(60000));
        const QString said = QString::fromUtf8(desk.readAllStandardError());
        EXPECT_EQ(desk.exitCode(), c.exitCode) << said.toStdString();
        EXPECT_TRUE(said.contains(c.message)) << said.toStdString();
        EXPECT_TRUE(desk.readAllStandardOutput().isEmpty()) << "no payment taken";
    }
    data::Database db = demo.attachAgain();
    data::Transaction tr(db, {.readOnly = true});
    data::Statement work(tr, "SELECT (SELECT COUNT(*) FROM GECSAHIP)+(SELECT COUNT(*) FROM GECTHS) FROM RDB$DATABASE");
    work.one();
    EXPECT_EQ(work.integer(0), 0) << "nothing written";
}

// A work number is stale when the connection that drew it has ended: its
// rows go, those of a live screen stay.
TEST(StaleWork, RowsOfAnEndedConnectionGoThoseOfALiveOneStay) {
    TempDatabase demo;
    const auto rowsOf = [&demo](int gecno) {
        data::Transaction tr(demo.db(), {.readOnly = true});
        data::Statement st(tr, "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G");
        st.bind("G", gecno).one();
        return st.integer(0);
    };
    const auto offerOne = [](data::Transaction& tr, int gecno) {
        data::Statement st(tr, "INSERT INTO GECTHK (USRNO,KAYNO,HARNO) VALUES (:G,1,1)");
        st.bind("G", gecno).execute();
    };
    int ended = 0;
    {
        data::Database killed = demo.attachAgain();
        data::Transaction tr(killed);
        desk::WorkArea work(tr);
        ended = work.GECNO();
        offerOne(tr, ended);
        tr.commit();  // committed, then the desk is gone without cleaning up
    }
    data::Database liveDb = demo.attachAgain();
    data::Transaction liveTr(liveDb);
    desk::WorkArea live(liveTr);
    offerOne(liveTr, live.GECNO());
    liveTr.commitRetaining();

    data::Transaction tr(demo.db());
    EXPECT_EQ(desk::removeStaleWork(tr), 1);
    tr.commit();
    EXPECT_EQ(rowsOf(ended), 0);
    EXPECT_EQ(rowsOf(live.GECNO()), 1);
}

// Work rows whose owner row is gone (a server killed between the two, or
// rows of a program that kept no owner) can belong to no screen: they go
// too, in every work table, while the rows of a live screen stay.
TEST(StaleWork, RowsWithoutAnOwnerGo) {
    TempDatabase demo;
    struct Table {
        const char* insert;
        const char* count;
    };
    const std::vector<Table> tables = {
        {"INSERT INTO GECTHK (USRNO,KAYNO,HARNO) VALUES (:G,1,1)", "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G"},
        {"INSERT INTO GECTHS (USRNO,KAYNO,HARNO) VALUES (:G,1,1)", "SELECT COUNT(*) FROM GECTHS WHERE USRNO=:G"},
        {"INSERT INTO BGECTHS (KAYNO,MUKNO,BKOD,HARNO,BASNO) VALUES (:G,1,'A',1,1)",
         "SELECT COUNT(*) FROM BGECTHS WHERE KAYNO=:G"},
    };
    const auto writeRows = [&tables](data::Transaction& tr, int gecno) {
        for (const Table& t : tables) data::Statement(tr, t.insert).bind("G", gecno).execute();
    };
    const auto rowsOf = [&](int gecno) {
        data::Transaction tr(demo.db(), {.readOnly = true});
        int rows = 0;
        for (const Table& t : tables) {
            data::Statement st(tr, t.count);
            st.bind("G", gecno).one();
            rows += st.integer(0);
        }
        return rows;
    };
    const int orphan = 900001;  // a work number with no owner row
    {
        data::Transaction tr(demo.db());
        writeRows(tr, orphan);
        tr.commit();
    }
    data::Database liveDb = demo.attachAgain();
    data::Transaction liveTr(liveDb);
    desk::WorkArea live(liveTr);
    writeRows(liveTr, live.GECNO());
    liveTr.commitRetaining();

    data::Transaction tr(demo.db());
    EXPECT_EQ(desk::removeStaleWork(tr), 3);
    tr.commit();
    EXPECT_EQ(rowsOf(orphan), 0);
    EXPECT_EQ(rowsOf(live.GECNO()), 3);
}

// The checker on a few payments of one embedded desk: clean as recorded,
// and each broken promise, made by hand, is found.
TEST(StormCheck, FindsEveryKindOfBrokenPromise) {
    TempDatabase demo({.schema = true, .demo = true, .win1254 = true});
    QTemporaryDir dir(testTempRoot() + "/check-XXXXXX");
    auto store = std::make_unique<QSettings>(dir.filePath("MRX.conf"), QSettings::IniFormat);
    store->setValue("YOL", demo.folder());
    store->setValue("YIL", "2026");
    store->setValue("ChSet", "1");
    store->setValue("VEZNO", "1");
    session::Session session(std::move(store));
    tools::HeadlessDesk desk(session);
    ASSERT_EQ(desk.login("AYILMAZ", "1234"), QString());
    int first = 0;
    {
        data::Transaction tr(demo.db(), {.readOnly = true});
        data::Statement st(tr, "SELECT MAX(THSFISNO) FROM TAHSIL");
        st.one();
        first = st.integer(0);
    }
    std::mt19937 dice(1);
    std::vector<tools::Acknowledged> acknowledged;
    for (int record : {1, 2, 3, 4}) {
        const tools::DeskOutcome o = desk.collect(record, record == 1, 0, dice);
        if (o.kind == tools::DeskOutcome::Recorded) {
            acknowledged.push_back({1, record, o.THSFISNO, o.MAKNO, o.BELGENO, o.paid, o.asked});
        }
    }
    ASSERT_GE(acknowledged.size(), 2u);
    session.close();

    struct Case {
        const char* breaks;
        std::string sql;
        const char* found;
        bool generator = false;  // checked in numbering mode "G"
        // What the desks said, changed for the case.
        std::function<void(std::vector<tools::Acknowledged>&)> told = [](auto&) {};
    };
    const std::string a = std::to_string(acknowledged[0].voucher);
    const std::string b = std::to_string(acknowledged[1].voucher);
    const std::string receiptOfA = std::to_string(acknowledged[0].receipt);
    const std::vector<Case> cases = {
        {"nothing", "", ""},
        {"receipt twice", "UPDATE TAHSIL SET MAKNO=" + receiptOfA + " WHERE THSFISNO=" + b,
         "receipt number issued twice"},
        // With the shared generator a number is issued once whatever the desk.
        {"receipt twice at two desks in generator mode",
         "UPDATE TAHSIL SET MAKNO=" + receiptOfA + ",VEZNO=2,SERI='S2' WHERE THSFISNO=" + b,
         "receipt number issued twice", true},
        {"voucher number of two payments", "UPDATE TAHSIL SET THSFISNO=" + a + " WHERE THSFISNO=" + b,
         "voucher number used by two payments"},
        {"line restamped", "UPDATE THKTHS SET THSFISNO=" + b + " WHERE THSFISNO=" + a + " ROWS 1",
         "the collection control finds Tutar Hatalı"},
        {"voucher without its lines", "DELETE FROM THKTHS WHERE THSFISNO=" + a,
         "the collection control finds Detay Yok"},
        {"voucher row of a type its lines lack", "UPDATE TAHSIL SET TUR='9' WHERE THSFISNO=" + a,
         "lines of a voucher without its row"},
        {"counter behind", "UPDATE VEZNE SET MAKNO=MAKNO-1 WHERE VEZNO=1", "desk counter is not the last receipt issued"},
        {"voucher lost", "DELETE FROM TAHSIL WHERE THSFISNO=" + a, "acknowledged payment missing"},
        {"acknowledged at another desk", "UPDATE TAHSIL SET VEZNO=2 WHERE THSFISNO=" + a,
         "acknowledged payment differs"},
        {"acknowledged with another amount", "", "acknowledged payment differs", false,
         [](auto& told) { told[0].paid += Money::fromKurus(1); }},
        {"partial payment of another amount than asked", "", "partial payment not what was asked", false,
         [](auto& told) { told[0].asked = told[0].paid + Money::fromKurus(100); }},
        {"work rows", "INSERT INTO GECTHS (USRNO,KAYNO,HARNO) VALUES (1,1,1)", "work rows left behind"},
        {"no payment type", "UPDATE TAHSIL SET ODTUR=NULL WHERE THSFISNO=" + a, "collection of an unknown payment type"},
        {"payment type outside the box", "UPDATE TAHSIL SET ODTUR='X' WHERE THSFISNO=" + a,
         "collection of an unknown payment type"},
        {"no registry record", "UPDATE TAHSIL SET TEKSICNO=999999 WHERE THSFISNO=" + a,
         "collection of a registry record that does not exist"},
    };
    for (const Case& c : cases) {
        data::Transaction tr(demo.db());
        if (!c.sql.empty()) data::executeImmediate(tr, c.sql);
        std::vector<tools::Acknowledged> told = acknowledged;
        c.told(told);
        const tools::StormReport r = tools::checkStorm(tr, {first, c.generator}, told);
        const QString all = r.violations.join('\n');
        if (std::string(c.breaks) == "nothing") {
            // A payment a desk called refused that is on record is found too.
            const tools::Refused refusedFirst{1, acknowledged[0].record, acknowledged[0].voucher};
            const std::vector<tools::Acknowledged> others(acknowledged.begin() + 1, acknowledged.end());
            const tools::StormReport lie = tools::checkStorm(tr, {first, false}, others, {refusedFirst});
            // A number refused once and acknowledged later (the server gave it out again) is no lie.
            EXPECT_TRUE(tools::checkStorm(tr, {first, false}, acknowledged, {refusedFirst}).violations.isEmpty());
            EXPECT_TRUE(lie.violations.join('\n').contains("payment reported as not recorded is on record"));
        }
        if (*c.found == '\0') {
            EXPECT_TRUE(r.violations.isEmpty()) << all.toStdString();
        } else {
            EXPECT_TRUE(all.contains(QString::fromUtf8(c.found))) << c.breaks << ": " << all.toStdString();
        }
        tr.rollback();
    }
}

}  // namespace
}  // namespace mrx::test
