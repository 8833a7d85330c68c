// "TAHAKKUK İŞLEMLERİ" offscreen: what it shows, the grid typed into, the
// pop-up's "Kayıt Sil" and "Tahakkuk Böl" with its input box answered, F5
// with its audit row, F6 and the refused close box; and the road from the
// entry screen's double-click on a voucher back to its re-read details.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "desk/accrual_edit_fixture.h"
#include "desk/screens/desk_screens.h"
#include "desk/screens/frm_tahak.h"
#include "desk/screens/frm_thslst1.h"
#include "session/audit_after_commit.h"
#include "support/rows_text.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::desk {
namespace {

using mrx::test::find;
using test::kEditRecord;

// Every test starts from the accrual edit rows, a desk for user 1 and both letters of right "11"
// given. The text of the paid lines is taken at the end of SetUp, and TearDown hands it to
// expectVoucherRules, so each test is checked against the paid lines as they stood before it ran.
class AccrualScreen : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        test::insertAccrualEditRows(db.db());
        mrx::test::addDesk(db.db(), 1);
        giveRights("E", "E");
        // Read last, after the rows and the rights are in place, so the snapshot holds what the
        // test itself starts from.
        paidBefore_ = test::paidLinesText(db.db());
    }
    void TearDown() override { test::expectVoucherRules(db.db(), paidBefore_); }

    // Right "11" of user 1 with the letters K and S given.
    void giveRights(const std::string& k, const std::string& s) {
        // The old row goes first, so a second call replaces the right instead of adding a
        // duplicate row for user 1.
        mrx::test::execute(db.db(), "DELETE FROM RIGHTS WHERE HNO=1");
        mrx::test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'11','E','" + k + "','E','" + s +
                                        "')");
        // The settings are written before TANIMOKU so the session reads these values and not the
        // earlier ones.
        setTanim("IZL='E', UDUR='1', KDVSEK='H'");  // VAT at the account's own rate
        session.TANIMOKU();
        // USRNO is set before RIGHTSAKTAR loads the rights of user 1. commitRetaining then commits
        // them and keeps the session's transaction open for the screen.
        session.run.USRNO = 1;
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
        session.IBTransaction1().commitRetaining();
    }

    // Prepare values for a type "6" voucher of kEditRecord. The 91 comes back as KAYNO1 in the
    // audit row the save writes.
    static QVariantMap voucher(int thkfisno) {
        return accrualValues({QStringLiteral("6"), kEditRecord, 91, thkfisno});
    }

    // Grid rows follow the order of edit()->lines(), so a line's index is its grid row. If the
    // line is missing, the EXPECT fails and lines.size() comes back, one past the last row.
    static int rowOf(TFRMTAHAK& screen, int harno) {
        const auto& lines = screen.edit()->lines();
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const AccrualLine& l) { return l.HARNO == harno; });
        EXPECT_NE(it, lines.end()) << harno;
        return static_cast<int>(it - lines.begin());
    }

    // Triggers the context-menu action directly, without opening the menu.
    static void popup(TFRMTAHAK& screen, const char* name) { find<QAction>(screen, name)->trigger(); }

    // Opens the cell editor of line `harno`, column `column`, and types
    // `text` over what it holds, as the cashier does; the editor stays open.
    static QWidget* typeIntoCell(TFRMTAHAK& screen, int harno, int column, const QString& text) {
        return mrx::test::typeIntoCell(find<QTableWidget>(screen, "DBGrid1"), rowOf(screen, harno), column, text);
    }

    // Line 5001 as stored: TUTAR|KDV|VTAR|.
    QStringList line5001() {
        // The casts keep the text the same whatever scale the columns are stored with. An amount
        // of 200 reads back as "200|36|31.05.2026|".
        return rows("SELECT CAST(TUTAR AS NUMERIC(18,4)),CAST(KDV AS NUMERIC(18,4)),VTAR FROM THKTHS WHERE HARNO=5001");
    }

    // Reads through a transaction of its own and returns one string per row, with each column
    // followed by '|'.
    QStringList rows(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        return mrx::test::rowsAsText(st);
    }

private:
    std::string paidBefore_;
};

