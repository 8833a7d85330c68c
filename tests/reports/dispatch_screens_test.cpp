// The dispatch list and its summary offscreen on a day of collections:
// opened through the screen registry as the home screen's "İrsaliye" opens
// it, its choices narrowing the list and its total, "F8-İcmal" to the
// summary with its figures, and the screens the summary hands over to.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/clock.h"
#include "desk/screens/frm_thslst1.h"
#include "reports/dispatch_fixture.h"
#include "reports/reports_screens.h"
#include "reports/screen_open.h"
#include "reports/screens/frm_donicm.h"
#include "reports/screens/frm_thsdok.h"
#include "reports/screens/frm_thsicm2.h"
#include "reports/screens/frm_thslist2.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::reports {
namespace {

using mrx::test::find;

// Besides the day of collections, two desks and two users are added, whose names the list's combo
// boxes show and translate back to VEZNO and USRNO.
class DispatchScreens : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        test::insertDispatchDay(db.db());
        for (const char* sql : {"INSERT INTO VEZNE (VEZNO,VEZNE) VALUES (1,'Merkez Vezne')",
                                "INSERT INTO VEZNE (VEZNO,VEZNE) VALUES (2,'Yan Vezne')",
                                "INSERT INTO USERS (HNO,USR,ACIK) VALUES (1,'VKASA','Veli Kasa')",
                                "INSERT INTO USERS (HNO,USR,ACIK) VALUES (2,'ATOPLAR','Ali Toplar')"}) {
            desk::test::exec(db.db(), sql);
        }
        // ONIZ 'H' and the desk definitions are set before the base SetUp runs. The clock is fixed
        // at 17:00 on the collection day so that date fields default to 13.12.2026, and TearDown
        // removes it again.
        setTanim("ONIZ='H', VEZNE='E', KURUM='Deneme Belediyesi'");
        mrx::test::ScreenTest::SetUp();
        setProgramClock(&clock);
        registerReportScreens(registry);
    }
    void TearDown() override { setProgramClock(nullptr); }

    // The dispatch list opened as the home screen's "İrsaliye" opens it.
    void openList(const std::function<void(TFRMTHSLIST2&)>& body) {
        // LISTEGERI is cleared so the list opens as from the home screen, not as when coming back
        // from a printout.
        session.run.LISTEGERI = false;
        QWidget owner;
        // The list is opened by its registry name, and `body` runs only while the list is open.
        test::whileOpen<TFRMTHSLIST2>(owner, [&] { (void)registry.open("TFRMTHSLIST2", &owner, {session}); }, body);
    }

    // "F8-İcmal" clicked, `body` run on the summary once it is up.
    // With `byKey` the key F8 rather than the button.
    static void openSummary(TFRMTHSLIST2& list, const std::function<void(TFRMTHSICM2&)>& body, bool byKey = false) {
        bool ran = false;
        // Fires when the modal "FRMTHSICM2" opens: it runs `body`, notes that it ran, and closes
        // the summary through BitBtn1Click so the modal loop ends and the key or click returns.
        // EXPECT_TRUE(ran) catches a summary that never opened.
        mrx::test::onModal(&list, "FRMTHSICM2", [&](QWidget& w) {
            auto& summary = static_cast<TFRMTHSICM2&>(w);
            body(summary);
            ran = true;
            summary.BitBtn1Click();
        });
        if (byKey) {
            QTest::keyClick(&list, Qt::Key_F8);
        } else {
            QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-İcmal"
        }
        EXPECT_TRUE(ran);
    }

    static QString text(QWidget& screen, const char* label) { return find<QLabel>(screen, label)->text(); }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(17, 0))};
    ui::ScreenRegistry registry;
};

