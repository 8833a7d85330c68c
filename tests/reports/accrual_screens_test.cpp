// The accrual lists offscreen: on a day of accruals through the screen
// registry (choices narrowing the list, "F8-İcmal" with its figures and the
// screens it hands over to, the per-taxpayer list and its summary, the
// printouts).

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "common/clock.h"
#include "reports/accrual_fixture.h"
#include "reports/reports_screens.h"
#include "reports/screen_open.h"
#include "reports/screens/frm_thkicm2.h"
#include "reports/screens/frm_thkicmal.h"
#include "reports/screens/frm_thklist1.h"
#include "reports/screens/frm_thklist2.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::reports {
namespace {

using mrx::test::find;

// Both helpers look a widget up by its object name, so a renamed widget fails the lookup.
QString text(QWidget& screen, const char* label) { return find<QLabel>(screen, label)->text(); }
int rowsOf(QWidget& screen) { return find<QTableWidget>(screen, "DBGrid1")->rowCount(); }

class AccrualScreens : public mrx::test::ScreenTest {
protected:
    // Two users are added so that the user combo can be chosen by name. "Ali Toplar" is user 2,
    // the only one on voucher 201.
    void SetUp() override {
        test::insertAccrualDay(db.db());
        for (const char* sql : {"INSERT INTO USERS (HNO,USR,ACIK) VALUES (1,'VKASA','Veli Kasa')",
                                "INSERT INTO USERS (HNO,USR,ACIK) VALUES (2,'ATOPLAR','Ali Toplar')"}) {
            desk::test::exec(db.db(), sql);
        }
        setTanim("ONIZ='H', VEZNE='E', KURUM='Deneme Belediyesi'");
        mrx::test::ScreenTest::SetUp();
        session.settings.YIL = QStringLiteral("2026");
        // The fixed clock makes today 13.12.2026. The date field defaults to that day and the
        // per-taxpayer list defaults to December.
        setProgramClock(&clock);
        registerReportScreens(registry);
    }
    // The clock is reset so that no other test keeps this fixed time.
    void TearDown() override { setProgramClock(nullptr); }

    // The accrual list opened as the accrual menu's "Tahakkuk İrsaliyesi".
    void openList(const std::function<void(TFRMTHKLIST2&)>& body) {
        // The flag is cleared before opening; the printout test expects it set after printing from
        // the list.
        session.run.LISTEGERI = false;
        QWidget owner;
        test::whileOpen<TFRMTHKLIST2>(owner, [&] { (void)registry.open("TFRMTHKLIST2", &owner, {session}); }, body);
    }

    // "F8-İcmal" clicked, `body` run on the summary once it is up; with
    // `byKey` the key F8 rather than the button.
    static void openSummary(TFRMTHKLIST2& list, const std::function<void(TFRMTHKICM2&)>& body, bool byKey = false) {
        // The modal handler must be registered before the click, since the click blocks until the
        // summary closes. The handler runs the checks, then closes the summary with
        // `BitBtn1Click`. `ran` fails the test if the summary never came up.
        bool ran = false;
        mrx::test::onModal(&list, "FRMTHKICM2", [&](QWidget& w) {
            auto& summary = static_cast<TFRMTHKICM2&>(w);
            body(summary);
            ran = true;
            summary.BitBtn1Click();
        });
        if (byKey) {
            QTest::keyClick(&list, Qt::Key_F8);
        } else {
            QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);
        }
        EXPECT_TRUE(ran);
    }

    // The clock reads 17:00 on the fixture's main day.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(17, 0))};
    ui::ScreenRegistry registry;
};

