// The registry record's screens offscreen: reached from the entry screen's
// registry pop-up, saved with F5, an occupation added on the way, the
// population register's answer copied in through a stand-in result screen.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "desk/screens/frm_thslst1.h"
#include "registry/frm_sicbil.h"
#include "registry/record/sicil_save.h"
#include "registry/registry_screens.h"
#include "session/audit_after_commit.h"
#include "sicil_fixture.h"
#include "support/screen_fixture.h"
#include "ui/date_edit.h"
#include "ui/screen_registry.h"

namespace mrx::registry::test {
namespace {

using mrx::test::find;
using mrx::test::onModal;

// Does nothing when the edit is not found, so a misspelled edit name only shows up through the
// later expectations.
void type(QWidget& screen, const char* edit, const QString& text) {
    if (auto* e = find<QLineEdit>(screen, edit)) e->setText(text);
}

class SicilScreens : public SicilFixture<mrx::test::ScreenTest> {
protected:
    // The registry screens are registered so that the entry screen's pop-up can open FRMSICBIL.
    void SetUp() override {
        SicilFixture::SetUp();
        registerRegistryScreens(screens);
    }

    std::unique_ptr<desk::TFRMTHSLST1> entryScreen() {
        desk::EntryLinks links;
        links.screens = &screens;
        auto screen = std::make_unique<desk::TFRMTHSLST1>(session, links, desk::EntryScreenConfig{});
        screen->prepare();
        return screen;
    }

    // The entry screen with record `teksicno` highlighted.
    std::unique_ptr<desk::TFRMTHSLST1> entryScreenOn(int teksicno) {
        // A quick search on the registry-number edit Edit2 moves the entry screen's highlight to
        // that record.
        auto screen = entryScreen();
        QLineEdit* registryNo = find<QLineEdit>(*screen, "Edit2");
        registryNo->setText(QString::number(teksicno));
        screen->quickSearch(registryNo);
        EXPECT_EQ(screen->currentRecord(), teksicno);
        return screen;
    }

    ui::ScreenRegistry screens;
};

// SicilClick(0) opens an empty record. The first F5 has no name, so it is refused with kNameEmpty
// and the focus goes to ADI. The second F5 saves as 101 with MESKOD 2 for "ÇİFTÇİ" and district 2
// ("KEÇİÖREN", TANIM's default), writes a 'Y' audit row, and leaves the entry screen on 101.
TEST_F(SicilScreens, SicilEkleSavesANewRecordAndTheListMovesToIt) {
    auto entry = entryScreen();
    bool shown = false;
    QString focusAfterRefusal;
    // The handler is set up before the click that shows the modal screen, and it drives the screen
    // from inside.
    onModal(entry.get(), "FRMSICBIL", [&](QWidget& s) {
        shown = true;
        EXPECT_EQ(s.windowTitle(), QStringLiteral("SİCİL BİLGİLERİ"));
        EXPECT_TRUE(find<QLineEdit>(s, "TEKSICNO")->isEnabled());
        EXPECT_EQ(find<QComboBox>(s, "TUR")->currentText(), QStringLiteral("Gerçek"));
        EXPECT_EQ(find<QComboBox>(s, "ILKOD")->currentText(), QStringLiteral("ANKARA"));
        EXPECT_EQ(find<QComboBox>(s, "EILCE")->currentText(), QStringLiteral("KEÇİÖREN"));
        type(s, "TCKNO", "12345678950");
        QTest::keyClick(&s, Qt::Key_F5);  // no name yet
        // The focus is read right after the refused F5, before typing into ADI and SOYADI.
        focusAfterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        type(s, "ADI", "KEMAL");
        type(s, "SOYADI", "SUNAL");
        QComboBox* job = find<QComboBox>(s, "MESKOD");
        job->setCurrentIndex(job->findText("ÇİFTÇİ"));
        QTest::keyClick(&s, Qt::Key_F5);
    });
    entry->SicilClick(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kNameEmpty)});
    EXPECT_EQ(focusAfterRefusal, QStringLiteral("ADI"));
    EXPECT_EQ(entry->currentRecord(), 101);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=101 AND ADI='KEMAL' AND MESKOD=2"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=101 AND EILCE=2"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='SICIL KAY' AND TUR='Y' AND KAYNO1=101"
                     " AND ACIK='Ad:KEMAL SUNALTürü:G Mes:ÇİFTÇİ'"),
              1);
}

