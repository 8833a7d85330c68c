// The roads of the dispatch register and the refund list on the demo with
// its two dispatches to accounting: the collection summary's "İrsaliye
// Listesi" and "İrsaliye Sil" (the final voucher refused, the preparatory one
// deleted), and the home screen's "Depozito İade Listesi" with "İade Sil" (a
// booked refund refused, a free one deleted and audited) and "F7- Yazdır".

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "accounting/accounting_fixture.h"
#include "accounting/register/dispatch_register.h"
#include "accounting/transfer/collection_transfer.h"
#include "accounting/screens/accounting_screens.h"
#include "accounting/screens/frm_irslist.h"
#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "common/clock.h"
#include "reports/lists/refund_list.h"
#include "reports/reports_screens.h"
#include "reports/home_road.h"
#include "reports/screen_open.h"
#include "reports/screens/frm_iadlist1.h"
#include "reports/screens/frm_thsicm2.h"
#include "reports/screens/frm_thslist2.h"
#include "session/audit_after_commit.h"
#include "sample/demo_dispatches.h"
#include "support/screen_fixture.h"
#include "support/session_fixture.h"
#include "ui/messages.h"

namespace mrx::accounting {
namespace {

using mrx::test::find;

class RegisterRoad : public reports::test::HomeRoad {
protected:
    void SetUp() override {
        HomeRoad::SetUp();
        accounting.pointAt(session.store());
        made = sample::writeDemoDispatches(db.db(), accounting.db(), QDate(2026, 12, 13), 2026);
    }

    // The home screen, logged in as the chief cashier (rights 22 and 60 with
    // S) and started; none when it did not start.
    std::unique_ptr<app::TFRMMENU> startedMenu() {
        return HomeRoad::startedMenu(QStringLiteral("SOZTURK"), [](ui::ScreenRegistry& screens) {
            registerAccountingScreens(screens);
        });
    }

    std::int64_t mainCount(const std::string& sql) { return test::AccountingFolder::countIn(db.db(), sql); }

    // The refund list from the day before yesterday to the last day, every
    // payment type.
    static void listThreeDays(reports::TFRMIADLIST1& list) {
        list.findChild<QButtonGroup*>("RG2")->button(1)->click();  // "Tarih Arası"
        find<QComboBox>(list, "ComboBox1")->setCurrentIndex(0);   // every payment type
        find<QLineEdit>(list, "MaskEdit1")->setText("11.12.2026");
        auto* last = find<QLineEdit>(list, "MaskEdit2");
        last->setText("13.12.2026");
        QTest::keyClick(last, Qt::Key_Return);
    }