TEST_F(AccrualScreens, DailyListChoicesAndTheSummary) {
    openList([&](TFRMTHKLIST2& list) {
        EXPECT_EQ(list.windowTitle(), "TAHAKKUK İRSALİYESİ");
        EXPECT_EQ(text(list, "Label3"), "Tahakkuk Tarihi");
        EXPECT_EQ(text(list, "Label6"), "DİKKAT! Bu raporda tahakkuk Tarihi esas alınmıştır.");
        EXPECT_EQ(find<QLineEdit>(list, "MaskEdit1")->text(), "13.12.2026");
        EXPECT_FALSE(find<QLineEdit>(list, "MaskEdit2")->isVisible());
        EXPECT_TRUE(find<QCheckBox>(list, "CheckBox1")->isVisible());
        EXPECT_FALSE(find<QCheckBox>(list, "CheckBox2")->isVisible());
        EXPECT_EQ(find<QComboBox>(list, "ComboBox4")->currentText(), "Tümü");
        struct Step {
            const char* why;
            std::function<void()> change;
            int rows;
            const char* total;
        };
        auto* user = find<QComboBox>(list, "ComboBox3");
        auto* internet = find<QCheckBox>(list, "CheckBox6");
        auto* later = find<QCheckBox>(list, "CheckBox1");
        auto* open = find<QCheckBox>(list, "CheckBox3");
        // Steps build on one another. For example, "open only" keeps the date 12.12 and "later
        // days" from the step before, and drops only voucher 204, which is already in dispatch 7:
        // 393 - 10 = 383.
        const Step steps[] = {
            {"the day", [] {}, 4, "383,00"},
            {"Internet only", [&] { internet->setChecked(true); }, 1, "45,00"},
            {"back to every kind", [&] { internet->setChecked(false); }, 4, "383,00"},
            {"a user by name", [&] { user->setCurrentIndex(user->findText("Ali Toplar")); }, 1, "200,00"},
            {"every user, later days", [&] {
                 user->setCurrentIndex(0);
                 find<QLineEdit>(list, "MaskEdit1")->setText("12.12.2026");
                 later->setChecked(true);
             }, 5, "393,00"},
            {"open only", [&] { open->setChecked(true); }, 4, "383,00"},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.why);
            s.change();
            EXPECT_EQ(rowsOf(list), s.rows);
            EXPECT_EQ(text(list, "STTOPTHK"), s.total);
        }
        // A general accrual shows "GENEL" and its description.
        EXPECT_EQ(find<QTableWidget>(list, "DBGrid1")->item(3, 3)->text(), "GENEL-Harç");

        openSummary(list, [&](TFRMTHKICM2& summary) {
            EXPECT_EQ(summary.windowTitle(), "TAHAKKUK İCMALİ");
            EXPECT_EQ(text(summary, "LBLTUR"), "Günlük İrsaliye");
            EXPECT_EQ(text(summary, "LBLACK1"), "Tahakkuk Tarihi");
            // The summary shows the date as it was last changed on the list, not the default day.
            EXPECT_EQ(text(summary, "LBLDEG1"), "12.12.2026");
            EXPECT_EQ(text(summary, "STKUL"), "TÜMÜ");
            auto* grid = find<QTableWidget>(summary, "DBGrid1");
            ASSERT_EQ(grid->rowCount(), 4);
            EXPECT_EQ(grid->item(0, 0)->text(), "Su");
            EXPECT_EQ(grid->item(3, 0)->text(), "Gen");
            EXPECT_EQ(text(summary, "STTUTAR"), "375,00");
            EXPECT_EQ(text(summary, "STKDV"), "8,00");
            EXPECT_EQ(text(summary, "STTHKTOP"), "383,00");
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
            // Open accruals chosen: the transfer is another screen, opened by name.
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn2"), Qt::LeftButton);
            // The screen registry here holds only the report screens, so the named transfer screen
            // is reported as not available. The button stays enabled.
            EXPECT_EQ(messages.last(), ui::kNotAvailable);
            EXPECT_TRUE(summary.transferButton()->isEnabled());
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn4"), Qt::LeftButton);
            EXPECT_TRUE(session.run.BASKIGERI);
        }, /*byKey=*/true);
        // Without "Açık İrsaliye" the transfer is refused.
        messages.clear();
        // With "open only" cleared, the summary refuses the transfer and shows only
        // `kOpenDispatchOnly`, since the messages were cleared before.
        open->setChecked(false);
        openSummary(list, [&](TFRMTHKICM2& summary) {
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn2"), Qt::LeftButton);
            EXPECT_EQ(messages.shown(), QStringList{kOpenDispatchOnly});
        });
    });
}

