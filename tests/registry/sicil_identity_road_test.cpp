// The operator's whole road to a record checked against the population
// register: the entry screen's "Sicil Düzelt", the record's "NVI" button
// running the simulated query program, "F5-Aktar" on the answer, and F5
// saving the record with what the register said.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "desk/screens/frm_thslst1.h"
#include "identity_sim.h"
#include "registry/registry_screens.h"
#include "sicil_fixture.h"
#include "support/screen_fixture.h"
#include "ui/date_edit.h"
#include "ui/screen_registry.h"

namespace mrx::registry::test {
namespace {

using mrx::test::find;
using mrx::test::onModal;

class SicilIdentityRoad : public SicilFixture<mrx::test::ScreenTest> {
protected:
    void SetUp() override {
        SicilFixture::SetUp();
        ASSERT_TRUE(sim.ready());
        setTanim("NUSR='DEMOKPS', NPAS='Kps.2026'");
        session.TANIMOKU();
        session.settings.NVIYOL = sim.path();
        registerRegistryScreens(screens);
    }

    mrx::test::SimulatedProgramFolder sim;
    ui::ScreenRegistry screens;
};

TEST_F(SicilIdentityRoad, TheRegistersAnswerIsCopiedInAndSaved) {
    desk::EntryLinks links;
    links.screens = &screens;
    desk::TFRMTHSLST1 entry(session, links, desk::EntryScreenConfig{});
    entry.prepare();
    QLineEdit* registryNo = find<QLineEdit>(entry, "Edit2");
    registryNo->setText("2");
    entry.quickSearch(registryNo);
    ASSERT_EQ(entry.currentRecord(), 2);
    bool recordShown = false, answerShown = false;
    QString nameBeforeSave;
    onModal(&entry, "FRMSICBIL", [&](QWidget& record) {
        recordShown = true;
        find<QLineEdit>(record, "TCKNO")->setText(mrx::test::kWithAddress);
        find<ui::TurkishDateEdit>(record, "DTAR")->setDate(QDate(1970, 3, 5));
        onModal(&record, "FRMNONAY", [&](QWidget& answer) {
            answerShown = true;
            find<QPushButton>(answer, "BitBtn1")->click();  // "F5-Aktar"
        });
        find<QPushButton>(record, "NVI")->click();
        nameBeforeSave = find<QLineEdit>(record, "ADI")->text();
        find<QPushButton>(record, "BitBtn1")->click();  // "F5-Kayıt"
    });
    entry.SicilClick(1);
    ASSERT_TRUE(recordShown);
    EXPECT_TRUE(answerShown);
    EXPECT_EQ(nameBeforeSave, QStringLiteral("AHMET"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=2 AND ADI='AHMET' AND SOYADI='YILMAZ' AND "
                     "TCKNO='32000000100'"),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE TEKSICNO=2 AND DTAR='1970-03-05'"), 1);
}

}  // namespace
}  // namespace mrx::registry::test
