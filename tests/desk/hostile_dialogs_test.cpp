// Hostile text typed or pasted into the surcharge and deposit dialogs: a box
// that holds no amount of 0 or more, or no date, gives the dialog's message
// and hands nothing over; what the dialog hands over is what its box shows.

#include "dialog_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/accounts.h"
#include "desk/frm_fazla.h"
#include "desk/frm_gbhes.h"
#include "support/hostile.h"
#include "support/qt_print.h"

namespace mrx::desk {
namespace {

using app::test::find;
using app::test::whileShown;
using test::lira;

class HostileDialogs : public test::DialogTest {
protected:
    // Pastes `value` into `box` of `dialog` and runs `confirm` on the box; a
    // dialog still open afterwards is left with `cancel`.
    int pasteAndConfirm(ui::ModalScreen& dialog, const char* box, const QString& value,
                        const std::function<void(QLineEdit*)>& confirm, Qt::Key cancel,
                        const std::function<int()>& show) {
        int tag = -1;
        whileShown(
            dialog,
            [&] {
                QLineEdit* edit = find<QLineEdit>(dialog, box);
                edit->setFocus();
                edit->setText(value);
                confirm(edit);
            },
            [&] { QTest::keyClick(&dialog, cancel); }, [&] { tag = show(); });
        return tag;
    }
};

TEST_F(HostileDialogs, SurchargeHandsOverOnlyAnAmountItShows) {
    const SurchargeRules rules = app::loadSurchargeRules(session.IBTransaction1(), {"A", 0, {}});
    TFRMGBHES dialog(session);
    const QStringList refusals{QString::fromUtf8(kAmountUnreadable), QString::fromUtf8(kDueDateUnreadable)};
    for (const char* box : {"MaskEdit1", "Edit1", "Edit2"}) {
        mrx::test::typeEach(messages, box, [&](const QString& v) {
            SCOPED_TRACE(std::string(box) + " <- " + v.left(40).toStdString());
            // Water, fixed 0,75 % a month: 100,00 due 10.01.2024, surcharge set at 7,25.
            SurchargeLine line{"1", "10", lira(10000), "10.01.2024", lira(725)};
            CollectionHandover values;
            const auto leaveAndF5 = [&](QLineEdit* edit) {
                QTest::keyClick(edit, Qt::Key_Tab);
                QTest::keyClick(&dialog, Qt::Key_F5);
            };
            const int tag = pasteAndConfirm(dialog, box, v, leaveAndF5, Qt::Key_F6,
                                            [&] { return dialog.showFor(line, values, rules); });
            for (const QString& shown : messages.shown()) EXPECT_TRUE(refusals.contains(shown)) << shown.toStdString();
            const QString surchargeBox = find<QLineEdit>(dialog, "Edit2")->text();
            const std::optional<Money> boxed = parseMoney(surchargeBox);
            if (tag == 1) {
                ASSERT_TRUE(boxed.has_value()) << surchargeBox.toStdString();
                EXPECT_EQ(line.GEC, *boxed);
                EXPECT_FALSE(line.GEC.isNegative());
            } else {
                EXPECT_EQ(tag, 0);
                EXPECT_EQ(line.GEC, lira(725));
                EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kAmountUnreadable)));
                EXPECT_FALSE(boxed.has_value() && !boxed->isNegative()) << surchargeBox.toStdString();
            }
        });
    }
}

TEST_F(HostileDialogs, DepositTotalsOnlyAnAmountOfZeroOrMore) {
    TFRMFAZLA dialog(session);
    mrx::test::typeEach(messages, "Edit1", [&](const QString& v) {
        SCOPED_TRACE(v.left(40).toStdString());
        const auto enter = [](QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); };
        const int tag = pasteAndConfirm(dialog, "Edit1", v, enter, Qt::Key_Escape,
                                        [&] { return dialog.showFor(lira(5000), 7); });
        const QString box = find<QLineEdit>(dialog, "Edit1")->text();
        const std::optional<Money> sent = parseMoney(box);
        if (tag == 1) {
            EXPECT_TRUE(messages.shown().isEmpty());
            ASSERT_TRUE(sent.has_value()) << box.toStdString();
            EXPECT_FALSE(sent->isNegative());
            EXPECT_EQ(dialog.total(), lira(12000) + *sent);  // 120,00 open before
            EXPECT_EQ(find<QLabel>(dialog, "STTOP")->text(), formatMoney(dialog.total()));
        } else {
            EXPECT_EQ(tag, 0);
            EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kAmountUnreadable)});
            EXPECT_FALSE(sent.has_value() && !sent->isNegative()) << box.toStdString();
        }
    });
}

}  // namespace
}  // namespace mrx::desk