TEST_F(AccrualScreens, VoucherRangeTakesDigitsAndTheSummaryWarns) {
    // A line beyond its voucher's total.
    desk::test::exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                              " VALUES (9001,20,203,'1',11,'2026','01',2,0,0,0)");
    openList([&](TFRMTHKLIST2& list) {
        list.findChild<QButtonGroup*>("RG2")->button(2)->click();  // "Fiş Arası"
        EXPECT_EQ(text(list, "Label3"), "İlk Fiş No");
        EXPECT_EQ(text(list, "Label4"), "Son Fiş No");
        EXPECT_TRUE(find<QCheckBox>(list, "CheckBox2")->isVisible());
        EXPECT_FALSE(find<QCheckBox>(list, "CheckBox1")->isVisible());
        auto* first = find<QLineEdit>(list, "MaskEdit1");
        auto* last = find<QLineEdit>(list, "MaskEdit2");
        EXPECT_TRUE(first->text().isEmpty());
        // The field takes only digits, so the typed letter is dropped.
        QTest::keyClicks(first, "2x03");
        EXPECT_EQ(first->text(), "203");
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_TRUE(last->hasFocus());
        // An empty last number lists from 203 on within the working year: vouchers 203 and 204.
        QTest::keyClick(last, Qt::Key_Return);  // empty: from 203 on, this year
        EXPECT_EQ(rowsOf(list), 2);
        find<QCheckBox>(list, "CheckBox2")->setChecked(true);  // "Tüm Yıllar"
        // All years brings in voucher 205 as well: 30 + 10 + 20 = 60.
        EXPECT_EQ(rowsOf(list), 3);
        EXPECT_EQ(text(list, "STTOPTHK"), "60,00");
        find<QToolButton>(list, "SpeedButton2")->click();  // re-reads
        EXPECT_EQ(rowsOf(list), 3);
        openSummary(list, [&](TFRMTHKICM2& summary) {
            EXPECT_EQ(text(summary, "LBLTUR"), "Fiş Arası İrsaliye");
            EXPECT_EQ(text(summary, "LBLDEG1"), "203");
            // The summary sums the lines, including the extra 2 on voucher 203: 62 against the
            // list's 60. It therefore shows the mismatch warning, and only that message.
            EXPECT_EQ(text(summary, "STTHKTOP"), "62,00");
            EXPECT_EQ(messages.shown(), QStringList{dispatch::kAccrualMismatch});
        });
    });
}

