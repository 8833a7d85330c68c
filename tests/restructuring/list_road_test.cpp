// The road of a restructuring from its list, offscreen on a taxpayer's
// debts: a new one through the payment table to the save, viewed again,
// deleted with the old debts back exactly; then one partly paid, which
// F10 refuses and "Yapılandırma İptali" cancels.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "restructuring/restructuring_fixture.h"
#include "restructuring/screens/frm_yaplst.h"
#include "restructuring/screens/restructuring_screens.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"
#include "screen_steps.h"

namespace mrx::restructuring {
namespace {

using mrx::test::find;
using test::activate;
using test::onScreen;

class ListRoad : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        mrx::test::addTaxpayerDebts(db.db());
        before = mrx::test::snapshot(db.db());
        registerRestructuringScreens(screens);
        // The registry search hands back record 10.
        screens.add(QStringLiteral("TFRMSICARA"), [](QWidget*, const ui::ScreenContext& c) {
            if (c.answer) c.answer->insert(QStringLiteral("TEKSICNO"), 10);
            return 1;
        });
    }

    // Opens the list and runs `body` on it; the list leaves by "ESC-Çıkış".
    void onList(const std::function<void(TFRMYAPLST&)>& body) {
        QWidget owner;
        onScreen(&owner, "FRMYAPLST", [&](QWidget& w) {
            body(static_cast<TFRMYAPLST&>(w));
            if (w.isVisible()) find<QPushButton>(w, "BitBtn6")->click();
        });
        (void)screens.open(QStringLiteral("TFRMYAPLST"), &owner, {session});
    }

    // F2 on the list: a new restructuring of the general debts in `choice`
    // of "TAKSİT BİLGİLERİ", saved with F5; `tableRows` the payment table's
    // rows seen on the way (F8), -1 for "Peşin Ödeme".
    void newRestructuring(TFRMYAPLST& list, int choice, int* tableRows) {
        find<QComboBox>(list, "ComboBox2")->setCurrentIndex(6);
        onScreen(&list, "FRMYAPDET", [&](QWidget& det) {
            find<QComboBox>(det, "ComboBox1")->setCurrentIndex(choice);
            if (choice > 0) {
                onScreen(&det, "FRMYAPTBL", [&](QWidget& table) {
                    *tableRows = find<QTableWidget>(table, "DBGrid1")->rowCount();
                    QTest::keyClick(&table, Qt::Key_Escape);
                });
                QTest::keyClick(&det, Qt::Key_F8);
                activate(det);
            }
            QTest::keyClick(&det, Qt::Key_F5);
        });
        QTest::keyClick(&list, Qt::Key_F2);
        activate(list);
    }

    int workRows() {
        data::Statement st(session.IBTransaction1(),
                           "SELECT (SELECT COUNT(*) FROM GECTHK)+(SELECT COUNT(*) FROM GECTHS)"
                           "+(SELECT COUNT(*) FROM GECSAHIP) FROM RDB$DATABASE");
        st.one();
        return st.integer(0);
    }

    ui::ScreenRegistry screens;
    mrx::test::Snapshot before;
};

