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

    // "Sicil Düzelt" on `record`, "NVI" with the simulated program's
    // answer, "F5-Aktar" and F5; the name the record showed before F5.
    QString throughTheRegister(int record) {
        desk::EntryLinks links;
        links.screens = &screens;
        desk::TFRMTHSLST1 entry(session, links, desk::EntryScreenConfig{});
        entry.prepare();
        QLineEdit* registryNo = find<QLineEdit>(entry, "Edit2");
        registryNo->setText(QString::number(record));
        entry.quickSearch(registryNo);
        EXPECT_EQ(entry.currentRecord(), record);
        bool recordShown = false, answerShown = false;
        QString nameBeforeSave;
        onModal(&entry, "FRMSICBIL", [&](QWidget& shown) {
            recordShown = true;
            find<QLineEdit>(shown, "TCKNO")->setText(mrx::test::kWithAddress);
            find<ui::TurkishDateEdit>(shown, "DTAR")->setDate(QDate(1970, 3, 5));
            onModal(&shown, "FRMNONAY", [&](QWidget& answer) {
                answerShown = true;
                find<QPushButton>(answer, "BitBtn1")->click();  // "F5-Aktar"
            });
            find<QPushButton>(shown, "NVI")->click();
            nameBeforeSave = find<QLineEdit>(shown, "ADI")->text();
            find<QPushButton>(shown, "BitBtn1")->click();  // "F5-Kayıt"
        });
        entry.SicilClick(1);
        EXPECT_TRUE(recordShown);
        EXPECT_TRUE(answerShown);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
        return nameBeforeSave;
    }

    mrx::test::SimulatedProgramFolder sim;
    ui::ScreenRegistry screens;
};

TEST_F(SicilIdentityRoad, TheRegistersAnswerIsCopiedInAndSaved) {
    EXPECT_EQ(throughTheRegister(2), QStringLiteral("AHMET"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=2 AND ADI='AHMET' AND SOYADI='YILMAZ' AND "
                     "TCKNO='32000000100'"),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE TEKSICNO=2 AND DTAR='1970-03-05'"), 1);
}

// Record 1 lives in Ankara (06), district 1; the register answers Konya
// (42) with a district the list lacks: the Ankara district goes with Ankara.
TEST_F(SicilIdentityRoad, ANewProvinceWithoutItsDistrictClearsTheDistrict) {
    EXPECT_EQ(throughTheRegister(1), QStringLiteral("AHMET"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=1 AND EIL='42' AND EILCE IS NULL"), 1);
}

}  // namespace
}  // namespace mrx::registry::test
