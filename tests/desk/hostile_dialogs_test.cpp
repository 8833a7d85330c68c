// Hostile text typed or pasted into the surcharge and deposit dialogs: a box
// that holds no amount of 0 or more, or no date, gives the dialog's message
// and hands nothing over; what the dialog hands over is what its box shows.

#include "dialog_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <string>

#include "session/accounts.h"
#include "desk/screens/frm_fazla.h"
#include "desk/screens/frm_gbhes.h"
#include "support/hostile.h"
#include "support/qt_print.h"

namespace mrx::desk {
namespace {

using mrx::test::find;
using mrx::test::whileShown;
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

// What one hostile value in one box of the surcharge dialog leads to after
// Tab and F5: the dialog's outcome, the surcharge handed over and the
// messages shown.
struct SurchargeOutcome {
    int tag;
    Money GEC;
    QStringList shown;
};

// Every box of the dialog with the outcome of most hostile values and the
// values that fare otherwise. Water, fixed 0,75 % a month: 100,00 due
// 10.01.2024, two months overdue today, surcharge set at 7,25. Only the
// surcharge is handed over: a refused due date or amount leaves the surcharge
// box as it stood, and F5 hands that over.
struct SurchargeBox {
    const char* name;
    SurchargeOutcome usual;
    std::map<QString, SurchargeOutcome> otherwise;
};

TEST_F(HostileDialogs, SurchargeHandsOverOnlyAnAmountItShows) {
    const SurchargeRules rules = session::loadSurchargeRules(session.IBTransaction1(), {"A", 0, {}});
    TFRMGBHES dialog(session);
    const QString badAmount = QStringLiteral("DİKKAT! Tutar Hatalı..");
    const QString badDate = QStringLiteral("DİKKAT! Vade Tarihi Hatalı..");
    const QString largestInteger = QStringLiteral("2147483648");
    const QString largestAmount = QStringLiteral("99999999999999");
    // Leaving the due date box for the amount box computes 1,5 % of 100,00.
    const SurchargeOutcome twoMonths{1, lira(150), {}};
    const SurchargeBox boxes[] = {
        {"MaskEdit1", {1, lira(725), {badDate}}, {}},  // no hostile value is a date
        {"Edit1",
         {1, lira(150), {badAmount}},
         {{QString(), twoMonths},  // an emptied box shows 0 and computes nothing
          {largestInteger, {1, lira(3221225472), {}}},       // 2 147 483 648,00 x 1,5 %
          {largestAmount, {1, lira(149999999999999), {}}}}},  // 1 499 999 999 999,985 rounded
        {"Edit2",
         {0, lira(725), {badAmount, badAmount}},  // on leaving the box and on F5
         {{QString(), {1, Money(), {}}},
          {largestInteger, {1, lira(214748364800), {}}},
          {largestAmount, {1, lira(9999999999999900), {}}}}},
    };
    for (const SurchargeBox& box : boxes) {
        mrx::test::typeEach(messages, box.name, [&](const QString& v) {
            SCOPED_TRACE(std::string(box.name) + " <- " + v.left(40).toStdString());
            SurchargeLine line{"1", "10", lira(10000), "10.01.2024", lira(725)};
            CollectionHandover values;
            const auto leaveAndF5 = [&](QLineEdit* edit) {
                QTest::keyClick(edit, Qt::Key_Tab);
                QTest::keyClick(&dialog, Qt::Key_F5);
            };
            const int tag = pasteAndConfirm(dialog, box.name, v, leaveAndF5, Qt::Key_F6,
                                            [&] { return dialog.showFor(line, values, rules); });
            const auto other = box.otherwise.find(v);
            const SurchargeOutcome& expected = other == box.otherwise.end() ? box.usual : other->second;
            EXPECT_EQ(tag, expected.tag);
            EXPECT_EQ(line.GEC, expected.GEC);
            EXPECT_EQ(messages.shown(), expected.shown);
        });
    }
}

TEST_F(HostileDialogs, DepositTotalsOnlyAnAmountOfZeroOrMore) {
    // The hostile values the box reads as an amount of 0 or more (an emptied
    // box shows 0); every other one is refused.
    const std::map<QString, Money> taken{
        {QString(), Money()},
        {QStringLiteral("2147483648"), lira(214748364800)},
        {QStringLiteral("99999999999999"), lira(9999999999999900)},
    };
    TFRMFAZLA dialog(session);
    mrx::test::typeEach(messages, "Edit1", [&](const QString& v) {
        SCOPED_TRACE(v.left(40).toStdString());
        const auto enter = [](QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); };
        const int tag = pasteAndConfirm(dialog, "Edit1", v, enter, Qt::Key_Escape,
                                        [&] { return dialog.showFor(lira(5000), 7); });
        const auto amount = taken.find(v);
        if (amount != taken.end()) {
            EXPECT_EQ(tag, 1);
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_EQ(dialog.total(), lira(12000) + amount->second);  // 120,00 open before
        } else {
            EXPECT_EQ(tag, 0);
            EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kAmountUnreadable)});
        }
    });
}

}  // namespace
}  // namespace mrx::desk