    // Picks the grid row whose column `column` is `key` and runs the
    // pop-up's action `name`, answering its questions with `answers`.
    void popUp(QWidget& screen, int column, const QString& key, const char* name, std::initializer_list<bool> answers) {
        auto* grid = find<QTableWidget>(screen, "DBGrid1");
        int at = -1;
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->item(r, column) && grid->item(r, column)->text() == key) at = r;
        }
        ASSERT_GE(at, 0) << key.toStdString();
        grid->setCurrentCell(at, 0);
        for (bool yes : answers) messages.queueAnswer(yes);
        auto* action = screen.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    test::AccountingFolder accounting{2026};
    sample::DemoDispatches made;
};

TEST_F(RegisterRoad, SummaryIrsaliyeListesiAndIrsaliyeSil) {
    ASSERT_GT(made.finalIRSNO, 0);
    ASSERT_GT(made.preparatoryIRSNO, 0);
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    app::TFRMMENU& menu = *home;
    const QString finalNo = QString::number(made.finalIRSNO), preparatoryNo = QString::number(made.preparatoryIRSNO);
    QStringList listedBefore, listedAfter;
    QString caption;
    mrx::test::whenShown<reports::TFRMTHSLIST2>(&menu, [&](reports::TFRMTHSLIST2& list) {
        mrx::test::whenShown<reports::TFRMTHSICM2>(&list, [&](reports::TFRMTHSICM2& summary) {
            mrx::test::whenShown<TFRMIRSLIST>(&summary, [&](TFRMIRSLIST& reg) {
                caption = reg.windowTitle();
                for (const RegisterRow& r : reg.listed()) listedBefore << QString::number(r.IRSNO);
                // The final voucher is in the journal: refused, nothing changes.
                popUp(reg, 0, finalNo, "IrsaliyeSil1", {true});
                // The preparatory one goes, with its voucher.
                popUp(reg, 0, preparatoryNo, "IrsaliyeSil1", {true});
                for (const RegisterRow& r : reg.listed()) listedAfter << QString::number(r.IRSNO);
                QTest::mouseClick(find<QPushButton>(reg, "BitBtn1"), Qt::LeftButton);  // "ESC-Çıkış"
            });
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn4"), Qt::LeftButton);  // "İrsaliye Listesi"
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-İcmal"
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    QTest::mouseClick(find<QToolButton>(menu, "SpeedButton4"), Qt::LeftButton);

    EXPECT_EQ(caption, QStringLiteral("TAHSİLAT İRSALİYE LİSTESİ"));
    EXPECT_TRUE(listedBefore.contains(finalNo) && listedBefore.contains(preparatoryNo)) << listedBefore.join(' ').toStdString();
    EXPECT_TRUE(listedAfter.contains(finalNo));
    EXPECT_FALSE(listedAfter.contains(preparatoryNo));
    EXPECT_EQ(messages.asked().count(QString::fromUtf8(kConfirmDispatchDeletion)), 2);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kJournalledDispatch))) << messages.shown().join('\n').toStdString();
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kDispatchDeleted)));
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRSNO=" + finalNo.toStdString()), 1);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRSNO=" + preparatoryNo.toStdString()), 0);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM TAHSIL WHERE IRSNO=" + preparatoryNo.toStdString()), 0);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM HYEVMIYE"), 0);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE"), 1);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='İRSALİYE' AND TUR='S' AND KAYNO1=" +
                        preparatoryNo.toStdString()),
              1);
    session.run.KAPAT = true;
}