TEST_F(AccrualScreen, ShowsTheVoucherItsLinesAndTheRecord) {
    TFRMTAHAK screen(session);
    ASSERT_TRUE(screen.prepare(voucher(500)));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("TAHAKKUK İŞLEMLERİ"));
    EXPECT_EQ(find<QLabel>(screen, "STBILGI")->text(), QStringLiteral("Ayse Tahakkuk"));
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit1")->text(), QStringLiteral("500"));
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit2")->text(), QStringLiteral("10.03.2026"));
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit3")->text(), QStringLiteral("Ruhsat 2026"));
    EXPECT_EQ(find<QComboBox>(screen, "ComboBox1")->currentText(), QStringLiteral("Ayrı Ayrı"));
    EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), QStringLiteral("202,33"));
    auto* grid = find<QTableWidget>(screen, "DBGrid1");
    ASSERT_EQ(grid->rowCount(), 5);
    QStringList first;
    for (int c = 0; c < grid->columnCount(); ++c) first << grid->item(rowOf(screen, 5001), c)->text();
    EXPECT_EQ(first.join('|'), QStringLiteral("30|Ruhsat Harci|100,00|18,00|118,00||2026|1|31.05.2026|"));
    EXPECT_EQ(grid->item(rowOf(screen, 5003), 9)->text(), QStringLiteral("Ödendi"));
    EXPECT_EQ(grid->item(rowOf(screen, 5004), 9)->text(), QStringLiteral("Taksit"));
    EXPECT_TRUE(find<QPushButton>(screen, "BitBtn2")->isEnabled());
}

TEST_F(AccrualScreen, TypedAmountBringsVatAndAPaidLineRefusesTyping) {
    TFRMTAHAK screen(session);
    ASSERT_TRUE(screen.prepare(voucher(500)));
    auto* grid = find<QTableWidget>(screen, "DBGrid1");
    grid->item(rowOf(screen, 5001), 2)->setText(QStringLiteral("200"));
    // Lets the screen's handling of the changed cell run before the shown values are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->item(rowOf(screen, 5001), 3)->text(), QStringLiteral("36,00"));
    EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), QStringLiteral("320,33"));
    grid->item(rowOf(screen, 5003), 2)->setText(QStringLiteral("1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.last(), QStringLiteral("DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız."));
    EXPECT_EQ(grid->item(rowOf(screen, 5003), 2)->text(), QStringLiteral("20,00"));
    screen.BitBtn2Click();
    EXPECT_EQ(screen.tag(), 1);
    EXPECT_EQ(rows("SELECT CAST(TUTAR AS NUMERIC(18,2)) FROM TAHAK WHERE THKFISNO=500"), QStringList{"320.33|"});
    EXPECT_EQ(rows("SELECT BOLUM,TUR,KAYNO1,KAYNO2 FROM IZLEM"), QStringList{"TAHAKKUK|D|91|9001|"});
}

// F5 while the cell editor still holds the typed amount: what was typed is
// what is saved.
TEST_F(AccrualScreen, F5SavesTheAmountStillInTheCellEditor) {
    TFRMTAHAK screen(session);
    ASSERT_TRUE(screen.prepare(voucher(500)));
    mrx::test::whileShown(
        screen,
        [&] {
            // The amount is left in the open editor, and F5 goes to that editor, not to the grid.
            // The save therefore has to take the text that was never committed to the cell.
            QWidget* editor = typeIntoCell(screen, 5001, 2, QStringLiteral("200"));
            QTest::keyClick(editor, Qt::Key_F5);
        },
        [&] { screen.BitBtn1Click(); }, [&] { (void)screen.showModalTag(); });
    EXPECT_EQ(screen.tag(), 1);
    // The join puts any unexpected message into the failure output.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    EXPECT_EQ(line5001(), QStringList{"200|36|31.05.2026|"});
    EXPECT_EQ(rows("SELECT CAST(TUTAR AS NUMERIC(18,2)) FROM TAHAK WHERE THKFISNO=500"), QStringList{"320.33|"});
}

// A text the cell cannot take: said when the cell is left (Tab) and at F5;
// the editor stays open with the text, nothing is saved, the screen stays.
TEST_F(AccrualScreen, ARefusedCellKeepsItsEditorAndStopsTheSave) {
    struct Case {
        int column;
        const char* typed;
        const char* message;
    };
    // Amounts need a comma and at most two decimals. Dates must be a real day written as
    // dd.mm.yyyy with a four-digit year.
    const Case cases[] = {
        {2, "12,3456", "DİKKAT! Tutar Hatalı.."},  // the amount is kept to the kuruş
        {2, "12,345", "DİKKAT! Tutar Hatalı.."},
        {2, "on iki", "DİKKAT! Tutar Hatalı.."},
        {8, "31.5.2026", "DİKKAT! Tarih Hatalı.."},  // not the screen's dd.mm.yyyy
        {8, "31.02.2026", "DİKKAT! Tarih Hatalı.."},  // no such day
        {8, "31.05.26", "DİKKAT! Tarih Hatalı.."},
    };
    // Read once before every case, since no refused case may change the stored line.
    const QStringList before = line5001();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // A fresh screen for each case, so one case's refusal leaves nothing behind for the next.
        TFRMTAHAK screen(session);
        ASSERT_TRUE(screen.prepare(voucher(500)));
        mrx::test::whileShown(
            screen,
            [&] {
                auto* grid = find<QTableWidget>(screen, "DBGrid1");
                // Each key gets freshly typed text, because the Escape of the round before dropped
                // it.
                for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_F5}) {
                    SCOPED_TRACE(key);
                    QWidget* editor = typeIntoCell(screen, 5001, c.column, QString::fromUtf8(c.typed));
                    QTest::keyClick(editor, key);
                    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(c.message)});
                    EXPECT_TRUE(screen.isVisible());
                    // Inside the lambda an ASSERT only leaves the lambda, so the checks after
                    // whileShown still run.
                    ASSERT_TRUE(mrx::test::editorKept(grid, editor, QString::fromUtf8(c.typed)));
                    QTest::keyClick(editor, Qt::Key_Escape);  // Esc drops the text
                    messages.clear();
                }
                // With no editor open, the same F5 saves and ends the screen with tag 1.
                QTest::keyClick(grid, Qt::Key_F5);  // with nothing typed the save goes through
            },
            [&] { screen.BitBtn1Click(); }, [&] { (void)screen.showModalTag(); });
        EXPECT_EQ(screen.tag(), 1);
        EXPECT_EQ(line5001(), before);
    }
}

