#include "identity_sim.h"
#include "data/statement.h"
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
    data::Statement tanim(tr, "SELECT NUSR, NPAS FROM TANIM");
    tanim.one();
    const QString user = tanim.text("NUSR"), password = tanim.text("NPAS");
    data::Statement record(tr, "SELECT S.TCKNO, K.DTAR FROM SICIL S JOIN KIMLIK K ON K.TEKSICNO=S.TEKSICNO "
                               "WHERE S.TEKSICNO=:S");
    ProcessIdentityQuery query(sim.path(), 10'000);
    QStringList surnames;
    for (int teksicno : {3, 4, 5}) {
        record.bind("S", teksicno);
        record.one();
        const IdentityOutcome out = query.ask({user, password, record.text("TCKNO"), record.date("DTAR")});
        record.close();
        EXPECT_TRUE(out.found()) << teksicno << ' ' << out.message;
        surnames << out.answer.STSOYAD.left(6);
    }
    EXPECT_EQ(surnames, QStringList({"YILMAZ", "DEMİR", "KARAHA"}));
    data::Statement twice(tr, "SELECT COUNT(*) N FROM (SELECT TCKNO FROM SICIL WHERE TCKNO IS NOT NULL "
                              "GROUP BY TCKNO HAVING COUNT(*) > 1)");
    twice.one();
    EXPECT_EQ(twice.integer("N"), 0);
}

}  // namespace
}  // namespace mrx::registry::identity