// SicilClick(1) opens the highlighted record 2 with its number locked. Record 2 has no ADRES row
// in the fixture, so the EMAH typed here must produce one, and the change writes a 'D' audit row.
TEST_F(SicilScreens, SicilDuzeltChangesTheHighlightedRecord) {
    auto entry = entryScreenOn(2);
    bool shown = false;
    onModal(entry.get(), "FRMSICBIL", [&](QWidget& s) {
        shown = true;
        EXPECT_FALSE(find<QLineEdit>(s, "TEKSICNO")->isEnabled());
        EXPECT_EQ(find<QLineEdit>(s, "TEKSICNO")->text(), QStringLiteral("2"));
        EXPECT_EQ(find<QLineEdit>(s, "ADI")->text(), QStringLiteral("AYŞE"));
        type(s, "SOYADI", "YILDIRIM");
        type(s, "EMAH", "ESENTEPE");
        find<QPushButton>(s, "BitBtn1")->click();
    });
    entry->SicilClick(1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(entry->currentRecord(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=2 AND SOYADI='YILDIRIM'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=2 AND EMAH='ESENTEPE'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IZLEM WHERE TUR='D' AND KAYNO1=2"), 1);
}

// Codes stored by other programs that the screen's lists lack are shown as
// they are stored, and F5 without a change writes them back untouched.
TEST_F(SicilScreens, SicilDuzeltKeepsStoredCodesTheListsLack) {
    // Record 3 carries codes that no list has: MESKOD 99 and KIMLIK's KAN, MHALI, DIN and VNKOD.
    // The combos must show them raw, while CINS 'E', which the list knows, shows as "Erkek".
    mrx::test::execute(db.db(), "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,TCKNO,MESKOD) "
                                "VALUES (3,'G','VELİ','KAYA','33333333330',99)");
    mrx::test::execute(db.db(), "INSERT INTO KIMLIK (TEKSICNO,CINS,KAN,MHALI,DIN,VNKOD) VALUES (3,'E','9','5','H','7')");
    const struct {
        const char* combo;
        const char* shown;
    } cases[] = {{"KAN", "9"}, {"MHALI", "5"}, {"DIN", "H"}, {"VNKOD", "7"}, {"MESKOD", "99"}, {"CINS", "Erkek"}};
    auto entry = entryScreenOn(3);
    bool shown = false;
    onModal(entry.get(), "FRMSICBIL", [&](QWidget& s) {
        shown = true;
        for (const auto& c : cases) EXPECT_EQ(find<QComboBox>(s, c.combo)->currentText(), c.shown) << c.combo;
        // F5 with nothing changed must write the same codes back and still log a 'D' audit row.
        QTest::keyClick(&s, Qt::Key_F5);
    });
    entry->SicilClick(1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE TEKSICNO=3 AND CINS='E' AND KAN='9' AND MHALI='5' AND "
                     "DIN='H' AND VNKOD='7'"),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=3 AND MESKOD=99"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IZLEM WHERE TUR='D' AND KAYNO1=3"), 1);
}

// A record saved whose audit row fails stays saved, and the screen says so.
TEST_F(SicilScreens, AFailedAuditRowIsSaidAfterTheSave) {
    // The audit write is made to fail. The SOYADI change to record 2 must still be stored, the
    // screen must return 1, and kAuditNotWritten must be the only message shown.
    mrx::test::breakAuditLog(db.db());
    TFRMSICBIL s(session, screens);
    ASSERT_TRUE(s.prepare(1, 2));
    mrx::test::whileShown(
        s,
        [&] {
            type(s, "SOYADI", "YILDIRIM");
            QTest::keyClick(&s, Qt::Key_F5);
        },
        [&] { s.BitBtn2Click(); }, [&] { EXPECT_EQ(s.showModalTag(), 1); });
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(session::kAuditNotWritten)});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=2 AND SOYADI='YILDIRIM'"), 1);
}