TEST_F(AccrualScreen, SplitThroughTheInputBoxInAWholeVoucher) {
    TFRMTAHAK screen(session);
    ASSERT_TRUE(screen.prepare(voucher(501)));
    auto* grid = find<QTableWidget>(screen, "DBGrid1");
    grid->setCurrentCell(rowOf(screen, 5101), 0);
    messages.queueCancel();  // a cancelled box splits nothing
    popup(screen, "ahakkukBl1");
    messages.queueInput(QStringLiteral("abc"));  // not an amount: counts as 0
    popup(screen, "ahakkukBl1");
    EXPECT_EQ(messages.last(), QStringLiteral("Dikkat! Bölünecek tutar sıfırdan büyük olmalıdır."));
    // A refused split still leaves the display choice open. Only a split that went through
    // disables the combo.
    EXPECT_TRUE(find<QComboBox>(screen, "ComboBox1")->isEnabled());
    messages.queueInput(QStringLiteral("59,00"));
    popup(screen, "ahakkukBl1");
    EXPECT_EQ(messages.asked(), QStringList(3, QStringLiteral("Bölünecek Tutar")));
    EXPECT_FALSE(find<QComboBox>(screen, "ComboBox1")->isEnabled());
    EXPECT_EQ(grid->item(rowOf(screen, 5101), 4)->text(), QStringLiteral("59,00"));
    // 98,33 is the voucher total that remains after the 59,00 split off.
    EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), QStringLiteral("98,33"));
    screen.BitBtn2Click();
    EXPECT_EQ(screen.tag(), 1);
    // The voucher made by the save is read as the one numbered 600 or more.
    EXPECT_EQ(rows("SELECT THSDUR,ACIK,CAST(TUTAR AS NUMERIC(18,2)) FROM TAHAK WHERE THKFISNO>=600"),
              QStringList{"T|Ruhsat toplu(B)|59|"});
}

TEST_F(AccrualScreen, RefusalsOfThePopupAndOfTheRights) {
    TFRMTAHAK screen(session);
    ASSERT_TRUE(screen.prepare(voucher(500)));
    auto* grid = find<QTableWidget>(screen, "DBGrid1");
    grid->setCurrentCell(rowOf(screen, 5003), 0);
    popup(screen, "ahakkukBl1");
    EXPECT_EQ(messages.last(), QStringLiteral("Dikkat! Ödenmiş Tahakkuk bölünemez."));
    popup(screen, "KaytSil1");
    EXPECT_EQ(messages.last(), QStringLiteral("DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz"));
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_TRUE(messages.asked().isEmpty());

    // A new screen is prepared after the rights change, and its buttons reflect the new rights.
    giveRights("H", "H");
    TFRMTAHAK bare(session);
    ASSERT_TRUE(bare.prepare(voucher(500)));
    EXPECT_FALSE(find<QPushButton>(bare, "BitBtn2")->isEnabled());
    EXPECT_FALSE(find<QAction>(bare, "KaytSil1")->isEnabled());
    // The actions check the right again.
    find<QTableWidget>(bare, "DBGrid1")->setCurrentCell(rowOf(bare, 5001), 0);
    bare.KaytSil1Click();
    EXPECT_EQ(messages.last(), QStringLiteral("Dikkat! İşlem Yetkiniz Yoktur.."));
}

