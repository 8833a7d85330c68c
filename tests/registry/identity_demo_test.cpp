/*
 * Checks the demo database against the simulated identity program. It reads the service login from
 * TANIM, asks about records 3, 4 and 5 through ProcessIdentityQuery, and confirms that no TCKNO
 * occurs twice in SICIL. It then opens a session on the same database with NVIYOL pointed at the
 * simulated folder, and builds the TFRMNONAY picture through the registered screens.
 */
#include <QLineEdit>

#include "identity_sim.h"
#include "data/statement.h"
#include "registry/registry_screens.h"
#include "support/session_fixture.h"
#include "ui/screen_registry.h"
#include "support/qt_print.h"

namespace mrx::registry::identity {
namespace {

// The demo's records 3, 4 and 5 with its service login find their persons
// through the simulated program; identity numbers stay unique.
TEST(IdentityDemoTest, DemoRecordsAreKnownToTheSimulatedProgram) {
    test::SimulatedProgramFolder sim;
    ASSERT_TRUE(sim.ready());
    test::TempDatabase db(test::demoTemplate());
    data::Transaction tr(db.db());
    // TANIM holds the service user and password that every query below sends.
    data::Statement tanim(tr, "SELECT NUSR, NPAS FROM TANIM");
    tanim.one();
    const QString user = tanim.text("NUSR"), password = tanim.text("NPAS");
    data::Statement record(tr, "SELECT S.TCKNO, K.DTAR FROM SICIL S JOIN KIMLIK K ON K.TEKSICNO=S.TEKSICNO "
                               "WHERE S.TEKSICNO=:S");
    ProcessIdentityQuery query(sim.path(), 10'000);
    QStringList surnames;
    // The record statement is rebound for each number and closed after reading, so the same
    // statement can be run again.
    for (int teksicno : {3, 4, 5}) {
        record.bind("S", teksicno);
        record.one();
        const IdentityOutcome out = query.ask({user, password, record.text("TCKNO"), record.date("DTAR")});
        record.close();
        EXPECT_TRUE(out.found()) << teksicno << ' ' << out.message;
        // Only the first six letters are compared, so a longer surname such as the third one is
        // matched by "KARAHA".
        surnames << out.answer.STSOYAD.left(6);
    }
    EXPECT_EQ(surnames, QStringList({"YILMAZ", "DEMİR", "KARAHA"}));
    // The inner query lists every TCKNO held by more than one SICIL row, so a count of zero means
    // each number is unique.
    data::Statement twice(tr, "SELECT COUNT(*) N FROM (SELECT TCKNO FROM SICIL WHERE TCKNO IS NOT NULL "
                              "GROUP BY TCKNO HAVING COUNT(*) > 1)");
    twice.one();
    EXPECT_EQ(twice.integer("N"), 0);
}

// The picture the program takes of TFRMNONAY (--open TFRMNONAY --text 3):
// the answer for the demo's record 3; a record the register does not know
// gives none.
TEST(IdentityDemoTest, PictureOfTheAnswerForADemoRecord) {
    test::SimulatedProgramFolder sim;
    ASSERT_TRUE(sim.ready());
    test::TempDatabase db(test::demoTemplate());
    QTemporaryDir dir(test::testTempRoot() + "/session-XXXXXX");
    session::Session session(test::storeFor(dir, db.folder()));
    session.IBASEAC();
    ASSERT_TRUE(session.connected());
    // NVIYOL is the folder the screen looks in for the program, so the picture queries the
    // simulated one.
    session.settings.NVIYOL = sim.path();
    ui::ScreenRegistry screens;
    registerRegistryScreens(screens);
    const std::unique_ptr<QWidget> picture = screens.picture("TFRMNONAY", {session, 0, {{"TEXT", "3"}}});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->findChild<QLineEdit*>("STSOYAD")->text(), "YILMAZ");
    EXPECT_EQ(picture->findChild<QLineEdit*>("STIKCSOK")->text(), "ATATÜRK CADDESİ");
    // Record 1 is not known to the simulated register, so no picture is made.
    EXPECT_EQ(screens.picture("TFRMNONAY", {session, 0, {{"TEXT", "1"}}}), nullptr);
}

}  // namespace
}  // namespace mrx::registry::identity
