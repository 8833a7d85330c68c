/*
 * Tests the general-definitions screen TFRMGENTAN by driving its widgets and checking the session,
 * the settings store and committed rows. The last-receipt-number field MaskEdit1 reads and writes
 * the shared generator GEN_MAKNO when session.definitions.MAKNODUR is "G", and otherwise desk 1's
 * VEZNE.MAKNO. The combo boxes map item texts to codes in session.settings. SetUp leaves
 * uncommitted work on the shared transaction IBTransaction1, and cancelPendingWork rolls it back,
 * so a test can show that a save was committed on its own.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "admin/frm_gentan.h"
#include "admin/general_definitions.h"
#include "admin_fixture.h"
#include "session/receipt_numbers.h"
#include "data/generators.h"
#include "support/hostile.h"

namespace mrx::admin {
namespace {

class GeneralDefinitionsTest : public test::AdminTest {
protected:
    // Every test starts from desk 1 with counter 41 and the session's run.MAKNO set to match, so
    // the number field opens at 41 unless a test changes the mode or the counter.
    void SetUp() override {
        test::AdminTest::SetUp();
        mrx::test::addDesk(db.db());  // desk 1, counter 41
        session.run.MAKNO = 41;
        // Pending work of the screens' shared transaction: not this screen's to commit.
        data::executeImmediate(session.IBTransaction1(), "UPDATE TANIM SET KURUM='Bekleyen'");
    }

    // Types `number` as the last receipt number and leaves with "ESC-Çıkış".
    void leaveWith(const QString& number) {
        // prepare() refills the controls from the session and the database before the number is
        // typed, so each call starts from the current counter.
        screen.prepare();
        test::child<QLineEdit>(screen, "MaskEdit1")->setText(number);
        test::child<QPushButton>(screen, "BitBtn1")->click();
    }
    // A collection cancelled after the save.
    void cancelPendingWork() { session.IBTransaction1().rollbackRetaining(); }

    TFRMGENTAN screen{session};
};

// In mode G the typed 5000 goes into GEN_MAKNO, so after the pending work is rolled back the next
// id is 5001, and no message is shown.
TEST_F(GeneralDefinitionsTest, ModeGResetsTheSharedGeneratorAtOnce) {
    session.definitions.MAKNODUR = "G";
    leaveWith("5000");
    EXPECT_EQ(screen.tag(), 1);
    EXPECT_TRUE(messages.shown().isEmpty());
    cancelPendingWork();
    EXPECT_EQ(data::nextId(session.IBTransaction1(), data::Generator::MAKNO), 5001);
    EXPECT_EQ(committed("SELECT MAKNO FROM VEZNE"), "41");  // the desk's counter is not mode G's
}

// With the mode as the fixture leaves it, the field shows the desk's 41, and 120 reaches both the
// session and desk 1's committed row, which is still there after the rollback.
TEST_F(GeneralDefinitionsTest, ModeVStoresTheDeskCounter) {
    screen.prepare();
    EXPECT_EQ(test::child<QLineEdit>(screen, "MaskEdit1")->text(), "41");
    leaveWith("120");
    cancelPendingWork();
    EXPECT_EQ(session.run.MAKNO, 120);
    EXPECT_EQ(committed("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), "120");
}

TEST_F(GeneralDefinitionsTest, ShowsTheGeneratorInModeG) {
    session.definitions.MAKNODUR = "G";
    // 777 differs from the desk's 41, so the shown text proves the field reads the generator in
    // mode G.
    run("SET GENERATOR GEN_MAKNO TO 777");
    screen.prepare();
    EXPECT_EQ(test::child<QLineEdit>(screen, "MaskEdit1")->text(), "777");
}

TEST_F(GeneralDefinitionsTest, OnlyAWholeNumberChangesTheCounter) {
    struct Case {
        const char* why;
        QString typed;
        const char* counter;  // VEZNE.MAKNO afterwards
    };
    const std::vector<Case> cases{
        // Another desk wrote 77 meanwhile: an untouched field must not undo it.
        {"unchanged", "41", "77"},
        {"empty: unchanged", "", "77"},
        {"leading zeros", "0090", "90"},
        {"zero", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        messages.clear();
        session.run.MAKNO = 41;
        // The session and the desk row are both put back to 41 before each case, so prepare()
        // shows 41 every time.
        run("UPDATE VEZNE SET MAKNO=41");
        screen.prepare();
        // 77 arrives after prepare(), as if from another desk. "41" and "" leave the field as it
        // was shown, so 77 must stay, while "0090" stores 90 and "0" stores 0.
        run("UPDATE VEZNE SET MAKNO=77");
        test::child<QLineEdit>(screen, "MaskEdit1")->setText(c.typed);
        test::child<QPushButton>(screen, "BitBtn1")->click();
        EXPECT_EQ(committed("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), c.counter);
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_EQ(screen.tag(), 1);
    }
}

// What is no whole number of the counter's range is refused in both numbering
// modes, and nothing is written: neither the desk's counter, nor the shared
// generator, nor the screens' pending work.
TEST_F(GeneralDefinitionsTest, WhatIsNoCounterIsRefusedInBothModes) {
    // Letters, a sign, a leading blank, a number too long for the counter and a statement, plus
    // each non-empty hostile value.
    QStringList refused{"12a", "-5", " 12", "99999999999", "1; DELETE FROM VEZNE"};
    for (const QString& v : mrx::test::hostileValues()) {
        if (!v.isEmpty()) refused << v;  // an empty field leaves the counter as it is
    }
    run("SET GENERATOR GEN_MAKNO TO 880");
    // The whole database is fingerprinted after the generator is set to 880 and compared only
    // once, after both modes have run.
    const std::string before = mrx::test::fingerprint(db.db());
    for (const char* mode : {"V", "G"}) {
        session.definitions.MAKNODUR = mode;
        for (const QString& typed : refused) {
            SCOPED_TRACE(mode + (" <- " + typed.left(40).toStdString()));
            messages.clear();
            leaveWith(typed);
            EXPECT_EQ(messages.shown(), QStringList{QStringLiteral("DİKKAT! Son Makbuz Numarası Hatalı..")});
            // Tag 0 together with the message means the screen refused the value and stayed open;
            // run.MAKNO keeps 41 in both modes.
            EXPECT_EQ(screen.tag(), 0);
            EXPECT_EQ(session.run.MAKNO, 41);
        }
    }
    EXPECT_EQ(mrx::test::fingerprint(db.db()), before);
}

TEST_F(GeneralDefinitionsTest, ChoicesSetTheSettingsInMemoryOnly) {
    session.settings.ARATUR = "K";
    session.settings.APTUR = "2";
    // The store holds K as well, so the last check shows that the saved choice did not reach it.
    session.store().setValue("ARATUR", "K");
    screen.prepare();
    // Codes come back as item texts: ARATUR K is shown as Kısa Bilgi Formu, and APTUR 2 as Emlak
    // Geliri.
    EXPECT_EQ(test::child<QComboBox>(screen, "ComboBox1")->currentText(), "Kısa Bilgi Formu");
    EXPECT_EQ(test::child<QComboBox>(screen, "CBPTUR")->currentText(), "Emlak Geliri");

    struct Case {
        const char* control;
        int item;
        QString session::WorkstationSettings::*setting;
        const char* code;
    };
    const std::vector<Case> cases{
        {"ComboBox1", 2, &session::WorkstationSettings::ARATUR, "S"},
        {"ComboBox2", 1, &session::WorkstationSettings::ARASEK, "M"},
        {"ComboBox3", 0, &session::WorkstationSettings::STSAT, "E"},
        {"ComboBox4", 1, &session::WorkstationSettings::GICMAL, "H"},
        {"ComboBox5", 1, &session::WorkstationSettings::KPSVER, "2"},
        {"CBPTUR", 7, &session::WorkstationSettings::APTUR, "7"},  // the item's index as a digit
        {"ComboBox6", 0, &session::WorkstationSettings::BORCGEC, "E"},
    };
    for (const Case& c : cases) test::child<QComboBox>(screen, c.control)->setCurrentIndex(c.item);
    test::child<QLineEdit>(screen, "EDNYOL")->setText("C:/KPS");
    test::child<QPushButton>(screen, "BitBtn1")->click();
    for (const Case& c : cases) EXPECT_EQ(session.settings.*c.setting, c.code) << c.control;
    EXPECT_EQ(session.settings.NVIYOL, "C:/KPS");
    EXPECT_EQ(session.store().value("ARATUR").toString(), "K");
}

TEST_F(GeneralDefinitionsTest, UnknownCodeIsKept) {
    session.settings.KPSVER = "9";
    screen.prepare();
    // The code 9 matches no item, so nothing is selected, and saving with no selection must keep 9
    // rather than clear it.
    EXPECT_EQ(test::child<QComboBox>(screen, "ComboBox5")->currentIndex(), -1);
    test::child<QPushButton>(screen, "BitBtn1")->click();
    EXPECT_EQ(session.settings.KPSVER, "9");
}

TEST_F(GeneralDefinitionsTest, EscLeavesAndTheDefaultPrinterCanBeRestored) {
    session.settings.MAKBUZPRN = 2;
    session.settings.MAKBUZPRNAD = "Makbuz-Yazici";
    QString before, after;
    int tag = -1;
    // body runs inside showScreen's modal loop. The second lambda runs only if Esc left the screen
    // open: it records the failure and closes the screen through BitBtn1Click, so the test cannot
    // wait for ever.
    mrx::test::whileShown(
        screen,
        [&] {
            before = test::child<QLabel>(screen, "LPRN")->text();
            test::child<QPushButton>(screen, "BitBtn3")->click();
            after = test::child<QLabel>(screen, "LPRN")->text();
            QTest::keyClick(&screen, Qt::Key_Escape);
        },
        [&] {
            ADD_FAILURE() << "Esc did not leave";
            screen.BitBtn1Click();
        },
        [&] { tag = screen.showScreen(); });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(before, "Makbuz-Yazici");
    // BitBtn3 replaced the receipt printer's name with kDefaultPrinter and set MAKBUZPRN to -1,
    // and leaving by Esc still returned tag 1.
    EXPECT_EQ(after, QString::fromUtf8(kDefaultPrinter));
    EXPECT_EQ(session.settings.MAKBUZPRN, -1);
}

}  // namespace
}  // namespace mrx::admin
