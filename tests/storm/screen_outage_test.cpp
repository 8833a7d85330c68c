// The collection screen against a private server that goes away while the
// cashier records: the screen says the connection was lost, waits for it to
// come back, opens again on its record (its picked rows went with the old
// connection) and records as usual; the payment is recorded once.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "support/screen_fixture.h"
#include "session/session.h"
#include "common/clock.h"
#include "data/db_trouble.h"
#include "desk/screens/collection_recorder.h"
#include "desk/screens/frm_tahsil.h"
#include "storm_run.h"
#include "support/screen_hooks.h"
#include "support/test_db.h"
#include "tools/headless_desk.h"
#include "ui/guard.h"
#include "ui/messages.h"

namespace mrx::test {
namespace {

std::int64_t collectionsOf(data::Database& db, int teksicno) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, "SELECT COUNT(DISTINCT THSFISNO) FROM TAHSIL WHERE TEKSICNO=:T");
    st.bind("T", teksicno).one();
    return st.int64(0);
}

TEST(ScreenOutage, TheCollectionScreenWaitsOutTheServerAndRecordsOnce) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    Storm storm;
    storm.prepare({.desks = 1}, QStringLiteral("V"));
    const std::int64_t before = collectionsOf(storm.db(), 1);
    QTemporaryDir dir{testTempRoot() + "/screen-outage-XXXXXX"};
    session::Session session(storm.deskSettings(dir));
    tools::HeadlessDesk desk(session);
    ASSERT_EQ(desk.login("AYILMAZ", "1234"), QString());

    ui::RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    ScreenHooks hooks{messages, clock};
    int waits = 0;
    // The server comes back while the screen waits for it.
    ui::setReconnection([&](QWidget*) {
        ++waits;
        storm.server().restart();
        return session.reconnect();
    });

    desk::TFRMTAHSIL screen(session);
    screen.setRecorder(desk::collectionRecorder(session, {.choosePrinter = {}, .built = {}}));
    int firstWork = 0;
    Money repicked;
    const int outcome = [&] {
        int result = -1;
        mrx::test::whileShown(
            screen,
            [&] {
                firstWork = screen.request(false).recording.GECNO;
                screen.mnTahsilEt1Click();
                ASSERT_GT(screen.pickedTotals().TOPLAM(), Money());
                storm.server().kill();
                screen.BitBtn2Click();  // F5 while the server is away
                ASSERT_TRUE(screen.isVisible());
                EXPECT_NE(screen.request(false).recording.GECNO, firstWork);  // opened again under a new work number
                EXPECT_TRUE(screen.pickedTotals().TOPLAM().isZero());
                screen.mnTahsilEt1Click();
                repicked = screen.pickedTotals().TOPLAM();
                screen.BitBtn2Click();
            },
            [&] { screen.BitBtn1Click(); }, [&] { result = screen.showFor({1, 0, false}, 0); });
        return result;
    }();
    ui::setReconnection({});

    EXPECT_EQ(waits, 1);
    EXPECT_EQ(outcome, 1) << messages.shown().join(" | ").toStdString();
    EXPECT_GT(repicked, Money());
    const QStringList said = messages.shown();
    ASSERT_GE(said.size(), 2) << said.join(" | ").toStdString();
    EXPECT_TRUE(said[0].startsWith(QString::fromUtf8(data::kConnectionLostMessage))) << said[0].toStdString();
    EXPECT_TRUE(said.contains(desk::TFRMTAHSIL::kReloadedAfterReconnection)) << said.join(" | ").toStdString();
    session.close();
    EXPECT_EQ(collectionsOf(storm.db(), 1), before + 1);
}

}  // namespace
}  // namespace mrx::test
