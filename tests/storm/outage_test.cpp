// A desk in-process against a private server that goes away: a lost
// connection is a state the desk waits out, never an end; a recording whose
// commit the connection broke off is decided by looking its voucher up.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <random>
#include <thread>

#include "session/session.h"
#include "data/db_trouble.h"
#include "desk/recording/recording.h"
#include "storm_run.h"
#include "support/test_db.h"
#include "tools/headless_desk.h"

namespace mrx::test {
namespace {

class Outage : public testing::Test {
protected:
    void SetUp() override {
        if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
        storm.prepare({.desks = 2}, QStringLiteral("V"));
        session = std::make_unique<session::Session>(storm.deskSettings(dir));
        desk = std::make_unique<tools::HeadlessDesk>(*session);
        ASSERT_EQ(desk->login("AYILMAZ", "1234"), QString());
    }
    void TearDown() override {
        if (session) session->close();
    }

    // A payment of the first record with something open (or a counter fee).
    tools::DeskOutcome pay() {
        for (int record = 1; record <= 40; ++record) {
            const tools::DeskOutcome o = desk->collect(record, false, 0, dice);
            if (o.kind != tools::DeskOutcome::NothingOpen) return o;
        }
        ADD_FAILURE() << "no record to pay";
        return {};
    }

    Storm storm;
    QTemporaryDir dir{testTempRoot() + "/outage-XXXXXX"};
    std::unique_ptr<session::Session> session;
    std::unique_ptr<tools::HeadlessDesk> desk;
    std::mt19937 dice{5};
};

// The server away for a while: every step says "not connected" as a
// database error of its kind (nothing else escapes), a new connection is
// refused while it is away, and the desk waits it out and records again.
TEST_F(Outage, TheDeskWaitsOutTheServerAndGoesOn) {
    ASSERT_EQ(pay().kind, tools::DeskOutcome::Recorded);
    storm.server().kill();
    try {
        (void)pay();
        FAIL() << "a payment without a server must fail";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(data::connectionGone(e)) << e.what();
        EXPECT_TRUE(data::troubleText(e).startsWith(QString::fromUtf8(data::kConnectionLostMessage)))
            << data::troubleText(e).toStdString();
    }
    EXPECT_FALSE(session->reconnect());
    EXPECT_THROW(data::executeImmediate(session->IBTransaction1(), "SELECT 1 FROM RDB$DATABASE"), data::DbError);
    // The server comes back after a few seconds, while the desk waits.
    std::thread comeBack([this] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        storm.server().restart();
    });
    QStringList said;
    desk->setStateOutput([&said](const QString& state) { said << state; });
    desk->reconnect();
    comeBack.join();
    EXPECT_EQ(said, QStringList{QString::fromUtf8(data::kConnectionLostMessage)});
    const tools::DeskOutcome o = pay();
    EXPECT_EQ(o.kind, tools::DeskOutcome::Recorded) << o.message.toStdString();
}

// A commit the connection broke off: on the new connection the voucher is
// looked up by the numbers drawn for it, and the desk says what it found.
TEST_F(Outage, ACutCommitIsDecidedByLookingTheVoucherUp) {
    const tools::DeskOutcome recorded = pay();
    ASSERT_EQ(recorded.kind, tools::DeskOutcome::Recorded);
    storm.server().kill();
    storm.server().restart();
    ASSERT_TRUE(session->reconnect());

    desk::RecordingInput in;
    in.handOver.THSTEKSICNO = recorded.TEKSICNO;
    in.COTUR = 0;
    in.EVNO = 1;
    desk::RecordingResult cut;
    cut.outcome = desk::RecordingOutcome::Unknown;
    cut.THSFISNO = recorded.THSFISNO;
    cut.MAKNO = recorded.MAKNO;
    cut.BELGENO = recorded.BELGENO;
    desk::CollectionRecording recording(*session);
    const desk::RecordingResult found = recording.settleAfterCut(in, cut);
    EXPECT_EQ(found.outcome, desk::RecordingOutcome::Recorded);
    EXPECT_TRUE(found.done);
    EXPECT_EQ(found.message, desk::CollectionRecording::kRecordedAfterCut);

    // The same voucher number at another desk is another desk's payment
    // (a crashed server may give a number out twice).
    in.EVNO = 2;
    EXPECT_EQ(recording.settleAfterCut(in, cut).outcome, desk::RecordingOutcome::NotRecorded);
    in.EVNO = 1;

    // The numbers of a commit that never reached the server.
    cut.THSFISNO = recorded.THSFISNO + 100000;
    cut.MAKNO = recorded.MAKNO + 1;
    const desk::RecordingResult lost = recording.settleAfterCut(in, cut);
    EXPECT_EQ(lost.outcome, desk::RecordingOutcome::NotRecorded);
    EXPECT_FALSE(lost.done);
    EXPECT_EQ(lost.message, desk::CollectionRecording::kNotRecordedAfterCut);
}

}  // namespace
}  // namespace mrx::test