TEST_F(ListRoad, NewThroughPaymentTableToSaveThenDelete) {
    int tableRows = 0;
    int yfisno = 0;
    QStringList viewed;
    onList([&](TFRMYAPLST& list) {
        EXPECT_EQ(find<QLabel>(list, "LSAY")->text(), "0");
        newRestructuring(list, 1, &tableRows);  // "6 Eşit Taksit"
        ASSERT_EQ(list.list().rows.size(), 1u) << messages.shown().join('|').toStdString();
        const ListRow& r = list.list().rows.front();
        yfisno = r.YFISNO;
        EXPECT_EQ(r.TUR, "6");
        EXPECT_EQ(r.MUKNO, 10);
        EXPECT_EQ(r.TSAY, 6);
        EXPECT_EQ(r.BILGI, "Ali Veli");
        EXPECT_EQ(find<QLabel>(list, "LSAY")->text(), "1");
        EXPECT_EQ(find<QLabel>(list, "STTOPLAM")->text(), "533,48");

        // F4 shows it and the list stands on it again.
        onScreen(&list, "FRMYAPDET", [&](QWidget& det) {
            viewed << find<QLineEdit>(det, "EFISNO")->text()
                   << QString::number(find<QTableWidget>(det, "QRTHK")->rowCount());
            QTest::keyClick(&det, Qt::Key_F6);
        });
        QTest::keyClick(&list, Qt::Key_F4);
        activate(list);
        ASSERT_NE(list.currentRow(), nullptr);
        EXPECT_EQ(list.currentRow()->YFISNO, yfisno);

        // F10: "No" keeps it, "Yes" deletes it.
        QTest::keyClick(&list, Qt::Key_F10);
        EXPECT_EQ(list.list().LSAY, 1);
        messages.queueAnswer(true);
        QTest::keyClick(&list, Qt::Key_F10);
        EXPECT_EQ(list.list().LSAY, 0);
        EXPECT_EQ(find<QLabel>(list, "STTOPLAM")->text(), "0,00");
    });
    EXPECT_EQ(tableRows, 6);
    EXPECT_EQ(viewed, (QStringList{QString::number(yfisno), "4"}));
    EXPECT_EQ(messages.asked().size(), 2);
    // The save said what it saved; nothing else was said.
    ASSERT_EQ(messages.shown().size(), 1) << messages.shown().join('|').toStdString();
    EXPECT_TRUE(messages.shown().front().startsWith(
        QStringLiteral("Yapılandırma kaydedildi. Yapılandırma No: %1, Tahakkuk Fiş No: ").arg(yfisno)))
        << messages.shown().front().toStdString();
    // Every debt is back with its number and amounts, every header as before.
    const mrx::test::Snapshot after = mrx::test::snapshot(db.db());
    EXPECT_EQ(after.lines, before.lines);
    EXPECT_EQ(after.headers, before.headers);
    EXPECT_EQ(mrx::test::scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
    // The save and the deletion each left their audit entry.
    EXPECT_EQ(mrx::test::scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='6111' AND TUR='Y'"), 1);
    EXPECT_EQ(mrx::test::scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='6111' AND TUR='S'"), 1);
    EXPECT_EQ(workRows(), 0);
}

TEST_F(ListRoad, APartlyPaidOneIsCancelledNotDeleted) {
    int tableRows = 0;
    onList([&](TFRMYAPLST& list) {
        newRestructuring(list, 1, &tableRows);
        ASSERT_EQ(list.list().rows.size(), 1u) << messages.shown().join('|').toStdString();
        const int yfisno = list.list().rows.front().YFISNO;
        // The first instalment is paid at a desk.
        mrx::test::run(db.db(), "UPDATE THKTHS SET THSFISNO=4711 WHERE YTAKNO=1 AND YFISNO=" + std::to_string(yfisno));
        messages.queueAnswer(true);
        QTest::keyClick(&list, Qt::Key_F10);
        EXPECT_EQ(messages.last(), QString::fromUtf8(kPaidCannotDelete));
        EXPECT_EQ(list.list().LSAY, 1);

        messages.clear();
        messages.queueAnswer(true);
        find<QPushButton>(list, "BitBtn3")->click();  // "Yapılandırma İptali"
        ASSERT_EQ(messages.shown().size(), 2) << messages.shown().join('|').toStdString();
        EXPECT_EQ(messages.shown()[0], cancellationNotice(Money::fromKurus(8891)));
        EXPECT_EQ(messages.shown()[1], QString::fromUtf8(kCancelDone));
        // The accrual stays with the paid instalment only.
        ASSERT_EQ(list.list().rows.size(), 1u);
        EXPECT_EQ(list.list().rows.front().TSAY, 1);
        EXPECT_EQ(formatMoney(list.list().rows.front().TUTAR), "88,91");

        // Nothing left unpaid: a second cancellation is refused.
        messages.clear();
        find<QPushButton>(list, "BitBtn3")->click();
        EXPECT_EQ(messages.last(), QString::fromUtf8(kAllPaid));
    });
    EXPECT_EQ(tableRows, 6);
    // The debts are back beside the paid instalment.
    const mrx::test::Snapshot after = mrx::test::snapshot(db.db());
    for (const auto& [key, line] : before.lines) {
        ASSERT_TRUE(after.lines.count(key)) << key.second;
        EXPECT_EQ(after.lines.at(key), line) << key.second;
    }
    EXPECT_EQ(workRows(), 0);
}

}  // namespace
}  // namespace mrx::restructuring