// The accounting database set up but not reachable: said on opening, the
// register lists the working year's dispatches with journal numbers 0, and
// no dispatch can be deleted.
TEST_F(RegisterRoad, TheAccountingDatabaseUnreachable) {
    session.store().setValue("VORNIK/YOL", dir.filePath("nowhere"));
    session.store().sync();
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    // The working year's dispatches, whatever the calendar year of the start.
    session.run.CARIYIL = 2027;
    TFRMIRSLIST reg(session, home.get());
    reg.activate(QStringLiteral("2"));
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kCannotOpenAccounting)});
    ASSERT_FALSE(reg.listed().empty());
    for (const RegisterRow& r : reg.listed()) EXPECT_EQ(r.YEVNO, 0) << r.IRSNO;
    const std::int64_t dispatches = mainCount("SELECT COUNT(*) FROM IRSALIYE");
    popUp(reg, 0, QString::number(made.preparatoryIRSNO), "IrsaliyeSil1", {true});
    EXPECT_EQ(messages.last(), QString::fromUtf8(kNoAccountingForDeletion));
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE"), dispatches);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM HYEVMIYE"), 1);
    // Not set up at all: nothing said.
    messages.clear();
    session.store().remove("VORNIK");
    reg.activate(QStringLiteral("1"));
    EXPECT_EQ(reg.windowTitle(), QStringLiteral("TAHAKKUK İRSALİYE LİSTESİ"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    reg.BitBtn1Click();
    session.run.KAPAT = true;
}

TEST_F(RegisterRoad, DepozitoIadeListesiIadeSilAndPrint) {
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    app::TFRMMENU& menu = *home;
    // The refund booked with the final dispatch, and the day's free one.
    data::Transaction tr(db.db());
    data::Statement st(tr, "SELECT O.ODENO,(SELECT COUNT(*) FROM IADEIRS I WHERE I.ODENO=O.ODENO) BOOKED"
                           " FROM ODEME O WHERE O.TUR='1' AND O.TARIH>='2026-12-11' ORDER BY O.ODENO");
    int booked = 0, free = 0, refunds = 0;
    while (st.next()) {
        ++refunds;
        (st.integer("BOOKED") > 0 ? booked : free) = st.integer("ODENO");
    }
    tr.commit();
    ASSERT_EQ(refunds, 3);  // the two days before and the last day
    ASSERT_GT(booked, 0);
    ASSERT_GT(free, 0);

    QTemporaryDir files;
    QStringList printed;
    int listedBefore = -1, listedAfter = -1;
    QString total;
    Money rowsSum;
    mrx::test::whenShown<reports::TFRMIADLIST1>(&menu, [&](reports::TFRMIADLIST1& list) {
        listThreeDays(list);
        listedBefore = find<QTableWidget>(list, "DBGrid1")->rowCount();
        // Booked with a dispatch: refused. Answered "No": nothing asked further.
        popUp(list, 3, QString::number(booked), "IadeSil1", {true});
        popUp(list, 3, QString::number(free), "IadeSil1", {false});
        popUp(list, 3, QString::number(free), "IadeSil1", {true});
        listedAfter = find<QTableWidget>(list, "DBGrid1")->rowCount();
        total = find<QLabel>(list, "STTOPTHS")->text();
        for (const reports::lists::RefundRow& r : list.listed().rows) rowsSum += r.TUTAR;
        printed = reports::test::savedFromPreviews(files.path(), [&] {
            QTest::mouseClick(find<QPushButton>(list, "BitBtn2"), Qt::LeftButton);  // "F7- Yazdır"
        });
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);  // "ESC-Çıkış"
    });
    QMenu* lists = menu.findChild<QMenu*>("PopupMenu3");
    ASSERT_NE(lists, nullptr);
    for (QAction* a : lists->actions()) {
        if (a->text() == QStringLiteral("Depozito İade Listesi")) a->trigger();
    }

    EXPECT_EQ(listedBefore, 3);
    EXPECT_EQ(listedAfter, 2);
    EXPECT_EQ(*parseMoney(total), rowsSum);
    EXPECT_EQ(messages.asked().count(QString::fromUtf8(reports::lists::kConfirmRefundDeletion)), 3);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(reports::lists::kBookedRefund)))
        << messages.shown().join('\n').toStdString();
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM ODEME WHERE ODENO=" + std::to_string(booked)), 1);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM ODEME WHERE ODENO=" + std::to_string(free)), 0);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='İADE' AND TUR='S' AND KAYNO2=" + std::to_string(free)),
              1);
    ASSERT_EQ(printed.size(), 2);  // the preview's PDF and spreadsheet
    EXPECT_TRUE(reports::test::sheetHoldsNumber(printed.back(), rowsSum));
    const QString pdf = reports::test::pdfText(printed.front());
    EXPECT_TRUE(pdf.contains(QStringLiteral("İADE LİSTESİ")) || pdf.contains(QStringLiteral("İADELİSTESİ")))
        << pdf.toStdString();
    session.run.KAPAT = true;
}

// A deletion stands when its audit row fails, and each screen says so after
// its own text: the dispatch register and the refund list.
TEST_F(RegisterRoad, AFailedAuditRowIsSaidAfterEachDeletion) {
    const std::unique_ptr<app::TFRMMENU> home = startedMenu();
    ASSERT_NE(home, nullptr);
    const std::int64_t lastDays = mainCount("SELECT MAX(ODENO) FROM ODEME WHERE TARIH='2026-12-13'");
    mrx::test::breakAuditLog(db.db());
    const QString trouble = QString::fromUtf8(session::kAuditNotWritten);
    TFRMIRSLIST reg(session, home.get());
    reg.activate(QStringLiteral("2"));
    popUp(reg, 0, QString::number(made.preparatoryIRSNO), "IrsaliyeSil1", {true});
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kDispatchDeleted) + '\n' + trouble});
    messages.clear();
    reports::TFRMIADLIST1 list(session, home.get());
    list.activate();
    listThreeDays(list);
    popUp(list, 3, QString::number(lastDays), "IadeSil1", {true});
    EXPECT_EQ(messages.shown(), QStringList{trouble});
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRSNO=" + std::to_string(made.preparatoryIRSNO)), 0);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM ODEME WHERE ODENO=" + std::to_string(lastDays)), 0);
    list.BitBtn1Click();
    reg.BitBtn1Click();
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::accounting
