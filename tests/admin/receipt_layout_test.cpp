/*
 * Tests the receipt-layout screen against the FORMTAN table. Opening the screen shows a default
 * layout and writes nothing; BitBtn2 leaves with tag 0 and stores nothing, while F5 stores the
 * default row. An existing receipt row is updated in place, and columns the screen does not show
 * keep their values. A row of another CTUR is left alone while a new receipt row takes the next
 * KAYNO. Stored rows are compared as text through committed(), with columns joined by | and rows
 * by ;.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "admin/frm_formtan.h"
#include "admin/receipt_layout.h"
#include "admin_fixture.h"

namespace mrx::admin {
namespace {

class ReceiptLayoutTest : public test::AdminTest {
protected:
    int spin(const char* column) { return test::child<QSpinBox>(screen, column)->value(); }
    QString storedRows() {
        return committed(
            "SELECT KAYNO,TUR,CTUR,YZTUR,FTYPE,FNTSIZE,ABNNO1,ABNNO2,SCLNO1,TARIH1,TARIH2,MAKNO1,MAKNO2,"
            "SAYNO2,DONEM2,ABNTUR1,HBASSAT,HSONSAT,HACIK,HTUT,KDVDUR,GECDUR,ENDDUR,DONDUR,TOPTUT1,TOPTUT2,"
            "ILKEND2,SONEND2,SARF2,GBED1,GBED2,YAZI1,YAZI2,YET1,YET2,SONOD1,SONOD2,ACK1,ACK1_1 "
            "FROM FORMTAN ORDER BY KAYNO");
    }

    TFRMFORMTAN screen{session};
};

// The full row that F5 stores on an empty table, in storedRows' column order; ACK1 is empty.
const char* const kDefaultRow =
    "1|1|1|N|K|10|4|10|0|3|51|1|51|42|57|5|9|16|1|54|H|H|H|1|17|50|6|18|33|21|12|18|8|19|8|20|15||0";

TEST_F(ReceiptLayoutTest, DefaultLayoutIsShownAndStoredOnlyWithF5) {
    screen.prepare();
    EXPECT_EQ(screen.windowTitle(), "MAKBUZ TANIMLARI");
    EXPECT_EQ(test::child<QGroupBox>(screen, "GroupBox1")->title(), QString::fromUtf8("Makbuz Üst Bilgileri"));
    EXPECT_EQ(spin("ABNNO1"), 4);
    EXPECT_EQ(spin("TARIH2"), 51);
    EXPECT_EQ(spin("HTUT"), 54);
    EXPECT_EQ(test::child<QComboBox>(screen, "KDVDUR")->currentText(), QString::fromUtf8("Her dönemin Sonuna"));
    EXPECT_EQ(test::child<QComboBox>(screen, "FTYPE")->currentText(), QString::fromUtf8("Kalın"));
    EXPECT_TRUE(test::child<QCheckBox>(screen, "DONDUR")->isChecked());
    EXPECT_EQ(storedRows(), "");  // opening alone writes nothing
    screen.BitBtn2Click();
    EXPECT_EQ(screen.tag(), 0);
    EXPECT_EQ(storedRows(), "");

    int tag = -1;
    // F5 is pressed inside showScreen's modal loop; BitBtn2Click leaves only if F5 did not close
    // the screen.
    test::whileShown(
        screen, [&] { QTest::keyClick(&screen, Qt::Key_F5); }, [&] { screen.BitBtn2Click(); },
        [&] { tag = screen.showScreen(); });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(storedRows(), kDefaultRow);
}

TEST_F(ReceiptLayoutTest, EditsUpdateTheOneRowAndKeepHiddenColumns) {
    run("INSERT INTO FORMTAN (KAYNO,TUR,CTUR,YZTUR,FTYPE,HDON,GENIS,ACK7,GRPDUR,DONDUR) "
        "VALUES (3,'1','1','N','N',2,80,'Gizli','H','1')");
    screen.prepare();
    // A stored GRPDUR of 'H' is shown with GRPDUR0 checked.
    EXPECT_TRUE(test::child<QRadioButton>(screen, "GRPDUR0")->isChecked());
    test::child<QComboBox>(screen, "KDVDUR")->setCurrentText("Tutara Dahil Et");
    test::child<QComboBox>(screen, "GECDUR")->setCurrentText("Fişin Sonuna Toplam Yaz");
    test::child<QComboBox>(screen, "ENDDUR")->setCurrentText("En Son Dönemi Yaz");
    test::child<QComboBox>(screen, "FTYPE")->setCurrentText("Eğik");
    test::child<QRadioButton>(screen, "GRPDUR2")->setChecked(true);
    test::child<QCheckBox>(screen, "DONDUR")->setChecked(false);
    test::child<QSpinBox>(screen, "ABNNO1")->setValue(7);
    test::child<QLineEdit>(screen, "ACK1")->setText(QString::fromUtf8("Teşekkür ederiz"));
    test::child<QSpinBox>(screen, "ACK1_1")->setValue(23);
    screen.BitBtn1Click();
    EXPECT_EQ(screen.tag(), 1);
    // Traced from the edits: Tutara Dahil Et is T, Fişin Sonuna Toplam Yaz is F, En Son Dönemi Yaz
    // is E, Eğik is E, GRPDUR2 is 1 and an unchecked DONDUR is 0. HDON, GENIS and ACK7 keep 2, 80
    // and Gizli.
    EXPECT_EQ(committed("SELECT KAYNO,KDVDUR,GECDUR,ENDDUR,FTYPE,GRPDUR,DONDUR,ABNNO1,ACK1,ACK1_1,HDON,GENIS,ACK7 "
                        "FROM FORMTAN"),
              QString::fromUtf8("3|T|F|E|E|1|0|7|Teşekkür ederiz|23|2|80|Gizli"));

    // Shown again, the stored codes come back as their texts.
    screen.prepare();
    EXPECT_EQ(test::child<QComboBox>(screen, "KDVDUR")->currentText(), "Tutara Dahil Et");
    EXPECT_TRUE(test::child<QRadioButton>(screen, "GRPDUR2")->isChecked());
    EXPECT_FALSE(test::child<QCheckBox>(screen, "DONDUR")->isChecked());
}

TEST_F(ReceiptLayoutTest, NewLayoutTakesTheNextRowNumberAndLeavesNoticesAlone) {
    // A CTUR 2 row with KAYNO 4. The screen ignores it and shows the default ABNNO1 of 4, and
    // saving adds KAYNO 5, one past the highest, with CTUR 1.
    run("INSERT INTO FORMTAN (KAYNO,TUR,CTUR,YZTUR,ABNNO1) VALUES (4,'1','2','N',9)");
    screen.prepare();
    EXPECT_EQ(spin("ABNNO1"), 4);  // the notice layout is not the receipt's
    screen.BitBtn1Click();
    EXPECT_EQ(committed("SELECT KAYNO,CTUR,ABNNO1 FROM FORMTAN ORDER BY KAYNO"), "4|2|9;5|1|4");
}

}  // namespace
}  // namespace mrx::admin