TEST_F(DispatchScreens, DailyListNarrowsByChoicesAndTheSummaryAgrees) {
    openList([&](TFRMTHSLIST2& list) {
        EXPECT_EQ(list.windowTitle(), "TAHSİLAT İRSALİYESİ");
        EXPECT_EQ(text(list, "Label3"), "Tahsilat Tarihi");
        // A single date by default, so MaskEdit2 is hidden. CheckBox1 belongs to date choices and
        // CheckBox2 to receipt ranges.
        EXPECT_EQ(find<QLineEdit>(list, "MaskEdit1")->text(), "13.12.2026");
        EXPECT_FALSE(find<QLineEdit>(list, "MaskEdit2")->isVisible());
        EXPECT_TRUE(find<QCheckBox>(list, "CheckBox1")->isVisible());
        EXPECT_FALSE(find<QCheckBox>(list, "CheckBox2")->isVisible());
        // Payment type starts on "Nakit": the cash vouchers of every kind
        // are listed, the total counts the normal one.
        auto* payment = find<QComboBox>(list, "ComboBox1");
        EXPECT_EQ(payment->currentText(), "Nakit");
        // Four cash vouchers are listed: 100, 104, 105 and 106. The total counts only the normal
        // 100, giving 164.
        EXPECT_EQ(find<QTableWidget>(list, "DBGrid1")->rowCount(), 4);
        EXPECT_EQ(text(list, "STTOPTHS"), "164,00");
        payment->setCurrentIndex(0);
        // Every type gives 7 rows, and the total of the normal vouchers is 164 + 200 + 30 + 20 =
        // 414.
        EXPECT_EQ(find<QTableWidget>(list, "DBGrid1")->rowCount(), 7);
        EXPECT_EQ(text(list, "STTOPTHS"), "414,00");
        // Desks by name, translated to their numbers.
        auto* desk = find<QComboBox>(list, "ComboBox2");
        EXPECT_TRUE(desk->isVisible());
        // "Yan Vezne" is VEZNO 2, which has only voucher 103, so the total is 20.
        desk->setCurrentIndex(desk->findText("Yan Vezne"));
        EXPECT_EQ(text(list, "STTOPTHS"), "20,00");
        desk->setCurrentIndex(0);
        auto* user = find<QComboBox>(list, "ComboBox3");
        // "Ali Toplar" is HNO 2, matching USRNO 2 on vouchers 102 and 103: 30 + 20 = 50.
        user->setCurrentIndex(user->findText("Ali Toplar"));
        EXPECT_EQ(text(list, "STTOPTHS"), "50,00");
        user->setCurrentIndex(0);

        openSummary(list, [&](TFRMTHSICM2& summary) {
            EXPECT_EQ(summary.windowTitle(), "TAHSİLAT İCMALİ");
            EXPECT_EQ(text(summary, "LBLTUR"), "Günlük İrsaliye");
            EXPECT_EQ(text(summary, "LBLDEG1"), "13.12.2026");
            // Two rows, water 01 and property tax 22. STTHSTOP is 514 = 414 + 100 of instalments,
            // STNET is 514 − 25 of the day's refunds = 489, postal 200, collector 30. STKUL shows
            // "TÜMÜ" because no user is chosen.
            EXPECT_EQ(find<QTableWidget>(summary, "DBGrid1")->rowCount(), 2);
            EXPECT_EQ(text(summary, "STTAK"), "100,00");
            EXPECT_EQ(text(summary, "STTHSTOP"), "514,00");
            EXPECT_EQ(text(summary, "STIADE"), "25,00");
            EXPECT_EQ(text(summary, "STNET"), "489,00");
            EXPECT_EQ(text(summary, "STPOSTA"), "200,00");
            EXPECT_EQ(text(summary, "STTAHSILDAR"), "30,00");
            EXPECT_EQ(text(summary, "STKREDI"), "0");
            EXPECT_EQ(text(summary, "STKUL"), "TÜMÜ");
            // Instalments in "TOPLAM" only: no false alarm.
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
            // The transfer and the register are other screens, opened by name.
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn2"), Qt::LeftButton);
            // BitBtn2 only shows ui::kNotAvailable, while BitBtn4 leaves BASKIGERI set.
            EXPECT_EQ(messages.last(), ui::kNotAvailable);
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn4"), Qt::LeftButton);
            EXPECT_TRUE(session.run.BASKIGERI);
        }, /*byKey=*/true);
    });
}

