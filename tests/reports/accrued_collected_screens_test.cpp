// The accrued-against-collected list, its summary and the parcel debts
// offscreen (see accrued_collected_fixture.h), on 13.12.2026 at 17:00:
// opened by their names as the main menu and the entry screen open them,
// driven through their inputs, totalled, printed and left.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "common/clock.h"
#include "desk/screens/frm_thslst1.h"
#include "reports/accrued_collected_fixture.h"
#include "reports/reports_screens.h"
#include "reports/screen_open.h"
#include "reports/screens/frm_borcicm2.h"
#include "reports/screens/frm_borclist2.h"
#include "reports/screens/frm_parselborc.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::reports {
namespace {

using mrx::test::find;
using mrx::test::modelColumnSum;
using mrx::test::modelRows;



class AccruedCollectedScreens : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        // The fixture rows go in before the base SetUp; the institution name set here is the one
        // the printouts later show.
        test::insertAccruedCollected(db.db());
        setTanim("ONIZ='E', KURUM='Deneme Belediyesi'");
        mrx::test::ScreenTest::SetUp();
        // The fixed clock of 13.12.2026 17:00 gives the due field its default "13.12.2026".
        setProgramClock(&clock);
        registerReportScreens(registry);
    }
    // The clock belongs to the fixture, so it is unset before the fixture is destroyed.
    void TearDown() override { setProgramClock(nullptr); }

    void openList(const std::function<void(TFRMBORCLIST2&)>& body) {
        QWidget owner;
        // Another list's printout leaves LISTEGERI set; the menu opens this
        // list without clearing it, and it still sets itself up.
        session.run.LISTEGERI = true;
        // The screen is opened through the registry by its name, as the menu opens it, with a
        // stack widget as owner; body runs while it stays open.
        test::whileOpen<TFRMBORCLIST2>(owner, [&] { (void)registry.open("TFRMBORCLIST2", &owner, {session}); }, body);
    }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(17, 0))};
    QTemporaryDir out;
    ui::ScreenRegistry registry;
};

