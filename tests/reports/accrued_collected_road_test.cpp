// The road of the finance office on the demo: the main menu's "Tahakkuk
// Tahsilat Raporu" opens the accrued-against-collected list, "x" totals
// its rows and "F8-İcmal" shows the same accruals per account.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "common/clock.h"
#include "reports/reports_screens.h"
#include "reports/home_road.h"
#include "reports/screens/frm_borcicm2.h"
#include "reports/screens/frm_borclist2.h"
#include "support/screen_fixture.h"
#include "support/session_fixture.h"
#include "ui/messages.h"

namespace mrx::reports {
namespace {

using mrx::test::find;
using mrx::test::modelColumnSum;

using AccruedCollectedRoad = test::HomeRoad;

TEST_F(AccruedCollectedRoad, TahakkukTahsilatRaporuToItsSummary) {
    // The menu is started as the home screen of the demo; the test stops if it cannot be started.
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    app::TFRMMENU& menu = *home;

    int listed = -1;
    QString accrued, collected, summaryAccrued;
    Money rowsAccrued;
    // The callbacks are set before the menu choice and run once each screen shows, so every
    // reading happens inside them and the checks below wait until choose returns.
    mrx::test::whenShown<TFRMBORCLIST2>(&menu, [&](TFRMBORCLIST2& list) {
        auto& grid = *find<QTableView>(list, "DBGrid1");
        listed = grid.model()->rowCount();
        // Column 2 is the accrual column; its sum is what "x" must put in STTAHAK.
        rowsAccrued = modelColumnSum(grid, 2);
        find<QToolButton>(list, "SpeedButton1")->click();  // "x"
        accrued = find<QLabel>(list, "STTAHAK")->text();
        collected = find<QLabel>(list, "STTAHSIL")->text();
        // Set before F8 so the summary is caught as it opens; its BitBtn1 closes it and control
        // returns to the list.
        mrx::test::whenShown<TFRMBORCICM2>(&list, [&](TFRMBORCICM2& summary) {
            summaryAccrued = find<QLabel>(summary, "STTOPTHK")->text();
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);
        });
        QTest::keyClick(&list, Qt::Key_F8);
        // BitBtn1 then leaves the list, ending the road.
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    choose(menu, "PopupMenu4", QStringLiteral("Tahakkuk Tahsilat Raporu"));
    EXPECT_GT(listed, 0);
    EXPECT_EQ(accrued, formatMoney(rowsAccrued));
    EXPECT_GT(rowsAccrued, Money());
    EXPECT_FALSE(collected.isEmpty());
    // Every account of every record: the same accruals.
    EXPECT_EQ(summaryAccrued, accrued);
    // No message may have appeared anywhere on the road.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::reports