TEST_F(DispatchScreens, ReceiptRangeTakesDigitsOnly) {
    openList([&](TFRMTHSLIST2& list) {
        find<QComboBox>(list, "ComboBox1")->setCurrentIndex(0);
        auto* types = list.findChild<QButtonGroup*>("RG2");
        ASSERT_NE(types, nullptr);
        // RG2 button 2 selects a receipt-number range: the captions change, MaskEdit1 starts at
        // "0", and CheckBox2 takes CheckBox1's place.
        types->button(2)->click();
        EXPECT_EQ(text(list, "Label3"), "İlk Makbuz No");
        EXPECT_EQ(text(list, "Label4"), "Son Makbuz No");
        EXPECT_TRUE(find<QCheckBox>(list, "CheckBox2")->isVisible());
        EXPECT_FALSE(find<QCheckBox>(list, "CheckBox1")->isVisible());
        auto* first = find<QLineEdit>(list, "MaskEdit1");
        auto* last = find<QLineEdit>(list, "MaskEdit2");
        EXPECT_EQ(first->text(), "0");
        first->clear();
        // The non-digit 'a' is dropped. Return on the first number moves the focus to the last.
        QTest::keyClicks(first, "5a00");
        EXPECT_EQ(first->text(), "500");
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_TRUE(last->hasFocus());
        last->clear();
        QTest::keyClicks(last, "503");
        QTest::keyClick(last, Qt::Key_Return);
        // Receipts 500 to 503 are vouchers 100 to 103: 4 rows and a total of 164 + 200 + 30 + 20 =
        // 414.
        EXPECT_EQ(find<QTableWidget>(list, "DBGrid1")->rowCount(), 4);
        EXPECT_EQ(text(list, "STTOPTHS"), "414,00");
    });
}

TEST_F(DispatchScreens, SummaryWarnsWhenAVoucherDisagreesWithItsLines) {
    // A damaged voucher: 50,00 collected, lines of 40,00.
    desk::test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,USRNO,TUTAR,MAKNO,"
                              "THSTUR,BELGENO,VEZ) VALUES ('1',9001,109,'2026-12-13',11,'N',1,1,50,508,'N',77,'E')");
    desk::test::exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                              " VALUES (9001,40,'1',11,'2026','01',40,0,0,109)");
    openList([&](TFRMTHSLIST2& list) {
        // The list totals vouchers: 164 + 50 = 214. The summary totals lines plus instalments: 164
        // + 40 + 100 = 304. The disagreement raises kSummaryMismatch exactly once.
        EXPECT_EQ(text(list, "STTOPTHS"), "214,00");
        openSummary(list, [&](TFRMTHSICM2& summary) {
            EXPECT_EQ(text(summary, "STTHSTOP"), "304,00");
            EXPECT_EQ(messages.shown(), QStringList{kSummaryMismatch});
        });
    });
}

TEST_F(DispatchScreens, PeriodSummaryListsOpenDebts) {
    // An open debt of record 9002 (THSFISNO 0): 100 + VAT 18 = 118, the only row listed.
    desk::test::exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                              " VALUES (9002,41,'2',12,'2026','22',100,18,0,0)");
    session.run.LISTEGERI = false;
    QWidget owner;
    test::whileOpen<TFRMDONICM>(owner, [&] { (void)registry.open("TFRMDONICM", &owner, {session}); },
                                [&](TFRMDONICM& screen) {
                                    EXPECT_EQ(screen.windowTitle(), "DÖNEM İCMALİ");
                                    auto* grid = find<QTableWidget>(screen, "DBGrid1");
                                    ASSERT_EQ(grid->rowCount(), 1);
                                    EXPECT_EQ(grid->item(0, 1)->text(), "Deniz Ltd");
                                    EXPECT_EQ(grid->item(0, 2)->text(), "Emlak");
                                    EXPECT_EQ(text(screen, "STTOPTUT"), "118,00");
                                });
}

