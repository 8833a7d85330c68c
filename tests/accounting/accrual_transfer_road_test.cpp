// The road of accruals into accounting on the demo: the accrual menu's
// "Tahakkuk İrsaliyesi", the open accruals of a selection, "F8-İcmal",
// "Muhasebeye Aktar" and "F5-Aktar"; one voucher of the "120" rows that
// balances, one dispatch of the summary's total, nothing of the selection
// left open, and the summary's button spent. Once over the year with the
// property-tax accounts made accrual-based too, once over the demo's last
// day as it stands, where a second transfer books nothing.

#include <gtest/gtest.h>

#include <functional>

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
        // The chief of collections may transfer ("Muhasebe Aktarma", K).
        mrx::test::execute(db.db(), "UPDATE OR INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (3,'60','E','E','E','E') "
                                    "MATCHING (HNO,KOD)");
    }

    struct Walk {
        bool transferShown = false, buttonSpent = false;
        int lines = -1;
        QString summaryTotal;
    };

    // Logs in as the chief of collections and walks from the accrual menu to
    // "F5-Aktar"; `choose` sets the list's selection and reads it.
    Walk walk(const std::function<void(reports::TFRMTHKLIST2&)>& choose) {
        ui::ScreenRegistry& screens = mrx::test::programScreens();
        reports::registerReportScreens(screens);
        registerAccrualTransferScreens(screens);
        app::TFRMMENU menu(session, screens);
        mrx::test::logInAs(&menu, "SOZTURK", "1234");
        QSignalSpy started(&menu, &app::TFRMMENU::started);
        menu.show();
        EXPECT_TRUE(started.wait(20000) && started.first().first().toBool());
        Walk w;
        mrx::test::whenShown<reports::TFRMTHKLIST2>(&menu, [&](reports::TFRMTHKLIST2& list) {
            choose(list);
            mrx::test::whenShown<reports::TFRMTHKICM2>(&list, [&](reports::TFRMTHKICM2& summary) {
                w.summaryTotal = find<QLabel>(summary, "STTHKTOP")->text();
                // F5 once the transfer screen is the active window.
                mrx::test::onModal(&summary, "FRMTHKMUHAKT", [&](QWidget& screen) {
                    auto& transfer = static_cast<TFRMTHKMUHAKT&>(screen);
                    w.transferShown = true;
                    w.lines = find<QTableWidget>(transfer, "DBGrid1")->rowCount();
                    QTest::keyClick(&transfer, Qt::Key_F5);
                    if (transfer.isVisible()) transfer.BitBtn5Click();
                });
                QTest::mouseClick(find<QPushButton>(summary, "BitBtn2"), Qt::LeftButton);  // "Muhasebeye Aktar"
                w.buttonSpent = !summary.transferButton()->isEnabled();
                QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);
            });
            QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-İcmal"
            QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
        });
        QMenu* accruals = menu.findChild<QMenu*>("PopupMenu4");
        EXPECT_NE(accruals, nullptr);
        if (accruals == nullptr) return w;
        for (QAction* a : accruals->actions()) {
            if (a->text() == QStringLiteral("Tahakkuk İrsaliyesi")) a->trigger();
        }
        session.run.KAPAT = true;
        return w;
    }

    // The newest accrual dispatch: its total and its voucher's record number.
    std::pair<Money, int> lastDispatch() {
        data::Transaction tr(db.db());
        data::Statement dispatch(tr, "SELECT FIRST 1 TUTAR,YEVKAYNO,HYEVKAYNO FROM IRSALIYE WHERE IRTUR='1'"
                                     " ORDER BY IRSNO DESC");
        dispatch.one();
        const std::pair<Money, int> found{dispatch.money(0), std::max(dispatch.integer(1), dispatch.integer(2))};
        dispatch.close();
        tr.commit();
        return found;
    }

    // `select` over the lines L of voucher `kayno` (final or preparatory), `where` added to the condition.
    std::int64_t voucherLines(int kayno, const std::string& select, const std::string& where = {}) {
        return accounting.count("SELECT " + select + " FROM (SELECT HKOD,BORC,ALACAK,KAYNO FROM MUHHAR UNION ALL"
                                " SELECT HKOD,BORC,ALACAK,KAYNO FROM HMUHHAR) L WHERE L.KAYNO=" +
                                std::to_string(kayno) + where);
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
    mrx::test::execute(db.db(), "UPDATE HESKOD SET HKOD='120.'||SUBSTRING(HKOD FROM 5) WHERE TUR='2'"
                                " AND HKOD STARTING WITH '600.'");
    const std::int64_t dispatchesBefore = mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRTUR='1'");
    const Walk w = walk([](reports::TFRMTHKLIST2& list) {
        // The year so far, only what no dispatch holds yet.
        list.findChild<QButtonGroup*>("RG2")->button(1)->click();  // "Tarih Arası"
        find<QCheckBox>(list, "CheckBox3")->setChecked(true);        // "Açık İrsaliye"
        find<QLineEdit>(list, "MaskEdit1")->setText("01.01.2026");
        auto* last = find<QLineEdit>(list, "MaskEdit2");
        last->setText("13.12.2026");
        QTest::keyClick(last, Qt::Key_Return);
    });

    ASSERT_TRUE(w.transferShown);
    EXPECT_GT(w.lines, 0);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kTransferDone))) << messages.shown().join('\n').toStdString();
    EXPECT_TRUE(w.buttonSpent);
    const Money total = *parseMoney(w.summaryTotal);
    EXPECT_GT(total, Money());
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRTUR='1'"), dispatchesBefore + 1);
    const auto [dispatchTotal, kayno] = lastDispatch();
    EXPECT_EQ(dispatchTotal, total);
    EXPECT_GT(kayno, 0);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE") + accounting.count("SELECT COUNT(*) FROM HYEVMIYE"), 1);
    EXPECT_GT(voucherLines(kayno, "COUNT(*)", " AND L.HKOD STARTING WITH '120.'"), 0);
    EXPECT_EQ(voucherLines(kayno, "COUNT(*)", " AND NOT (L.HKOD STARTING WITH '120.' OR L.HKOD STARTING WITH '600.')"),
              0);
    EXPECT_EQ(voucherLines(kayno, "CAST(SUM(L.BORC-L.ALACAK)*100 AS BIGINT)"), 0);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM TAHAK WHERE TARIH BETWEEN '2026-01-01' AND '2026-12-13'"
                        " AND (IRSNO IS NULL OR IRSNO=0)"),
              0);
}

