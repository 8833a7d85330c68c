// The roads of the day's end on the demo: the home screen's "İrsaliye" opens
// the dispatch list, "F8-İcmal" its summary, whose "TOPLAM" less the
// instalments is the list's total; the accrual menu's "Tahakkuk İrsaliyesi"
// the accrual list and its summary; "Tahakkuk Listesi" after another list's
// printout.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "common/clock.h"
#include "reports/reports_screens.h"
#include "reports/screens/frm_thkicm2.h"
#include "reports/screens/frm_thklist1.h"
#include "reports/screens/frm_thklist2.h"
#include "reports/screens/frm_thsicm2.h"
#include "reports/screens/frm_thslist2.h"
#include "reports/home_road.h"
#include "support/print_into_file.h"
#include "support/screen_fixture.h"
#include "support/session_fixture.h"
#include "ui/messages.h"

namespace mrx::reports {
namespace {

using mrx::test::find;

class DispatchRoad : public test::HomeRoad {
protected:
    // Items here are chosen from the home screen's "PopupMenu4", which holds the accrual entries
    // used below.
    static void choose(app::TFRMMENU& menu, const QString& item) { HomeRoad::choose(menu, "PopupMenu4", item); }
};

TEST_F(DispatchRoad, IrsaliyeToTheSummaryOfTheMonth) {
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    app::TFRMMENU& menu = *home;

    QString listTotal;
    int listed = -1;
    QString summaryTotal, instalments;
    bool summaryShown = false;
    // whenShown is registered before the click that opens the list, so the body runs on the list
    // once it is up. The summary's handler is likewise registered before "F8-İcmal" is clicked.
    mrx::test::whenShown<TFRMTHSLIST2>(&menu, [&](TFRMTHSLIST2& list) {
        // The month so far, every payment type.
        list.findChild<QButtonGroup*>("RG2")->button(1)->click();
        find<QComboBox>(list, "ComboBox1")->setCurrentIndex(0);
        auto* first = find<QLineEdit>(list, "MaskEdit1");
        auto* last = find<QLineEdit>(list, "MaskEdit2");
        first->setText("01.12.2026");
        last->setText("13.12.2026");
        QTest::keyClick(last, Qt::Key_Return);
        listed = find<QTableWidget>(list, "DBGrid1")->rowCount();
        listTotal = find<QLabel>(list, "STTOPTHS")->text();
        mrx::test::whenShown<TFRMTHSICM2>(&list, [&](TFRMTHSICM2& summary) {
            summaryShown = true;
            summaryTotal = find<QLabel>(summary, "STTHSTOP")->text();
            instalments = find<QLabel>(summary, "STTAK")->text();
            // The summary closes itself, the list then closes with BitBtn1, and only after that
            // does the menu's click return, so the captured values are read after both screens
            // have gone.
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);  // "ESC-Çıkış"
        });
        QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-İcmal"
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    QTest::mouseClick(find<QToolButton>(menu, "SpeedButton4"), Qt::LeftButton);

    EXPECT_GT(listed, 0);
    ASSERT_TRUE(summaryShown);
    // The summary's TOPLAM includes the instalments and the list's total does not, so their
    // difference must be exactly the list total.
    const Money total = *parseMoney(listTotal);
    EXPECT_GT(total, Money());
    EXPECT_EQ(*parseMoney(summaryTotal) - *parseMoney(instalments), total);
    // The whole road must pass without a single message shown.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    session.run.KAPAT = true;
}

// The accrual menu's "Tahakkuk İrsaliyesi", the year's accruals, "F8-İcmal":
// the summary agrees with the list.
TEST_F(DispatchRoad, TahakkukIrsaliyesiToTheSummary) {
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    app::TFRMMENU& menu = *home;

    int listed = -1;
    QString listTotal, summaryTotal;
    mrx::test::whenShown<TFRMTHKLIST2>(&menu, [&](TFRMTHKLIST2& list) {
        // From the start of the working year to the collection day.
        list.findChild<QButtonGroup*>("RG2")->button(1)->click();  // "Tarih Arası"
        find<QLineEdit>(list, "MaskEdit1")->setText("01.01.2026");
        auto* last = find<QLineEdit>(list, "MaskEdit2");
        last->setText("13.12.2026");
        QTest::keyClick(last, Qt::Key_Return);
        listed = find<QTableWidget>(list, "DBGrid1")->rowCount();
        listTotal = find<QLabel>(list, "STTOPTHK")->text();
        mrx::test::whenShown<TFRMTHKICM2>(&list, [&](TFRMTHKICM2& summary) {
            summaryTotal = find<QLabel>(summary, "STTHKTOP")->text();
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-İcmal"
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    choose(menu, QStringLiteral("Tahakkuk İrsaliyesi"));
    EXPECT_GT(listed, 0);
    EXPECT_FALSE(listTotal.isEmpty());
    // Compared as displayed text, so the formatting must agree as well as the amount.
    EXPECT_EQ(summaryTotal, listTotal);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    session.run.KAPAT = true;
}

// The accrual dispatch list printed (which leaves the lists' shared
// "came back from a printout" flag set), then the accrual menu's "Tahakkuk
// Listesi": the list sets itself up all the same, on this month of the
// working year.
TEST_F(DispatchRoad, TahakkukListesiSetsItselfUpAfterAnotherListsPrintout) {
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    app::TFRMMENU& menu = *home;
    // ONIZ "H" and a PrintIntoFile output make "F7- Yazdır" print into printer.file without a
    // preview. setUps counts printer set-ups and is expected to be 1.
    session.definitions.ONIZ = QStringLiteral("H");
    mrx::test::PrintIntoFile printer;
    printer.file = dir.filePath("irsaliye.pdf");
    ui::setReportOutput(&printer);

    mrx::test::whenShown<TFRMTHKLIST2>(&menu, [&](TFRMTHKLIST2& list) {
        QTest::mouseClick(find<QPushButton>(list, "BitBtn2"), Qt::LeftButton);  // "F7- Yazdır"
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    choose(menu, QStringLiteral("Tahakkuk İrsaliyesi"));
    // The report output is cleared once the printing road is done.
    ui::setReportOutput(nullptr);
    EXPECT_EQ(printer.setUps, 1);
    EXPECT_TRUE(QFileInfo::exists(printer.file));
    // The printout leaves LISTEGERI set; "Tahakkuk Listesi" must set itself up regardless.
    ASSERT_TRUE(session.run.LISTEGERI);

    QString period, year, total;
    int years = -1, listed = -1;
    mrx::test::whenShown<TFRMTHKLIST1>(&menu, [&](TFRMTHKLIST1& list) {
        // Once set up, the list shows December ("Aralık") of working year 2026 and offers more
        // than one year.
        period = find<QComboBox>(list, "ComboBox3")->currentText();
        year = find<QComboBox>(list, "ComboBox4")->currentText();
        years = find<QComboBox>(list, "ComboBox4")->count();
        listed = find<QTableWidget>(list, "DBGrid1")->rowCount();
        total = find<QLabel>(list, "STTOPTHK")->text();
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    choose(menu, QStringLiteral("Tahakkuk Listesi"));
    EXPECT_EQ(period, QStringLiteral("Aralık"));
    EXPECT_EQ(year, QStringLiteral("2026"));
    EXPECT_GT(years, 1);
    EXPECT_GT(listed, 0);
    EXPECT_GT(parseMoney(total).value_or(Money()), Money());
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::reports