// With login on and no one holding the rights, neither pop-up action may open the record screen.
TEST_F(SicilScreens, TheRightsAreAskedAgainWhenThePopupActs) {
    setTanim("UDUR='1'");  // login on, and nobody holds right "1" or "201"
    session.TANIMOKU();
    int opened = 0;
    // Replaces the registered record screen with a counter, so any opening shows up in `opened`
    // instead of on screen.
    screens.add("TFRMSICBIL", [&](QWidget*, const ui::ScreenContext&) { return ++opened, 0; });
    auto entry = entryScreen();
    entry->SicilClick(0);
    entry->SicilClick(1);
    EXPECT_EQ(opened, 0);
}

// A title-bar close leaves the screen visible. F6 then leaves with 0 and does not write the
// changed ADI, so 'AHMET' is still stored.
TEST_F(SicilScreens, F6LeavesNothingAndTheTitleBarCannotClose) {
    TFRMSICBIL s(session, screens);
    ASSERT_TRUE(s.prepare(1, 1));
    find<QLineEdit>(s, "ADI")->setText("DEĞİŞTİ");
    mrx::test::whileShown(
        s,
        [&] {
            s.close();
            EXPECT_TRUE(s.isVisible());
            QTest::keyClick(&s, Qt::Key_F6);
        },
        [&] { s.BitBtn2Click(); }, [&] { EXPECT_EQ(s.showModalTag(), 0); });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE ADI='AHMET'"), 1);
}

// Switching TUR rewrites the ADI and KURUM labels and shows or hides KURUM. Text typed into KURUM
// stays in the record while hidden. ADI's 25-character limit matches the column cut in the save
// test.
TEST_F(SicilScreens, TheNamesFollowTheKindOfRecord) {
    TFRMSICBIL s(session, screens);
    ASSERT_TRUE(s.prepare(1, 1));
    auto* tur = find<QComboBox>(s, "TUR");
    auto* body = find<QLineEdit>(s, "KURUM");
    EXPECT_FALSE(body->isVisibleTo(&s));
    body->setText("ÖRNEK LTD");
    const struct {
        const char* item;
        const char* name;
        const char* bodyLabel;
        bool shown;
    } kinds[] = {{"Tüzel", " Yetkili Adı", " Firma Adı", true},
                 {"Kamu", " Yetkili Adı", " Kurum Adı", true},
                 {"Gerçek", " Adı", "", false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.item);
        tur->setCurrentIndex(tur->findText(QString::fromUtf8(k.item)));
        EXPECT_EQ(find<QLabel>(s, "LADI")->text(), QString::fromUtf8(k.name));
        EXPECT_EQ(find<QLabel>(s, "LKURUM")->text(), QString::fromUtf8(k.bodyLabel));
        EXPECT_EQ(body->isVisibleTo(&s), k.shown);
    }
    EXPECT_EQ(s.record().text("KURUM"), QStringLiteral("ÖRNEK LTD"));  // hidden, still kept
    EXPECT_EQ(find<QLineEdit>(s, "ADI")->maxLength(), 25);
}