// The demo's last day as the README walks it: its water accruals book
// "120.01.…" against "600.01.…", its property tax is stamped without a
// voucher line, and the same day again finds nothing to book.
TEST_F(AccrualTransferRoad, TheDemosLastDayAndASecondTransfer) {
    const auto openDay = [](reports::TFRMTHKLIST2& list) {
        list.findChild<QButtonGroup*>("RG2")->button(0)->click();  // "Günlük"
        find<QCheckBox>(list, "CheckBox3")->setChecked(true);        // "Açık İrsaliye"
        auto* day = find<QLineEdit>(list, "MaskEdit1");
        day->setText("13.12.2026");
        QTest::keyClick(day, Qt::Key_Return);
    };
    const std::int64_t openWater = mainCount("SELECT COUNT(*) FROM TAHAK WHERE TARIH='2026-12-13' AND TUR='1'"
                                             " AND (IRSNO IS NULL OR IRSNO=0)");
    const std::int64_t openProperty = mainCount("SELECT COUNT(*) FROM TAHAK WHERE TARIH='2026-12-13' AND TUR='2'"
                                                " AND (IRSNO IS NULL OR IRSNO=0)");
    ASSERT_GT(openWater, 0);
    ASSERT_GT(openProperty, 0);
    EXPECT_GT(mainCount("SELECT COUNT(*) FROM TAHAK WHERE TARIH='2026-12-13' AND THKTUR='6'"), 0);

    const Walk first = walk(openDay);
    ASSERT_TRUE(first.transferShown);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kTransferDone))) << messages.shown().join('\n').toStdString();
    const auto [dispatchTotal, kayno] = lastDispatch();
    EXPECT_EQ(dispatchTotal, *parseMoney(first.summaryTotal));
    // The water rows' principal debited and credited (their VAT is booked
    // when collected), nothing of the property tax.
    const std::int64_t waterCents = mainCount(
        "SELECT CAST(SUM(TH.TUTAR)*100 AS BIGINT) FROM TAHAK T JOIN THKTHS TH ON TH.TEKSICNO=T.TEKSICNO AND"
        " TH.THKFISNO=T.THKFISNO AND TH.TUR=T.TUR WHERE T.TARIH='2026-12-13' AND T.TUR='1'");
    EXPECT_EQ(voucherLines(kayno, "CAST(SUM(L.BORC)*100 AS BIGINT)", " AND L.HKOD STARTING WITH '120.01.'"),
              waterCents);
    EXPECT_EQ(voucherLines(kayno, "CAST(SUM(L.ALACAK)*100 AS BIGINT)", " AND L.HKOD STARTING WITH '600.01.'"),
              waterCents);
    EXPECT_EQ(voucherLines(kayno, "COUNT(*)", " AND NOT (L.HKOD STARTING WITH '120.01.' OR L.HKOD STARTING WITH"
                                              " '600.01.')"),
              0);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM TAHAK WHERE TARIH='2026-12-13' AND (IRSNO IS NULL OR IRSNO=0)"), 0);

    messages.clear();
    const Walk second = walk(openDay);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kNoAccrualToBook)))
        << messages.shown().join('\n').toStdString();
    EXPECT_EQ(lastDispatch().second, kayno);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE") + accounting.count("SELECT COUNT(*) FROM HYEVMIYE"), 1);
    // The empty summary still opens the screen; a refused transfer leaves its button enabled.
    EXPECT_TRUE(second.transferShown);
    EXPECT_EQ(second.lines, 0);
    EXPECT_FALSE(second.buttonSpent);
}

}  // namespace
}  // namespace mrx::accounting
