// The road of a year's accruals into accounting on the demo, its water and
// property-tax accounts made accrual-based ("120."): the accrual menu's
// "Tahakkuk İrsaliyesi", the open accruals of the year, "F8-İcmal",
// "Muhasebeye Aktar" and "F5-Aktar"; one voucher of the "120" rows, one
// dispatch of the summary's total, nothing of the range left open, and the
// summary's button spent.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "accounting/accounting_fixture.h"
#include "accounting/screens/accrual_transfer_screens.h"
#include "accounting/screens/frm_thkmuhakt.h"
#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "common/clock.h"
#include "reports/reports_screens.h"
#include "reports/screens/frm_thkicm2.h"
#include "reports/screens/frm_thklist2.h"
#include "support/screen_fixture.h"
#include "support/session_fixture.h"
#include "ui/messages.h"

namespace mrx::accounting {
namespace {

using mrx::test::find;

class AccrualTransferRoad : public testing::Test {
protected:
    AccrualTransferRoad() { ui::setMessages(&messages); }
    ~AccrualTransferRoad() override {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }
    void SetUp() override {
        setProgramClock(&clock);
        accounting.pointAt(session.store());
        mrx::test::execute(db.db(), "UPDATE HESKOD SET HKOD='120.'||SUBSTRING(HKOD FROM 5) WHERE TUR IN ('1','2')"
                                    " AND HKOD STARTING WITH '600.'");
        // The chief of collections may transfer ("Muhasebe Aktarma", K).
        mrx::test::execute(db.db(), "UPDATE OR INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (3,'60','E','E','E','E') "
                                    "MATCHING (HNO,KOD)");
    }

    std::int64_t mainCount(const std::string& sql) { return test::AccountingFolder::countIn(db.db(), sql); }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(17, 0), Qt::UTC)};
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/road-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, db.folder())};
    test::AccountingFolder accounting{2026};
    ui::RecordingMessages messages;
};

TEST_F(AccrualTransferRoad, TahakkukIrsaliyesiSummaryTransfer) {
    const std::int64_t dispatchesBefore = mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRTUR='1'");
    ui::ScreenRegistry& screens = mrx::test::programScreens();
    reports::registerReportScreens(screens);
    registerAccrualTransferScreens(screens);
    app::TFRMMENU menu(session, screens);
    mrx::test::logInAs(&menu, "SOZTURK", "1234");
    QSignalSpy started(&menu, &app::TFRMMENU::started);
    menu.show();
    ASSERT_TRUE(started.wait(20000) && started.first().first().toBool());

    QString summaryTotal;
    int lines = -1;
    bool transferShown = false, buttonSpent = false;
    mrx::test::whenShown<reports::TFRMTHKLIST2>(&menu, [&](reports::TFRMTHKLIST2& list) {
        // The year so far, only what no dispatch holds yet.
        list.findChild<QButtonGroup*>("RG2")->button(1)->click();  // "Tarih Arası"
        find<QCheckBox>(list, "CheckBox3")->setChecked(true);        // "Açık İrsaliye"
        find<QLineEdit>(list, "MaskEdit1")->setText("01.01.2026");
        auto* last = find<QLineEdit>(list, "MaskEdit2");
        last->setText("13.12.2026");
        QTest::keyClick(last, Qt::Key_Return);
        mrx::test::whenShown<reports::TFRMTHKICM2>(&list, [&](reports::TFRMTHKICM2& summary) {
            summaryTotal = find<QLabel>(summary, "STTHKTOP")->text();
            // F5 once the transfer screen is the active window.
            mrx::test::onModal(&summary, "FRMTHKMUHAKT", [&](QWidget& w) {
                auto& transfer = static_cast<TFRMTHKMUHAKT&>(w);
                transferShown = true;
                lines = find<QTableWidget>(transfer, "DBGrid1")->rowCount();
                QTest::keyClick(&transfer, Qt::Key_F5);
                if (transfer.isVisible()) transfer.BitBtn5Click();
            });
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn2"), Qt::LeftButton);  // "Muhasebeye Aktar"
            buttonSpent = !summary.transferButton()->isEnabled();
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-İcmal"
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    QMenu* accruals = menu.findChild<QMenu*>("PopupMenu4");
    ASSERT_NE(accruals, nullptr);
    for (QAction* a : accruals->actions()) {
        if (a->text() == QStringLiteral("Tahakkuk İrsaliyesi")) a->trigger();
    }

    ASSERT_TRUE(transferShown);
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kTransferDone))) << messages.shown().join('\n').toStdString();
    EXPECT_TRUE(buttonSpent);
    const Money total = *parseMoney(summaryTotal);
    EXPECT_GT(total, Money());
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRTUR='1'"), dispatchesBefore + 1);
    // One dispatch of the summary's total, one voucher of the "120" rows
    // that balances; nothing of the range left open.
    data::Transaction tr(db.db());
    data::Statement dispatch(tr, "SELECT FIRST 1 TUTAR,YEVKAYNO,HYEVKAYNO FROM IRSALIYE WHERE IRTUR='1'"
                                 " ORDER BY IRSNO DESC");
    dispatch.one();
    EXPECT_EQ(dispatch.money(0), total);
    const int kayno = std::max(dispatch.integer(1), dispatch.integer(2));
    tr.commit();
    EXPECT_GT(kayno, 0);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE") + accounting.count("SELECT COUNT(*) FROM HYEVMIYE"), 1);
    const std::string lineTables = "(SELECT HKOD,BORC,ALACAK,KAYNO FROM MUHHAR UNION ALL SELECT HKOD,BORC,ALACAK,KAYNO"
                                   " FROM HMUHHAR) L WHERE L.KAYNO=" + std::to_string(kayno);
    EXPECT_GT(accounting.count("SELECT COUNT(*) FROM " + lineTables + " AND L.HKOD STARTING WITH '120.'"), 0);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM " + lineTables + " AND NOT (L.HKOD STARTING WITH '120.'"
                               " OR L.HKOD STARTING WITH '600.')"),
              0);
    EXPECT_EQ(accounting.count("SELECT CAST(SUM(L.BORC-L.ALACAK)*100 AS BIGINT) FROM " + lineTables), 0);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM TAHAK WHERE TARIH BETWEEN '2026-01-01' AND '2026-12-13'"
                        " AND (IRSNO IS NULL OR IRSNO=0)"),
              0);
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::accounting