// "F7- Yazdır" prints as many copies as the printer set-up was asked for,
// one when it was not asked.
TEST_F(DispatchScreens, PeriodSummaryPrintsTheCopiesAskedFor) {
    session.run.LISTEGERI = false;
    QTemporaryDir out;
    QWidget owner;
    test::whileOpen<TFRMDONICM>(owner, [&] { (void)registry.open("TFRMDONICM", &owner, {session}); },
                                [&](TFRMDONICM& screen) {
                                    const auto f7 = [&screen] { QTest::keyClick(&screen, Qt::Key_F7); };
                                    // With no copy count, F7 prints one page; with 3 it prints
                                    // three identical pages.
                                    const QStringList one = test::printedPages(out.filePath("bir.pdf"), {}, f7);
                                    ASSERT_EQ(one.size(), 1);
                                    EXPECT_TRUE(one[0].contains(QStringLiteral("DÖNEM")));
                                    EXPECT_EQ(test::printedPages(out.filePath("uc.pdf"), 3, f7),
                                              (QStringList{one[0], one[0], one[0]}));
                                });
}

TEST_F(DispatchScreens, StatementsOfTheRecordAndOfTheSubscriber) {
    // TEKSICNO and MUKNO are passed to each statement screen as its opening values.
    const QVariantMap values{{"TEKSICNO", 9001}, {"MUKNO", 11}};
    QWidget owner;
    test::whileOpen<TFRMTHSDOK>(owner, [&] { (void)registry.open("TFRMTHSDOK", &owner, {session, 0, values}); },
                                [&](TFRMTHSDOK& screen) {
                                    EXPECT_EQ(screen.windowTitle(), "TAHSİLAT DÖKÜMÜ");
                                    // Water vouchers 100, 102, 103, 104 and 107: 164 + 30 + 20 +
                                    // 40 + 10 = 264. Record 9001 has no property tax, so "Emlak"
                                    // leaves an empty grid and 0,00.
                                    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 5);
                                    EXPECT_EQ(text(screen, "STGTOP"), "264,00");
                                    find<QComboBox>(screen, "ComboBox1")->setCurrentIndex(2);  // "Emlak"
                                    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 0);
                                    EXPECT_EQ(text(screen, "STGTOP"), "0,00");
                                });
    test::whileOpen<TFRMTHSDOK1>(owner, [&] { (void)registry.open("TFRMTHSDOK1", &owner, {session, 0, values}); },
                                 [&](TFRMTHSDOK1& screen) {
                                     EXPECT_EQ(text(screen, "STABN"), "11");
                                     EXPECT_EQ(find<QComboBox>(screen, "ComboBox1")->currentText(), "Su");
                                     EXPECT_EQ(find<QComboBox>(screen, "ComboBox2")->currentText(), "2026");
                                     auto* grid = find<QTableWidget>(screen, "DBGrid1");
                                     ASSERT_EQ(grid->rowCount(), 5);
                                     EXPECT_EQ(grid->item(3, 6)->text(), "2025/0 2026/0 ");
                                     // 1.223,00 = 164 + 30 + 20 + 10 + 999, the lines of
                                     // subscriber 11, including the 999 of voucher 108.
                                     EXPECT_EQ(text(screen, "STGTOP"), "1.223,00");
                                     auto* allRecords = find<QCheckBox>(screen, "CheckBox1");
                                     auto* allSubscribers = find<QCheckBox>(screen, "CheckBox2");
                                     allRecords->setChecked(true);
                                     allSubscribers->setChecked(true);
                                     // Checking the second box clears the first, so the two never
                                     // stay checked together.
                                     EXPECT_FALSE(allRecords->isChecked());
                                 });
    // Every opening starts afresh.
    test::whileOpen<TFRMTHSDOK>(owner, [&] { (void)registry.open("TFRMTHSDOK", &owner, {session, 0, values}); },
                                [&](TFRMTHSDOK& screen) {
                                    // Reopened, the screen is back on "Tümü" with 5 rows, although
                                    // it was last left on "Emlak".
                                    EXPECT_EQ(find<QComboBox>(screen, "ComboBox1")->currentText(), "Tümü");
                                    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 5);
                                });
}

