// The small water screens offscreen on a real database: the chooser of a
// shared card meter, the credit history, the virtual card and the simulated
// reader's window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include "support/hostile.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"
#include "water/screens/frm_kredilst.h"
#include "water/screens/frm_ksan.h"
#include "water/screens/frm_suchzlst.h"
#include "water/screens/sim_reader_window.h"
#include "water/screens/water_screens.h"

namespace mrx::water {
namespace {

using test::find;
using test::gridRows;

// Every test here starts from a database that has two subscribers, 101 and 102, on the shared
// meter 5678, and a third, 103, on meter 9999.
class WaterScreensTest : public test::ScreenTest {
protected:
    // Only 101 has a door number (KAPI) and a KURUM. The chooser's expected rows show the name as
    // KURUM for 101 and as ADI SOYADI for 102, and only 101's address ends in K.No:12.
    void SetUp() override {
        test::ScreenTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',1,'Cumhuriyet Mah.')",
                 "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',1,7,'Atatürk Cad.')",
                 "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,KURUM) VALUES (11,'T','Ali','Veli','Çınar Gıda A.Ş.')",
                 "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (12,'G','Mehmet','Öz')",
                 "INSERT INTO ABONE (ABONENO,TEKSICNO,SAYACNO,KARTNO,MKOD,CKOD,KAPI) "
                 "VALUES (101,11,'5678','900002',1,7,'12')",
                 "INSERT INTO ABONE (ABONENO,TEKSICNO,SAYACNO,KARTNO,MKOD,CKOD) VALUES (102,12,'5678','900003',1,7)",
                 "INSERT INTO ABONE (ABONENO,TEKSICNO,SAYACNO,KARTNO) VALUES (103,12,'9999','900004')",
             }) {
            test::execute(db.db(), sql);
        }
    }
};