// A split is made in memory, then the close box is tried and F6 pressed. The close box leaves the
// screen open. F6 leaves it with tag 0, and no voucher is changed.
TEST_F(AccrualScreen, CloseBoxIsRefusedAndF6LeavesNothing) {
    // Taken before the screen opens, so the split made on screen must leave no trace after F6.
    const QStringList before = rows("SELECT THKFISNO,TUTAR,ACIK FROM TAHAK ORDER BY THKFISNO");
    TFRMTAHAK screen(session);
    ASSERT_TRUE(screen.prepare(voucher(501)));
    mrx::test::whileShown(
        screen,
        [&] {
            find<QTableWidget>(screen, "DBGrid1")->setCurrentCell(rowOf(screen, 5101), 0);
            messages.queueInput(QStringLiteral("10,00"));
            popup(screen, "ahakkukBl1");
            screen.close();
            EXPECT_TRUE(screen.isVisible()) << "the close box closed the screen";
            QTest::keyClick(&screen, Qt::Key_F6);
        },
        [&] { screen.BitBtn1Click(); }, [&] { (void)screen.showModalTag(); });
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.tag(), 0);
    EXPECT_EQ(rows("SELECT THKFISNO,TUTAR,ACIK FROM TAHAK ORDER BY THKFISNO"), before);
}

// The road: a double-click on voucher 500 on the entry screen opens it, an
// amount is typed, F5 saves, and the entry screen shows the voucher anew.
TEST_F(AccrualScreen, FromTheEntryScreenAndBackWithTheDetailsReRead) {
    // The entry screen opens TFRMTAHAK through this registry. The hand-over callback of EntryLinks
    // does nothing here.
    ui::ScreenRegistry screens;
    registerDeskScreens(screens);
    EntryLinks links{[](const HandOver&, int) {}, &screens};
    TFRMTHSLST1 entry(session, links, EntryScreenConfig{});
    entry.prepare();
    QLineEdit* registry = find<QLineEdit>(entry, "Edit2");
    registry->setText(QString::number(kEditRecord));
    // The quick search on the registry number fills the entry screen's voucher list, which must
    // then hold voucher 500.
    entry.quickSearch(registry);
    const auto find500 = [&entry] {
        const auto& v = entry.vouchers();
        return std::find_if(v.begin(), v.end(), [](const OpenVoucher& o) { return o.THKFISNO == 500; });
    };
    ASSERT_NE(find500(), entry.vouchers().end());
    const Money before = find500()->TUT;
    find<QTableWidget>(entry, "DBGrid2")->setCurrentCell(static_cast<int>(find500() - entry.vouchers().begin()), 0);
    bool opened = false;
    // DBGrid2DblClick does not return while the accrual screen is modal. The timer therefore does
    // the typing and the F5 inside that modal loop, as soon as a TFRMTAHAK is the active modal
    // widget, and stops at its first hit.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &entry, [&] {
        auto* screen = qobject_cast<TFRMTAHAK*>(QApplication::activeModalWidget());
        if (screen == nullptr) return;
        poll.stop();
        opened = true;
        EXPECT_EQ(find<QLineEdit>(*screen, "DBEdit1")->text(), QStringLiteral("500"));
        auto* grid = find<QTableWidget>(*screen, "DBGrid1");
        grid->item(rowOf(*screen, 5001), 2)->setText(QStringLiteral("200"));
        QCoreApplication::processEvents();
        QTest::keyClick(screen, Qt::Key_F5);
    });
    // Polls every 20 ms until the screen appears.
    poll.start(20);
    entry.DBGrid2DblClick();
    // Proves the steps above ran at all; otherwise the checks below would test an unchanged list.
    EXPECT_TRUE(opened);
    ASSERT_NE(find500(), entry.vouchers().end());
    EXPECT_EQ(find500()->TUT - before, *parseMoney(QStringLiteral("118,00")));
    EXPECT_EQ(rows("SELECT BOLUM FROM IZLEM"), QStringList{"TAHAKKUK|"});
}

// A voucher saved whose audit row fails stays saved, and the screen says so.
TEST_F(AccrualScreen, AFailedAuditRowIsSaidAfterTheSave) {
    // The audit log is broken before the screen opens. The save still commits and returns tag 1,
    // then shows kAuditNotWritten, and IZLEM stays empty.
    mrx::test::breakAuditLog(db.db());
    TFRMTAHAK screen(session);
    ASSERT_TRUE(screen.prepare(voucher(500)));
    screen.BitBtn2Click();
    EXPECT_EQ(screen.tag(), 1);
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(session::kAuditNotWritten)});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IZLEM"), QStringList{"0|"});
}

}  // namespace
}  // namespace mrx::desk
