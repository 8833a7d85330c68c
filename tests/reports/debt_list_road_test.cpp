// The roads to the debt lists on the demo: the main menu's "Mükellef Borç
// Listesi", the list, its "F5- İcmali" whose total is the list's; "Sicil
// Borç Listesi" whose "Ana Borç Toplamı" is the sum of its rows.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "common/clock.h"
#include "reports/reports_screens.h"
#include "reports/screens/frm_borcicm.h"
#include "reports/screens/frm_borclist1.h"
#include "reports/screens/frm_borclist3.h"
#include "reports/home_road.h"
#include "support/screen_fixture.h"
#include "support/session_fixture.h"
#include "ui/messages.h"

namespace mrx::reports {
namespace {

using mrx::test::find;

// The sum of a column of amounts of a screen's list.
Money columnSum(QWidget& screen, int column) {
    // Each cell is parsed as a Turkish amount, and a cell that does not parse counts as zero
    // instead of failing the sum.
    const QAbstractItemModel* model = find<QTableView>(screen, "DBGrid1")->model();
    Money sum;
    for (int r = 0; r < model->rowCount(); ++r) sum += parseMoney(model->index(r, column).data().toString()).value_or(Money());
    return sum;
}

class DebtListRoad : public test::HomeRoad {
protected:
    // Every item these tests choose sits in the menu's PopupMenu3.
    static void choose(app::TFRMMENU& menu, const QString& item) { HomeRoad::choose(menu, "PopupMenu3", item); }
};

TEST_F(DebtListRoad, TaxpayerListToItsSummary) {
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    app::TFRMMENU& menu = *home;
    session.run.LISTEGERI = true;  // the menu clears it

    int listed = -1;
    QString debt, summaryTotal;
    Money rowsTotal;
    // This handler is registered before the menu item is chosen, so it runs when the list appears
    // and closes the list with BitBtn1 at its end. The summary's handler is likewise registered
    // before F5 is clicked.
    mrx::test::whenShown<TFRMBORCLIST1>(&menu, [&](TFRMBORCLIST1& list) {
        listed = find<QTableView>(list, "DBGrid1")->model()->rowCount();
        // Column 7 holds each row's balance.
        rowsTotal = columnSum(list, 7);
        // The list shows "0" in STBORC until the label is double-clicked, so the total is read
        // only after the click.
        QTest::mouseDClick(find<QLabel>(list, "STBORC"), Qt::LeftButton);
        debt = find<QLabel>(list, "STBORC")->text();
        mrx::test::whenShown<TFRMBORCICM>(&list, [&](TFRMBORCICM& summary) {
            summaryTotal = find<QLabel>(summary, "STGTOP")->text();
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);  // "ESC-Çıkış"
        });
        QTest::mouseClick(find<QPushButton>(list, "BitBtn2"), Qt::LeftButton);  // "F5- İcmali"
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    choose(menu, QStringLiteral("Mükellef Borç Listesi"));

    EXPECT_GT(listed, 0);
    EXPECT_GT(rowsTotal, Money());
    // The computed debt total must be the sum of the balances shown, and the summary's STGTOP must
    // show the same text.
    EXPECT_EQ(debt, formatMoney(rowsTotal));
    EXPECT_EQ(summaryTotal, debt);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    session.run.KAPAT = true;
}

TEST_F(DebtListRoad, RecordList) {
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    app::TFRMMENU& menu = *home;

    int listed = -1;
    QString debt;
    Money rowsTotal;
    mrx::test::whenShown<TFRMBORCLIST3>(&menu, [&](TFRMBORCLIST3& list) {
        listed = find<QTableView>(list, "DBGrid1")->model()->rowCount();
        // Column 4 holds each record's balance. Unlike the taxpayer list, this screen fills STBORC
        // without a double-click.
        rowsTotal = columnSum(list, 4);
        debt = find<QLabel>(list, "STBORC")->text();
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    choose(menu, QStringLiteral("Sicil Borç Listesi"));

    EXPECT_GT(listed, 0);
    EXPECT_EQ(debt, formatMoney(rowsTotal));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::reports
