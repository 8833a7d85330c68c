// The three small dialogs of the collection screen, driven offscreen.

#include "dialog_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "session/accounts.h"
#include "desk/screens/frm_fazla.h"
#include "desk/screens/frm_gbhes.h"
#include "desk/screens/frm_thsgir.h"
#include "support/qt_print.h"

namespace mrx::desk {
namespace {

using mrx::test::find;
using mrx::test::whileShown;
using test::lira;

// Gives the object name of the widget that holds the keyboard focus, or an empty string when no
// widget has it, so tests can check where a key press left the cursor.
QString focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// -------------------------------------------------------- amount to collect

class AmountDialogTest : public test::DialogTest {
protected:
    QLineEdit* box() { return find<QLineEdit>(dialog, "Edit1"); }
    QString label() { return find<QLabel>(dialog, "Label2")->text(); }
    // Shows the dialog on `values`, runs `body` inside and leaves with F6
    // when the body did not close it; returns the tag.
    int run(const std::function<void()>& body) {
        // The tag stays -1 unless showFor returns, so an assertion can tell a dialog that never
        // came back from a cancel (0) or a confirm (1).
        int tag = -1;
        whileShown(dialog, body, [&] { QTest::keyClick(&dialog, Qt::Key_F6); },
                   [&] { tag = dialog.showFor(values); });
        return tag;
    }