TEST_F(AccrualScreens, PerTaxpayerListAndItsSummary) {
    session.run.LISTEGERI = false;
    QWidget owner;
    test::whileOpen<TFRMTHKLIST1>(owner, [&] { (void)registry.open("TFRMTHKLIST1", &owner, {session}); },
                                  [&](TFRMTHKLIST1& list) {
        EXPECT_EQ(list.windowTitle(), "TAHAKKUK LİSTESİ (Genel Mükellef)");
        // The current month and the working year.
        EXPECT_EQ(find<QComboBox>(list, "ComboBox3")->currentText(), "Aralık");
        auto* years = find<QComboBox>(list, "ComboBox4");
        EXPECT_EQ(years->currentText(), "2026");
        // "TÜMÜ" first, then the years found in the accruals.
        EXPECT_EQ(years->count(), 3);  // "TÜMÜ", 2025, 2026
        // The defaults, December of 2026, keep only period-12 lines: 108 + 30 + 45 = 183.
        EXPECT_EQ(rowsOf(list), 3);
        EXPECT_EQ(text(list, "STTOPTHK"), "183,00");
        find<QComboBox>(list, "ComboBox3")->setCurrentIndex(0);  // every period
        years->setCurrentIndex(0);                                 // every year
        EXPECT_EQ(rowsOf(list), 4);
        EXPECT_EQ(text(list, "STTOPTHK"), "413,00");
        auto* types = find<QComboBox>(list, "ComboBox1");
        // Index 6 is the general accrual type. Its account list holds a first entry and 40 only,
        // because code 41 has no account row.
        types->setCurrentIndex(6);  // "Genel Tahakkuk": its accounts offered
        auto* accounts = find<QComboBox>(list, "ComboBox2");
        ASSERT_EQ(accounts->count(), 2);
        EXPECT_EQ(accounts->itemText(1), "40 Harç");
        accounts->setCurrentIndex(1);
        EXPECT_EQ(text(list, "STTOPTHK"), "40,00");
        bool shown = false;
        mrx::test::onModal(&list, "FRMTHKICMAL", [&](QWidget& w) {
            auto& summary = static_cast<TFRMTHKICMAL&>(w);
            shown = true;
            EXPECT_EQ(summary.windowTitle(), "TAHAKKUK İCMALİ");
            EXPECT_EQ(text(summary, "STPTUR"), "Genel Tahakkuk");
            EXPECT_EQ(text(summary, "STDON"), "Tümü");
            EXPECT_EQ(text(summary, "STYIL"), "TÜMÜ");
            EXPECT_EQ(rowsOf(summary), 1);
            EXPECT_EQ(text(summary, "STGTOP"), "40,00");
            // Clicking this button leaves the summary open, as the visibility check after it
            // proves.
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn2"), Qt::LeftButton);  // does nothing
            EXPECT_TRUE(summary.isVisible());
            summary.BitBtn1Click();
        });
        // The pop-up's "ICMAL" opens it as F8 does.
        QAction* icmal = find<QTableWidget>(list, "DBGrid1")->findChild<QAction*>("ICMAL");
        ASSERT_NE(icmal, nullptr);
        // Triggering the grid's pop-up action must open the same summary as F8, which the `shown`
        // flag confirms.
        icmal->trigger();
        EXPECT_TRUE(shown);
    });
    // No message may have been shown at any point of the per-taxpayer run.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// The per-taxpayer summary's "F7- Yazdır" prints as many copies as the
// printer set-up was asked for, one when it was not asked.
TEST_F(AccrualScreens, PerTaxpayerSummaryPrintsTheCopiesAskedFor) {
    session.run.LISTEGERI = false;
    QTemporaryDir out;
    QWidget owner;
    test::whileOpen<TFRMTHKLIST1>(owner, [&] { (void)registry.open("TFRMTHKLIST1", &owner, {session}); },
                                  [&](TFRMTHKLIST1& list) {
        bool shown = false;
        mrx::test::onModal(&list, "FRMTHKICMAL", [&](QWidget& summary) {
            shown = true;
            const auto f7 = [&summary] { QTest::keyClick(&summary, Qt::Key_F7); };
            // With no copy count given, one page is printed. With 2 asked for, the two pages are
            // identical to the single copy.
            const QStringList one = test::printedPages(out.filePath("bir.pdf"), {}, f7);
            ASSERT_EQ(one.size(), 1);
            EXPECT_TRUE(one[0].contains(QStringLiteral("TAHAKKUK")));
            EXPECT_EQ(test::printedPages(out.filePath("iki.pdf"), 2, f7), (QStringList{one[0], one[0]}));
            static_cast<TFRMTHKICMAL&>(summary).BitBtn1Click();
        });
        // On the per-taxpayer list, this button opens the summary.
        QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-Tahakkuk İcmali"
        EXPECT_TRUE(shown);
    });
}

TEST_F(AccrualScreens, PrintoutsFromTheirScreens) {
    // With previews on, F7 goes through the preview. `savedFromPreviews` returns the saved PDF
    // first and then the spreadsheet.
    session.definitions.ONIZ = "E";
    QTemporaryDir out;
    openList([&](TFRMTHKLIST2& list) {
        const QStringList sheet = test::savedFromPreviews(out.path(), [&list] { QTest::keyClick(&list, Qt::Key_F7); });
        ASSERT_EQ(sheet.size(), 2);
        const QString pdf = test::pdfText(sheet[0]);
        EXPECT_TRUE(pdf.contains(QStringLiteral("SU TAHAKKUK İRSALİYESİ"))) << pdf.toStdString();
        EXPECT_TRUE(test::sheetHoldsNumber(sheet[1], Money::fromLira(383)));
        // Printing from the list sets `LISTEGERI`, which `openList` cleared.
        EXPECT_TRUE(session.run.LISTEGERI);
        openSummary(list, [&](TFRMTHKICM2& summary) {
            const QStringList files =
                test::savedFromPreviews(out.path(), [&summary] { QTest::keyClick(&summary, Qt::Key_F7); });
            ASSERT_EQ(files.size(), 2);
            EXPECT_TRUE(test::pdfText(files[0]).contains(QStringLiteral("Emlak Vergisi")));
            EXPECT_TRUE(test::sheetHoldsNumber(files[1], Money::fromLira(383)));
            // Printing from the summary sets `BASKIGERI`.
            EXPECT_TRUE(session.run.BASKIGERI);
        });
    });
}

}  // namespace
}  // namespace mrx::reports