// The third lambda shows the chooser for meter 5678 and keeps its result. The first lambda acts on
// the grid while the chooser is up.
TEST_F(WaterScreensTest, ChooserListsTheMeterAndDoubleClickChooses) {
    TFRMSUCHZLST screen(session);
    int tag = -1;
    test::whileShown(
        screen,
        [&] {
            auto* grid = find<QTableWidget>(screen, "DBGrid1");
            // Only the two subscribers on meter 5678 are listed, so 103 on 9999 is left out.
            EXPECT_EQ(gridRows(*grid),
                      QStringList({"101|11|Çınar Gıda A.Ş.|Cumhuriyet Mah. Atatürk Cad. K.No:12|5678|900002",
                                   "102|12|Mehmet Öz|Cumhuriyet Mah. Atatürk Cad.|5678|900003"}));
            // Row index 1 is subscriber 102. Double-clicking it must end the screen with tag 1 and
            // chosen() 102.
            const QPoint at = grid->visualItemRect(grid->item(1, 2)).center();
            // As a mouse does it: the first click, then the double-click.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        },
        [&] { screen.BitBtn2Click(); }, [&] { tag = screen.showScreen(QStringLiteral("5678")); });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(screen.chosen(), 102);
    EXPECT_EQ(screen.windowTitle(), "SU AKILLI SAYAÇ LİSTESİ");
}

TEST_F(WaterScreensTest, ChooserKeysThroughTheRegistry) {
    ui::ScreenRegistry registry;
    registerWaterScreens(registry);
    struct Case {
        Qt::Key key;
        int tag;
        int ABONENO;
    };
    // Escape must give tag 0 and write 0 into ABONENO. F5 must give tag 1 and 101, the subscriber
    // in the first row.
    for (const Case& c : {Case{Qt::Key_Escape, 0, 0}, Case{Qt::Key_F5, 1, 101}}) {
        // ABONENO starts at -1, so a 0 after Escape shows that the screen wrote it.
        QVariantMap answer{{QStringLiteral("ABONENO"), -1}};
        QObject context;
        // The hook matches the screen's object name, which has no leading T, unlike the registry
        // key passed to open.
        test::onModal(&context, "FRMSUCHZLST", [&](QWidget& w) { QTest::keyClick(&w, c.key); });
        const auto tag = registry.open(QStringLiteral("TFRMSUCHZLST"), nullptr,
                                       {session, 0, {{QStringLiteral("SAYACNO"), QStringLiteral("5678")}}, nullptr,
                                        &answer});
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(answer.value(QStringLiteral("ABONENO")).toInt(), c.ABONENO);
    }
}

TEST_F(WaterScreensTest, CreditHistoryShowsTheRowsAndTheAverage) {
    // Subscriber 101 gets two credits and 102 gets one. Only 101's rows should appear on the
    // screen.
    for (const char* sql : {"INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                            "VALUES (1,101,'2026-03-01',15,3000,1,'Kredi Yükleme')",
                            "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                            "VALUES (2,101,'2026-03-22',1234.5,2000,2,'Kredi Yükleme')",
                            "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                            "VALUES (3,102,'2026-03-22',9,9000,3,'Kredi Yükleme')"}) {
        test::execute(db.db(), sql);
    }
    TFRMKREDILST screen(session);
    screen.prepare(101);
    EXPECT_EQ(screen.windowTitle(), "KREDİ HAREKETLERİ");
    // Rows come newest first, with Turkish number formatting: 1234.5 shows as 1.234,50 and 2000
    // litres as 2.000.
    EXPECT_EQ(gridRows(*find<QTableWidget>(screen, "DBGrid1")),
              QStringList({"22.03.2026|Kredi Yükleme|1.234,50|2.000", "01.03.2026|Kredi Yükleme|15,00|3.000"}));
    // 5.000 equals the 3000 and 2000 litres of 101's two rows added together. The 9000 litres of
    // 102 play no part.
    EXPECT_EQ(find<QLabel>(screen, "LORT")->text(), "5.000");
    // Preparing again for a subscriber with no credit rows must empty the grid and set LORT back
    // to "0".
    screen.prepare(555);
    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 0);
    EXPECT_EQ(find<QLabel>(screen, "LORT")->text(), "0");
}

TEST_F(WaterScreensTest, VirtualCardTakesThreeFieldsOrNothing) {
    TFRMKSAN screen;
    // Before the screen is shown, prepare leaves the tag at 0.
    screen.prepare();
    EXPECT_EQ(screen.tag(), 0);
    auto* abone = find<QLineEdit>(screen, "Edit1");
    // The letter a is dropped as it is typed, so "12a3" becomes "123".
    QTest::keyClicks(abone, "12a3");  // letters are not taken
    EXPECT_EQ(abone->text(), "123");
    abone->clear();
    // With the subscriber field empty, OK only posts kVirtualCardNoSubscriber and leaves ABONENO
    // at 0.
    screen.BitBtn1Click();
    EXPECT_EQ(messages.last(), kVirtualCardNoSubscriber);
    EXPECT_EQ(screen.card().ABONENO, 0);

    int tag = -1;
    test::whileShown(
        screen,
        [&] {
            QTest::keyClicks(abone, "101");
            QTest::keyClicks(find<QLineEdit>(screen, "Edit2"), "900002");
            QTest::keyClicks(find<QLineEdit>(screen, "Edit3"), "5678");
            // All three fields are filled before OK, so the screen ends with tag 1 and a card that
            // carries those values.
            find<QPushButton>(screen, "BitBtn1")->click();
        },
        [&] { screen.BitBtn2Click(); }, [&] { tag = screen.showScreen(); });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(screen.card().ABONENO, 101);
    EXPECT_EQ(screen.card().KARTNO, "900002");
    EXPECT_EQ(screen.card().SAYACNO, "5678");

    // Escape ends the screen with tag 0 and resets the card, even after the earlier successful OK.
    test::whileShown(
        screen, [&] { QTest::keyClick(&screen, Qt::Key_Escape); }, [&] { screen.BitBtn2Click(); },
        [&] { tag = screen.showScreen(); });
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(screen.card().ABONENO, 0);
}

TEST_F(WaterScreensTest, SimulatorMakesInsertsAndRemovesCards) {
    QTemporaryDir folder;
    // The window keeps its card files in the temporary folder. Any SimReader opened on the same
    // path sees the same cards.
    SimReaderWindow window(folder.path());
    EXPECT_EQ(window.windowTitle(), "Sanal Kart Okuyucu");
    auto* grid = find<QTableWidget>(window, "DBGrid1");
    auto* reader = find<QLabel>(window, "LOKUYUCU");
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(reader->text(), "Okuyucuda Kart Yok");

    // Taking a card while none are listed must only post kSimNoCardChosen.
    window.BTTAKClick();
    EXPECT_EQ(messages.last(), kSimNoCardChosen);

    QTest::keyClicks(find<QLineEdit>(window, "EKARTNO"), "900001");
    find<QComboBox>(window, "CBMARKA")->setCurrentIndex(1);  // Baylan
    window.BTBOSClick();
    ASSERT_EQ(grid->rowCount(), 1);
    // Each grid row reads file name, brand, card number, then the meter number and main credit,
    // which both start at 0 for a blank card.
    EXPECT_EQ(gridRows(*grid), QStringList({"kart_900001.txt|Baylan|900001|0|0"}));

    QTest::keyClicks(find<QLineEdit>(window, "EKARTNO"), "900001");  // taken
    // A card number already in use is refused with kSimBadCardNo, and no row is added.
    window.BTBOSClick();
    EXPECT_EQ(messages.last(), kSimBadCardNo);
    EXPECT_EQ(grid->rowCount(), 1);

    find<QLineEdit>(window, "EKARTNO")->clear();
    QTest::keyClicks(find<QLineEdit>(window, "EKARTNO"), "77");
    window.BTBOSClick();  // Baylan still chosen
    // Rows are ordered by file name, so kart_77.txt sorts before kart_900001.txt. The new card
    // still becomes the current row.
    ASSERT_EQ(gridRows(*grid), QStringList({"kart_77.txt|Baylan|77|0|0", "kart_900001.txt|Baylan|900001|0|0"}));
    EXPECT_EQ(grid->currentRow(), 0);  // the card just made
    grid->setCurrentCell(1, 0);
    // This takes the selected card, 900001, into the reader. The label then lists its brand, card,
    // meter and credit, and BTCIKAR becomes enabled.
    window.BTTAKClick();
    EXPECT_EQ(reader->text(), "Baylan  Kart No: 900001  Sayaç No: 0  Ana Kredi: 0");
    EXPECT_EQ(cardlib::sim::SimReader(folder.path()).insertedCard()->cardNo, "900001");
    EXPECT_TRUE(find<QPushButton>(window, "BTCIKAR")->isEnabled());

    // Removing the card clears it from the folder as well as from the label, and disables BTCIKAR
    // again.
    window.BTCIKARClick();
    EXPECT_FALSE(cardlib::sim::SimReader(folder.path()).insertedCard().has_value());
    EXPECT_EQ(reader->text(), "Okuyucuda Kart Yok");
    EXPECT_FALSE(find<QPushButton>(window, "BTCIKAR")->isEnabled());
}

TEST_F(WaterScreensTest, HostileTextIsTakenOnlyAsDigits) {
    const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    QTemporaryDir folder;
    SimReaderWindow window(folder.path());
    auto* cardNo = find<QLineEdit>(window, "EKARTNO");
    TFRMKSAN virtualCard;
    // Each hostile value is pasted into every digit field. Whatever remains must be digits only,
    // and the card number field must hold at most ten characters.
    for (const QString& value : test::hostileValues()) {
        SCOPED_TRACE(value.left(40).toStdString());
        // prepare runs again on each pass, so each value starts from empty fields.
        virtualCard.prepare();
        for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
            auto* edit = find<QLineEdit>(virtualCard, name);
            edit->insert(value);  // as a paste does
            EXPECT_TRUE(digits.match(edit->text()).hasMatch()) << name;
        }
        messages.clear();
        virtualCard.BitBtn1Click();
        // The subscriber message is expected only when no subscriber number survived the
        // filtering.
        if (virtualCard.card().ABONENO == 0) {
            EXPECT_EQ(messages.last(), kVirtualCardNoSubscriber);
        }

        cardNo->clear();
        cardNo->insert(value);
        EXPECT_TRUE(digits.match(cardNo->text()).hasMatch());
        EXPECT_LE(cardNo->text().size(), 10);
    }
    // Of all that, only whole numbers of ten digits or fewer made cards.
    for (const QString& value : {QStringLiteral("-1"), QStringLiteral("2147483648")}) {
        cardNo->clear();
        cardNo->insert(value);
        window.BTBOSClick();
    }
    EXPECT_EQ(cardlib::sim::SimReader(folder.path()).cardFiles(), QStringList({"kart_2147483648.txt"}));
}

}  // namespace
}  // namespace mrx::water