// From a new record, "MeslekEkle" opens FRMMESEKLE. "MEMUR" is refused as taken. "ŞOFÖR" is then
// added as 3 (GEN_MESKOD was 2) and is selected both in the combo and in the record.
TEST_F(SicilScreens, MeslekEkleSelectsTheNewOccupation) {
    TFRMSICBIL s(session, screens);
    ASSERT_TRUE(s.prepare(0, 0));
    bool shown = false;
    onModal(&s, "FRMMESEKLE", [&](QWidget& m) {
        shown = true;
        EXPECT_EQ(m.windowTitle(), QStringLiteral("MESLEK EKLEME"));
        type(m, "DBEdit1", "MEMUR");
        QTest::keyClick(&m, Qt::Key_F5);  // a stored name
        type(m, "DBEdit1", "ŞOFÖR");
        QTest::keyClick(&m, Qt::Key_F5);
    });
    QAction* add = s.findChild<QAction*>("MeslekEkle");
    ASSERT_NE(add, nullptr);
    add->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kOccupationTaken)});
    EXPECT_EQ(find<QComboBox>(s, "MESKOD")->currentText(), QStringLiteral("ŞOFÖR"));
    EXPECT_EQ(s.record().value("MESKOD").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MESLEK WHERE MESKOD=3 AND MESLEK='ŞOFÖR'"), 1);
}

// A stand-in for the identity query's result screen: it sees what the
// button hands over and answers with `outcome` and `answer`.
TEST_F(SicilScreens, TheNviButtonCopiesTheAnswerIntoTheRecord) {
    QVariantMap handed;
    int outcome = 0;
    const QVariantMap answer{{"ADI", "KEMAL"},          {"SOYADI", "ÇELİK"},   {"DTAR", QDate(1970, 3, 5)},
                             {"MHALI", "2"},            {"CINS", "K"},         {"EIL", "35"},
                             {"EILCE", 1},              {"EMAH", "ALSANCAK MAHALLESİ ÇOK UZUN BİR AD"}};
    // The answer map is written only when the caller gives one.
    screens.add("TFRMNONAY", [&](QWidget*, const ui::ScreenContext& c) {
        handed = c.values;
        if (c.answer) *c.answer = answer;
        return outcome;
    });
    TFRMSICBIL s(session, screens);
    ASSERT_TRUE(s.prepare(1, 1));
    find<ui::TurkishDateEdit>(s, "DTAR")->setDate(QDate(1970, 3, 5));

    s.NVIClick();  // left with F6: nothing copied
    EXPECT_EQ(handed.value("TCKNO").toString(), QStringLiteral("11111111110"));
    EXPECT_EQ(handed.value("DTAR").toDate(), QDate(1970, 3, 5));
    EXPECT_EQ(find<QLineEdit>(s, "ADI")->text(), QStringLiteral("AHMET"));

    outcome = 1;
    s.NVIClick();
    EXPECT_EQ(find<QLineEdit>(s, "ADI")->text(), QStringLiteral("KEMAL"));
    EXPECT_EQ(find<QLineEdit>(s, "SOYADI")->text(), QStringLiteral("ÇELİK"));
    EXPECT_EQ(find<QLineEdit>(s, "BABA")->text(), QStringLiteral("ALİ"));  // not in the answer
    EXPECT_EQ(find<QComboBox>(s, "MHALI")->currentText(), QStringLiteral("2-Bekar"));
    EXPECT_EQ(find<QComboBox>(s, "CINS")->currentText(), QStringLiteral("Kadın"));
    EXPECT_EQ(find<QComboBox>(s, "EIL")->currentText(), QStringLiteral("İZMİR"));
    EXPECT_EQ(find<QComboBox>(s, "EILCE")->currentText(), QStringLiteral("KONAK"));
    EXPECT_EQ(find<QLineEdit>(s, "EMAH")->text().size(), 25);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE ADI='KEMAL'"), 0);  // nothing saved before F5
    s.BitBtn1Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=1 AND ADI='KEMAL' AND SOYADI='ÇELİK'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=1 AND EIL='35' AND EILCE=1"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE TEKSICNO=1 AND MHALI='2' AND DTAR='1970-03-05'"), 1);
}

}  // namespace
}  // namespace mrx::registry::test