TEST_F(DispatchScreens, SheetAndSummaryPrintFromTheirScreens) {
    // ONIZ "E" sends F7 through the previews, from which savedFromPreviews saves a PDF and a
    // sheet.
    session.definitions.ONIZ = "E";
    QTemporaryDir out;
    openList([&](TFRMTHSLIST2& list) {
        find<QComboBox>(list, "ComboBox1")->setCurrentIndex(0);
        // The name typed in Edit2 must appear on the printed sheet.
        find<QLineEdit>(list, "Edit2")->setText(QStringLiteral("Ayşe Toplar"));
        const QStringList sheet =
            test::savedFromPreviews(out.path(), [&list] { QTest::keyClick(&list, Qt::Key_F7); });
        ASSERT_EQ(sheet.size(), 2);
        const QString pdf = test::pdfText(sheet[0]);
        EXPECT_TRUE(pdf.contains(QStringLiteral("NOLU MAKBUZDAN"))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Ayşe Toplar")));
        // The sheet holds voucher 100's 164, and printing leaves LISTEGERI set.
        EXPECT_TRUE(test::sheetHoldsNumber(sheet[1], Money::fromLira(164)));
        EXPECT_TRUE(session.run.LISTEGERI);
        openSummary(list, [&](TFRMTHSICM2& summary) {
            const QStringList files =
                test::savedFromPreviews(out.path(), [&summary] { QTest::keyClick(&summary, Qt::Key_F7); });
            ASSERT_EQ(files.size(), 2);
            const QString text = test::pdfText(files[0]);
            EXPECT_TRUE(text.contains(QStringLiteral("VEZNE TAHSİLAT İCMAL LİSTESİ"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("600.01.01.01")));
            // The printed "TOPLAM" is the screen's, instalments included.
            EXPECT_TRUE(text.simplified().contains(QStringLiteral("TOPLAM 100,00 300,00 12,00 2,00 ") +
                                                   find<QLabel>(summary, "STTHSTOP")->text()))
                << text.toStdString();
            // 214 is the water row's total: 164 + 30 + 20.
            EXPECT_TRUE(test::sheetHoldsNumber(files[1], Money::fromLira(214)));
            EXPECT_TRUE(session.run.BASKIGERI);
        });
    });
}

// The road of the cashier: the entry screen's "Rapor" → "Ödeme Lİstesi" opens
// the record's statement, whose F7 preview writes the list to PDF and Excel.
TEST_F(DispatchScreens, TheEntryScreensPaymentListOpensTheStatement) {
    // The entry screen is given the registry so its menu can open the statement by name.
    // quickSearch on Edit2 moves it to record 9001.
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    entry.prepare();
    auto* number = find<QLineEdit>(entry, "Edit2");
    number->setText(QStringLiteral("9001"));
    entry.quickSearch(number);
    ASSERT_EQ(entry.currentRecord(), 9001);
    QMenu* popUp = find<QPushButton>(entry, "SB8")->menu();
    ASSERT_NE(popUp, nullptr);
    QAction* payments = nullptr;
    for (QAction* a : popUp->actions()) {
        // The action is found by its exact text, spelling included.
        if (a->text() == QStringLiteral("Ödeme Lİstesi")) payments = a;
    }
    ASSERT_NE(payments, nullptr);
    session.definitions.ONIZ = "E";
    QTemporaryDir out;
    test::whileOpen<TFRMTHSDOK>(entry, [&] { payments->trigger(); }, [&](TFRMTHSDOK& screen) {
        EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 5);
        const QStringList files =
            test::savedFromPreviews(out.path(), [&screen] { QTest::keyClick(&screen, Qt::Key_F7); });
        ASSERT_EQ(files.size(), 2);
        const QString pdf = test::pdfText(files[0]);
        EXPECT_TRUE(pdf.contains(QStringLiteral("TAHSİLAT LİSTESİ"))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("264,00")));
        // The same 264 as the statement opened through the registry.
        EXPECT_TRUE(test::sheetHoldsNumber(files[1], Money::fromLira(264)));
        EXPECT_TRUE(session.run.LISTEGERI);
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

}  // namespace
}  // namespace mrx::reports