    TFRMTHSGIR dialog;
    // The handover the dialog opens on; THSTUTAR is read when the dialog is shown and compared
    // after it closes, so each test sets it first.
    CollectionHandover values;
};

TEST_F(AmountDialogTest, TypedAmountsConfirmedWithF5) {
    struct Case {
        const char* why;
        Money current;
        const char* keys;
        const char* box;
        const char* label;
        Money collected;
    };
    // Amounts are kuruş: lira(15050) is 150,50. In the second case neither 'a' nor the comma
    // reaches the box, leaving "7", read as 7,00. In the third case the opening text 150,5 is
    // selected, so "1234" replaces it and gives 1.234,00.
    const Case cases[] = {
        {"decimal comma after the first digit", Money{}, "150,5", "150,5", "150,50", lira(15050)},
        {"a first key that is no digit is refused", Money{}, "a,7", "7", "7,00", lira(700)},
        {"the shown amount is selected and typed over", lira(15050), "1234", "1234", "1.234,00", lira(123400)},
        {"0 clears the amount", lira(15050), "0", "0", "0,00", Money{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        values.THSTUTAR = c.current;
        QString shownBox, shownLabel;
        const int tag = run([&] {
            QTest::keyClicks(box(), QString::fromUtf8(c.keys));
            shownBox = box()->text();
            shownLabel = label();
            QTest::keyClick(&dialog, Qt::Key_F5);
        });
        EXPECT_EQ(shownBox, QString::fromUtf8(c.box));
        EXPECT_EQ(shownLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(tag, 1);
        EXPECT_EQ(values.THSTUTAR, c.collected);
    }
    // Checked once after the loop, so a message raised in any of the four cases fails the test.
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(AmountDialogTest, OpensOnTheCurrentAmount) {
    values.THSTUTAR = lira(123450);
    QString shownBox, shownLabel, focus;
    run([&] {
        shownBox = box()->text();
        shownLabel = label();
        focus = focused();
    });
    // 123450 kuruş opens in the box without grouping or a trailing zero ("1234,5"), while the
    // label shows the grouped two-decimal form.
    EXPECT_EQ(shownBox, "1234,5");
    EXPECT_EQ(shownLabel, "1.234,50");
    EXPECT_EQ(focus, "Edit1");
}

TEST_F(AmountDialogTest, TextThatIsNoNumberIsRefused) {
    values.THSTUTAR = lira(15050);
    bool openAfterF5 = false;
    QString shownLabel;
    const int tag = run([&] {
        // The opening amount is selected, so the box ends up holding just "12a"; the label goes
        // blank, F5 shows the unreadable message and leaves the dialog open, and run's F6 then
        // closes it with tag 0.
        QTest::keyClicks(box(), "12a");
        shownLabel = label();
        QTest::keyClick(&dialog, Qt::Key_F5);
        openAfterF5 = dialog.isVisible();
    });
    EXPECT_EQ(shownLabel, "");
    EXPECT_TRUE(openAfterF5);
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kAmountUnreadable)});
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(values.THSTUTAR, lira(15050));  // the cancel changed nothing
}

TEST_F(AmountDialogTest, EnterConfirmsOnlyAnAmount) {
    values.THSTUTAR = lira(15050);
    bool openAfterBlankEnter = false, openAfterEsc = false;
    QString focusAfterBlankEnter;
    const int tag = run([&] {
        // The backspace removes the selected opening amount, so this Enter arrives on an empty
        // box.
        QTest::keyClick(box(), Qt::Key_Backspace);
        QTest::keyClick(box(), Qt::Key_Return);
        openAfterBlankEnter = dialog.isVisible();
        focusAfterBlankEnter = focused();
        QTest::keyClick(&dialog, Qt::Key_Escape);  // not a way out
        openAfterEsc = dialog.isVisible();
        QTest::keyClicks(box(), "25");
        QTest::keyClick(box(), Qt::Key_Return);
    });
    EXPECT_TRUE(openAfterBlankEnter);
    EXPECT_EQ(focusAfterBlankEnter, "Edit1");
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(values.THSTUTAR, lira(2500));
}

// ---------------------------------------------------------------- surcharge

class SurchargeDialogTest : public test::DialogTest {
protected:
    void SetUp() override {
        test::DialogTest::SetUp();
        // The rules are read through the session's transaction, so the fixture's FAIZ row (2,5
        // from 2020) is what the rate-table account uses.
        rules = session::loadSurchargeRules(session.IBTransaction1(), {"A", 20, {}});
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(dialog, name); }
    // Replaces a box's text by typing, then leaves it with Tab.
    void retype(const char* name, const QString& keys) {
        QLineEdit* box = edit(name);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        box->setCursorPosition(0);
        QTest::keyClicks(box, keys);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    int run(const std::function<void()>& body) {
        int tag = -1;
        whileShown(dialog, body, [&] { QTest::keyClick(&dialog, Qt::Key_F6); },
                   [&] { tag = dialog.showFor(line, values, rules); });
        return tag;
    }

    // Water, fixed 0,75 % a month: 100,00 due 10.01.2024 is 2 months late.
    SurchargeLine line{"1", "10", lira(10000), "10.01.2024", Money{}};
    CollectionHandover values;
    SurchargeRules rules;
    TFRMGBHES dialog{session};
};

TEST_F(SurchargeDialogTest, OpensComputingOnlyAMissingSurcharge) {
    struct Case {
        const char* why;
        SurchargeLine line;
        const char* shown;
    };
    // At 15.03.2024, 10.01.2024 is 2 months late. Fixed 0,75 % a month: 100,00 × 1,5 % = 1,50, and
    // 200.000,00 gives 3.000,00. Rate table: 2 × 2,5 % = 5,00, less 20 % = 4,00. The KIRA account
    // has GEC 'H' in the fixture; 01.04.2024 is after the clock.
    const Case cases[] = {
        {"fixed rate, 2 months", {"1", "10", lira(10000), "10.01.2024", Money{}}, "1,50"},
        {"shown grouped", {"1", "10", lira(20000000), "10.01.2024", Money{}}, "3.000,00"},
        {"rate table, 2 months at 2,5 less the discount 20", {"2", "20", lira(10000), "10.01.2024", Money{}}, "4,00"},
        {"a surcharge already set is kept", {"1", "10", lira(10000), "10.01.2024", lira(725)}, "7,25"},
        {"not yet due", {"1", "10", lira(10000), "01.04.2024", Money{}}, "0"},
        {"account without surcharge", {"3", "30", lira(10000), "10.01.2024", Money{}}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // prepare fills the boxes without showing the dialog, so the same dialog object is reused
        // across every case.
        dialog.prepare(c.line, rules);
        EXPECT_EQ(edit("MaskEdit1")->text(), c.line.VTAR);
        EXPECT_EQ(edit("Edit1")->text(), plainAmount(c.line.TUTAR));
        EXPECT_EQ(edit("Edit2")->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(SurchargeDialogTest, TypedDueDateAndAmountRecompute) {
    line.GEC = lira(725);
    QString afterDate, afterAmount;
    const int tag = run([&] {
        // 10.12.2023 to 15.03.2024 is 3 months: 3 × 0,75 % of 100,00 = 2,25; with the amount
        // retyped as 200 it becomes 4,5, confirmed as 450 kuruş.
        retype("MaskEdit1", "10122023");  // 3 months late
        afterDate = edit("Edit2")->text();
        retype("Edit1", "200");
        afterAmount = edit("Edit2")->text();
        QTest::keyClick(&dialog, Qt::Key_F5);
    });
    EXPECT_EQ(afterDate, "2,25");
    EXPECT_EQ(afterAmount, "4,5");
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(line.GEC, lira(450));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(SurchargeDialogTest, ConfirmHandsOverTheDiscountOfTheComputation) {
    line = {"2", "20", lira(10000), "10.01.2024", Money{}};
    values.GBINDTUT = lira(99);
    EXPECT_EQ(run([&] { QTest::keyClick(&dialog, Qt::Key_F5); }), 1);
    EXPECT_EQ(line.GEC, lira(400));
    // The discount is 5,00 − 4,00 = 1,00, and it replaces the 0,99 set beforehand.
    EXPECT_EQ(values.GBINDTUT, lira(100));
}

TEST_F(SurchargeDialogTest, UnreadableInputKeepsTheValues) {
    line.GEC = lira(725);
    QString afterDate, focusAfterDate, afterBadAmount, afterEmptyAmount, afterEmptySurcharge;
    run([&] {
        // 31.02.2024 is no date: the surcharge keeps 7,25 and the focus goes back to the date box.
        // The valid date that follows recomputes 1,5, which the refused amount and the empty
        // amount then leave as it is.
        retype("MaskEdit1", "31022024");
        afterDate = edit("Edit2")->text();
        focusAfterDate = focused();
        retype("MaskEdit1", "10012024");
        retype("Edit1", "12a");
        afterBadAmount = edit("Edit2")->text() + "|" + focused();
        retype("Edit1", "");
        afterEmptyAmount = edit("Edit1")->text() + "|" + edit("Edit2")->text();
        retype("Edit2", "");
        afterEmptySurcharge = edit("Edit2")->text();
    });
    // Each refusal once only, although taking the focus back leaves a box.
    EXPECT_EQ(messages.shown(),
              (QStringList{QString::fromUtf8(kDueDateUnreadable), QString::fromUtf8(kAmountUnreadable)}));
    EXPECT_EQ(afterDate, "7,25");
    EXPECT_EQ(focusAfterDate, "MaskEdit1");
    EXPECT_EQ(afterBadAmount, "1,5|Edit1");
    EXPECT_EQ(afterEmptyAmount, "0|1,5");  // nothing computed on an empty amount
    EXPECT_EQ(afterEmptySurcharge, "0");
}

TEST_F(SurchargeDialogTest, CashierOverwritesTheSurcharge) {
    const int tag = run([&] {
        // Only digits and the comma are taken, so "12a,5-" is read as 12,50, stored as 1250 kuruş.
        retype("Edit2", "12a,5-");
        QTest::keyClick(&dialog, Qt::Key_F5);
    });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(line.GEC, lira(1250));
}

TEST_F(SurchargeDialogTest, CancelLeavesTheLineAndTheValues) {
    values.GBINDTUT = lira(99);
    const int tag = run([&] {
        // The due date is changed before the cancel, so the unchanged GEC shows that nothing typed
        // reaches the line without F5.
        retype("MaskEdit1", "10122023");
        QTest::keyClick(&dialog, Qt::Key_Escape);  // not a way out
        ASSERT_TRUE(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_F6);
    });
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(line.GEC, Money{});
    EXPECT_EQ(values.GBINDTUT, lira(99));
}

TEST_F(SurchargeDialogTest, RightFortyTwoGovernsTheSave) {
    // User 1 has right 42 with D 'E', user 2 has it with D 'H', and user 3 has only right 41.
    mrx::test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'42','E','E','E','E')");
    mrx::test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (2,'42','E','E','H','E')");
    mrx::test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (3,'41','E','E','E','E')");
    struct Case {
        const char* why;
        const char* udur;
        int user;
        bool enabled;
    };
    const Case cases[] = {
        {"login off keeps the designed state", "0", 2, true},
        {"D letter E", "1", 1, true},
        {"D letter H", "1", 2, false},
        {"no row 42", "1", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        session.definitions.UDUR = QString::fromLatin1(c.udur);
        // The rights are reloaded for each case's user before the dialog is shown again.
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), c.user);
        bool open = false;
        const int tag = run([&] {
            // On a disabled BitBtn1 the F5 leaves the dialog open, and run's F6 then ends it with
            // tag 0.
            QTest::keyClick(&dialog, Qt::Key_F5);
            open = dialog.isVisible();
        });
        EXPECT_EQ(find<QPushButton>(dialog, "BitBtn1")->isEnabled(), c.enabled);
        EXPECT_EQ(open, !c.enabled);
        EXPECT_EQ(tag, c.enabled ? 1 : 0);
    }
}

// ------------------------------------------------------------------ deposit

class DepositDialogTest : public test::DialogTest {
protected:
    QString text(const char* name) { return find<QLabel>(dialog, name)->text(); }
    QLineEdit* box() { return find<QLineEdit>(dialog, "Edit1"); }
    // Unlike the other two dialogs, this one is left with Escape, which cancels it.
    int run(Money deposit, int mukno, const std::function<void()>& body) {
        int tag = -1;
        whileShown(dialog, body, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); },
                   [&] { tag = dialog.showFor(deposit, mukno); });
        return tag;
    }

    TFRMFAZLA dialog{session};
};

TEST_F(DepositDialogTest, TotalsEarlierDepositsWithTheAmountSent) {
    QStringList opened, typed, cleared;
    const int tag = run(lira(5000), 7, [&] {
        opened = {box()->text(), text("STGON"), text("STONC"), text("STTOP")};
        QTest::keyClicks(box(), "a2,5-");  // digits only: "25"
        typed = {box()->text(), text("STGON"), text("STTOP")};
        QTest::keyClick(box(), Qt::Key_Backspace);
        QTest::keyClick(box(), Qt::Key_Backspace);
        cleared = {box()->text(), text("STTOP")};
        QTest::keyClicks(box(), "80");
        QTest::keyClick(box(), Qt::Key_Return);
    });
    // Earlier deposits of subscriber 7: the open 100 + 50 less the closed 30 give 120,00; the
    // other kind, the other subscriber and the 'X' row are not counted. The 5000 kuruş sent shows
    // as "50", for a total of 170,00.
    EXPECT_EQ(opened, (QStringList{"50", "50,00", "120,00", "170,00"}));
    // "25" replaces the selected "50", giving 120 + 25 = 145,00.
    EXPECT_EQ(typed, (QStringList{"25", "25,00", "145,00"}));
    EXPECT_EQ(cleared, (QStringList{"0", "120,00"}));
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(dialog.total(), lira(12000 + 8000));  // "80" typed after the "0": 080
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(DepositDialogTest, EscCancels) {
    QString previous;
    const int tag = run(Money{}, 8, [&] {
        previous = text("STONC");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Subscriber 8's only deposit row is 500, which the dialog shows as the earlier deposits even
    // when nothing is sent.
    EXPECT_EQ(previous, "500,00");
    EXPECT_EQ(tag, 0);
}

}  // namespace
}  // namespace mrx::desk