TEST_F(AccruedCollectedScreens, ListFiltersOrdersAndTotals) {
    openList([&](TFRMBORCLIST2& list) {
        auto& grid = *find<QTableView>(list, "DBGrid1");
        EXPECT_EQ(find<QLineEdit>(list, "MEVADE")->text(), "13.12.2026");
        EXPECT_EQ(find<QLabel>(list, "Label6")->text(), "DİKKAT! Bu raporda tahakkuk Tarihi esas alınmıştır.");
        EXPECT_EQ(modelRows(grid), QStringList({"9101|Ali Veli|558,00|250,00|3,00|308,00",
                                                "9102|Deniz Ltd|130,00|40,00|1,50|90,00",
                                                "9103|Boş Kayıt|20,00|0,00|0,00|20,00"}));
        // The totals wait for "x".
        EXPECT_EQ(find<QLabel>(list, "STTAHAK")->text(), "0,00");
        find<QToolButton>(list, "SpeedButton1")->click();
        // 708 = 558 + 130 + 20 and 418 = 708 − 290; the surcharges 3 + 1,50 are shown apart.
        EXPECT_EQ(find<QLabel>(list, "STTAHAK")->text(), formatMoney(modelColumnSum(grid, 2)));
        EXPECT_EQ(find<QLabel>(list, "STTAHAK")->text(), "708,00");
        EXPECT_EQ(find<QLabel>(list, "STTAHSIL")->text(), "290,00");
        EXPECT_EQ(find<QLabel>(list, "STGEC")->text(), "4,50");
        EXPECT_EQ(find<QLabel>(list, "STKALAN")->text(), "418,00");

        // "Program Türü" order: 9103 (water) before 9102.
        list.findChild<QButtonGroup*>("RadioGroup1")->button(1)->click();
        EXPECT_TRUE(modelRows(grid).at(1).startsWith("9103|"));
        EXPECT_EQ(find<QLabel>(list, "STTAHAK")->text(), "0,00");  // read again: totals reset

        // Property tax: its accounts offered, the list narrowed.
        auto* type = find<QComboBox>(list, "ComboBox1");
        auto* account = find<QComboBox>(list, "ComboBox2");
        type->setCurrentIndex(2);
        EXPECT_EQ(type->currentText(), "Emlak Tahakkuk");
        ASSERT_EQ(account->count(), 3);
        EXPECT_EQ(account->itemText(2), "23 Arsa Vergisi");
        EXPECT_EQ(grid.model()->rowCount(), 2);
        account->setCurrentIndex(2);
        EXPECT_EQ(modelRows(grid), QStringList({"9102|Deniz Ltd|80,00|0,00|0,00|80,00"}));
        // Back to every type: the account box keeps only its first entry and all three records
        // return.
        type->setCurrentIndex(0);
        EXPECT_EQ(account->count(), 1);
        EXPECT_EQ(grid.model()->rowCount(), 3);

        // Only lines due by 31.05.2026, read again on Enter in the due date.
        find<QCheckBox>(list, "CheckBox1")->setChecked(true);
        auto* due = find<QLineEdit>(list, "MEVADE");
        due->setText("31.05.2026");
        QTest::keyClick(due, Qt::Key_Return);
        EXPECT_EQ(modelRows(grid).at(0), "9101|Ali Veli|158,00|50,00|3,00|108,00");
        // Unchecked again so the later steps see every due date.
        find<QCheckBox>(list, "CheckBox1")->setChecked(false);

        // The accrual window on Enter; a double-click empties a date field.
        auto* first = find<QLineEdit>(list, "MaskEdit1");
        first->setText("01.06.2026");
        // Accruals from 01.06.2026 on keep vouchers 301 and 302; 9103's voucher of 20.12.2025
        // falls out, so two records remain.
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_EQ(grid.model()->rowCount(), 2);
        // The emptied start date, read again on Enter, brings all three records back.
        QTest::mouseDClick(first, Qt::LeftButton);
        EXPECT_FALSE(parseDate(first->text()).isValid()) << first->text().toStdString();
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_EQ(grid.model()->rowCount(), 3);

        // The collection window.
        find<QLineEdit>(list, "MaskEdit3")->setText("01.03.2026");
        auto* last = find<QLineEdit>(list, "MaskEdit4");
        last->setText("31.05.2026");
        // Collection 500 of 02.05.2026 falls inside the window and 501 of 01.12.2026 does not:
        // 9101 collected 50 of its 558, leaving 508.
        QTest::keyClick(last, Qt::Key_Return);
        EXPECT_EQ(modelRows(grid).at(0), "9101|Ali Veli|558,00|50,00|3,00|508,00");
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// Report dialogs whose progress answers "İptal" at once.
class StoppedAtOnce final : public ui::ReportOutput {
public:
    // No file is chosen and no printer is offered.
    QString saveFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool hasPrinter() override { return false; }
    bool setUpPrinter(QWidget*, QPrinter&) override { return false; }
    print::Progress progress(QWidget*, const QString&) override {
        // asked counts the calls; the first false ends the read.
        return [this](qint64, qint64) {
            ++asked;
            return false;
        };
    }
    int asked = 0;
};

// A read stopped from its progress dialog shows no row, and no totals.
TEST_F(AccruedCollectedScreens, StoppedReadShowsNothing) {
    StoppedAtOnce stopping;
    // Installed before the list opens, so its first read already runs under this progress.
    ui::setReportOutput(&stopping);
    openList([&](TFRMBORCLIST2& list) {
        auto& grid = *find<QTableView>(list, "DBGrid1");
        // The read asked at least once before it stopped.
        EXPECT_GT(stopping.asked, 0);
        EXPECT_EQ(grid.model()->rowCount(), 0);
        find<QToolButton>(list, "SpeedButton1")->click();
        EXPECT_EQ(find<QLabel>(list, "STTAHAK")->text(), "0,00");
        // Back to the default output, so the next read runs to the end.
        ui::setReportOutput(nullptr);
        find<QToolButton>(list, "SpeedButton2")->click();  // read again, not stopped
        EXPECT_EQ(grid.model()->rowCount(), 3);
    });
    // Cleared again after the screen closes, so no later test finds the stack-held object
    // installed.
    ui::setReportOutput(nullptr);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// "F8-İcmal" shows the list's choices above the accounts; F7 on both prints
// under their captions.
TEST_F(AccruedCollectedScreens, SummaryAndPrintouts) {
    openList([&](TFRMBORCLIST2& list) {
        find<QLineEdit>(list, "MaskEdit3")->setText("01.03.2026");
        auto* last = find<QLineEdit>(list, "MaskEdit4");
        last->setText("31.05.2026");
        QTest::keyClick(last, Qt::Key_Return);
        // F7 leaves two saved files, the PDF first and the spreadsheet second.
        const QStringList files = test::savedFromPreviews(out.path(), [&] { QTest::keyClick(&list, Qt::Key_F7); });
        ASSERT_EQ(files.size(), 2);
        const QString text = test::pdfText(files[0]);
        EXPECT_TRUE(text.contains("TAHAKKUK TAHSİLAT LİSTESİ"));
        EXPECT_TRUE(text.contains("Deneme Belediyesi"));
        // The list total stays 708, since the collection window changes only what counts as
        // collected.
        EXPECT_TRUE(text.contains("708,00"));
        // The spreadsheet holds 9101's accrual as a number, not only as text.
        EXPECT_TRUE(test::sheetHoldsNumber(files[1], Money::fromUnits(5580000)));

        bool shown = false;
        mrx::test::whenShown<TFRMBORCICM2>(&list, [&](TFRMBORCICM2& summary) {
            shown = true;
            EXPECT_EQ(find<QLabel>(summary, "LBLTUR")->text(), "TÜMÜ / TÜMÜ");
            // The accrual window is empty and the collection window is 01.03–31.05.2026.
            EXPECT_EQ(find<QLabel>(summary, "LBLTAR")->text(), " -  / 01.03.2026 - 31.05.2026");
            auto& grid = *find<QTableView>(summary, "DBGrid1");
            EXPECT_EQ(modelRows(grid).at(0), "Su|01|Su Satis|178,00|50,00|3,00|128,00");
            EXPECT_EQ(grid.model()->rowCount(), 5);
            EXPECT_EQ(find<QLabel>(summary, "STTOPTHK")->text(), formatMoney(modelColumnSum(grid, 3)));
            // 90 is the 50 of collection 500 plus the 40 of collection 502 of 05.03.2026;
            // collection 501 falls outside the window.
            EXPECT_EQ(find<QLabel>(summary, "STTOPTHS")->text(), "90,00");
            EXPECT_EQ(find<QLabel>(summary, "STGEC")->text(), "4,50");
            const QStringList sheets =
                test::savedFromPreviews(out.path(), [&] { QTest::keyClick(&summary, Qt::Key_F7); });
            ASSERT_EQ(sheets.size(), 2);
            EXPECT_TRUE(test::pdfText(sheets[0]).contains("TAHAKKUK TAHSİLAT İCMALİ"));
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);
        });
        // The summary callback runs when BitBtn3 opens it, so shown proves the summary appeared.
        QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-İcmal"
        EXPECT_TRUE(shown);
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// The entry screen's "Rapor" → "Emlak Parsel Borç Listesi" opens the parcel
// list on the record's subscriber.
TEST_F(AccruedCollectedScreens, ParcelDebtsFromTheEntryScreen) {
    // The entry screen is built directly with the same registry, so its menu opens the parcel list
    // by name.
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    entry.prepare();
    auto* number = find<QLineEdit>(entry, "Edit2");
    number->setText("9102");
    entry.quickSearch(number);
    ASSERT_EQ(entry.currentRecord(), 9102);
    QMenu* popUp = find<QPushButton>(entry, "SB8")->menu();
    ASSERT_NE(popUp, nullptr);
    const auto actions = popUp->actions();
    const auto item = std::find_if(actions.begin(), actions.end(), [](const QAction* a) {
        return a->text() == QStringLiteral("Emlak Parsel Borç Listesi");
    });
    ASSERT_NE(item, actions.end());
    // 9102 may have no chosen subscriber, in which case the parcel list opens with Edit1 empty.
    const int subscriber = entry.chosenSubscriber();
    test::whileOpen<TFRMPARSELBORC>(entry, [&] { (*item)->trigger(); }, [&](TFRMPARSELBORC& screen) {
        EXPECT_EQ(find<QLineEdit>(screen, "Edit1")->text(), subscriber > 0 ? QString::number(subscriber) : QString());
        // Another number: Enter shows its owner, "Listele" its lines.
        auto* taxpayer = find<QLineEdit>(screen, "Edit1");
        taxpayer->setText("22");
        QTest::keyClick(taxpayer, Qt::Key_Return);
        EXPECT_EQ(find<QLabel>(screen, "STADI")->text(), "Ali Veli");
        find<QPushButton>(screen, "BitBtn3")->click();
        auto& grid = *find<QTableView>(screen, "DBGrid1");
        EXPECT_EQ(modelRows(grid), QStringList({"101|A|22|Ali Veli|2026/1|||Emlak Vergisi|200,00|0,00|0,00"}));
        EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), "200,00");
        // Every parcel starting with "10".
        taxpayer->clear();
        auto* parcel = find<QLineEdit>(screen, "Edit2");
        parcel->setText("10");
        QTest::keyClick(parcel, Qt::Key_Return);
        EXPECT_EQ(grid.model()->rowCount(), 2);
        // The total is the sum of the two columns after the account name; the printout shows 280 =
        // 200 + 80.
        EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), formatMoney(modelColumnSum(grid, 8) + modelColumnSum(grid, 9)));
        const QStringList files = test::savedFromPreviews(out.path(), [&] { QTest::keyClick(&screen, Qt::Key_F7); });
        ASSERT_EQ(files.size(), 2);
        const QString text = test::pdfText(files[0]);
        EXPECT_TRUE(text.contains("PARSEL BORÇ DÖKÜMÜ"));
        EXPECT_TRUE(text.contains("Deneme Belediyesi"));
        EXPECT_TRUE(text.contains("280,00"));
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

}  // namespace
}  // namespace mrx::reports
