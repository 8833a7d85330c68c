// Cancelling and deleting from the entry screens, offscreen: the pop-up's
// "Makbuz İptal" and "SIL", F10, the question answered, the lists read again.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "common/clock.h"
#include "desk/screens/frm_thslst.h"
#include "desk/screens/frm_thslst1.h"
#include "desk/undo_fixture.h"
#include "support/screen_fixture.h"
#include "support/screen_hooks.h"
#include "ui/messages.h"

namespace mrx::desk {
namespace {

using mrx::test::find;

// Registry is the record screen TFRMTHSLST1, read by record; DayList is TFRMTHSLST, read by day.
enum class Screen { Registry, DayList };
// How the undo is asked for: the pop-up item "Makbuz İptal", the pop-up item "SIL", or the F10
// key.
enum class Road { CancelItem, DeleteItem, F10 };

struct RoadCase {
    const char* name;
    Screen screen;
    Road road;
    int THSFISNO;
    // The answer queued for the question; it goes unused when the screen refuses before asking.
    bool yes;
    const char* before;      // a statement run first, or nullptr
    QStringList asked;       // the questions put
    QStringList shown;       // the messages shown
    // Compared with the voucher's distinct THSTUR rows as text, e.g. "İ" expects the single row
    // "İ|".
    QString kindAfter;       // the voucher's kind afterwards; empty: gone
};

// Lets gtest print a case by its name.
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

// Parameterised test over RoadCase: opens one of the two entry screens, highlights the case's
// voucher in its grid, takes the road, then checks questions, messages, the voucher's kind,
// whether the books changed and whether the list still shows it.
class Roads : public test::UndoTest, public testing::WithParamInterface<RoadCase> {
protected:
    // Highlights the voucher in the screen's collection list; false when it is not listed.
    static bool highlight(QTableWidget* grid, const std::vector<int>& listed, int thsfisno) {
        // The position in the listed vector is used as the grid row, so the listed order must
        // match the grid's row order.
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] != thsfisno) continue;
            grid->setCurrentCell(static_cast<int>(i), 0);
            return true;
        }
        return false;
    }
    // Triggers the first action whose text matches exactly; when none matches, records a non-fatal
    // failure and goes on.
    static void popupItem(QWidget& screen, const QString& text) {
        for (QAction* a : screen.findChildren<QAction*>()) {
            if (a->text() == text) {
                a->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no pop-up item " << text.toStdString();
    }
    static void drive(EntryScreenBase& screen, Road road) {
        // F10 is sent to the focused widget, so the screen is activated first; without a focus
        // widget the key goes to the screen itself.
        if (road == Road::F10) {
            screen.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr ? focus : &screen, Qt::Key_F10);
        } else {
            popupItem(screen, road == Road::CancelItem ? QStringLiteral("Makbuz İptal") : QStringLiteral("SIL"));
        }
    }
    // The kind of each listed voucher, as the screen shows it after the road.
    std::vector<int> listedVouchers(TFRMTHSLST1& s) {
        // Despite the comment above, these return voucher numbers (THSFISNO) in list order, not
        // kinds.
        std::vector<int> v;
        for (const CollectionRow& r : s.collections().rows) v.push_back(r.THSFISNO);
        return v;
    }
    std::vector<int> listedVouchers(TFRMTHSLST& s) {
        std::vector<int> v;
        for (const DayRow& r : s.list().rows) v.push_back(r.THSFISNO);
        return v;
    }

    template <typename S>
    void walk(S& screen, const char* grid, const RoadCase& c) {
        // The highlight-and-drive step, the SBCIKClick close and run() are handed to whileShown;
        // an ASSERT failure inside the first lambda ends only that lambda.
        mrx::test::whileShown(
            screen,
            [&] {
                ASSERT_TRUE(highlight(find<QTableWidget>(screen, grid), listedVouchers(screen), c.THSFISNO));
                drive(screen, c.road);
            },
            [&] { screen.SBCIKClick(); }, [&] { (void)screen.run(); });
    }

    // Fixed at 2026-03-15, the date of vouchers 501 and 502 and of the day list's setDay, so those
    // vouchers are listed on that day.
    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    ui::RecordingMessages messages;
    // Hands the recording messages and the fixed clock to ScreenHooks.
    mrx::test::ScreenHooks hooks{messages, clock};
};

// What a cancellation and a deletion that went through say.
const QString kCancelled = QString::fromUtf8(EntryScreenBase::kCancelled);
const QString kDeleted = QString::fromUtf8(EntryScreenBase::kDeleted);

TEST_P(Roads, FromTheEntryScreens) {
    const RoadCase& c = GetParam();
    // useRights runs again after the statement so a RIGHTS change reaches the session.
    if (c.before != nullptr) {
        test::exec(db.db(), c.before);
        useRights("1");
    }
    // Queued before the screen opens, so it is ready when the question comes.
    messages.queueAnswer(c.yes);
    const QStringList before = test::books(db.db());
    std::vector<int> listedAfter;
    if (c.screen == Screen::Registry) {
        TFRMTHSLST1 screen(session, {}, EntryScreenConfig{});
        screen.prepare();
        // The registry screen must open on record 8001, or highlighting voucher 501 would be
        // meaningless.
        ASSERT_EQ(screen.currentRecord(), test::kUndoRecord);
        walk(screen, "DBGrid3", c);
        listedAfter = listedVouchers(screen);
    } else {
        TFRMTHSLST screen(session, {});
        screen.prepare();
        screen.setDay(QDate(2026, 3, 15), false);
        walk(screen, "DBGrid1", c);
        listedAfter = listedVouchers(screen);
    }
    EXPECT_EQ(messages.asked(), c.asked);
    EXPECT_EQ(messages.shown(), c.shown);
    // Read after the screen is gone, straight from TAHSIL.
    const QStringList kinds =
        rows("SELECT DISTINCT THSTUR FROM TAHSIL WHERE THSFISNO=" + std::to_string(c.THSFISNO));
    // An empty kindAfter means the voucher was deleted, so no rows are expected.
    EXPECT_EQ(kinds, c.kindAfter.isEmpty() ? QStringList() : QStringList{c.kindAfter + "|"});
    // The books change exactly when the screen says the voucher went.
    const bool wrote = test::books(db.db()) != before;
    // Refused or answered "no" cases must leave every snapshot table, audit count included,
    // untouched.
    EXPECT_EQ(wrote, c.shown == QStringList{kCancelled} || c.shown == QStringList{kDeleted});
    // The list shows what became of it.
    const bool stillListed = std::find(listedAfter.begin(), listedAfter.end(), c.THSFISNO) != listedAfter.end();
    // A deleted voucher must drop out of the list; a cancelled or kept one must stay.
    EXPECT_EQ(stillListed, !c.kindAfter.isEmpty());
}

// Refusals come without a question: voucher 503 is already cancelled, IRSNO 4 with its IRSALIYE
// row marks 501 as transferred, and ODTUR 'W' blocks deletion from the day list.
INSTANTIATE_TEST_SUITE_P(
    Undo, Roads,
    testing::Values(
        RoadCase{"RegistryCancel", Screen::Registry, Road::CancelItem, 501, true, nullptr, QStringList{VoucherUndo::kCancelQuestion}, {kCancelled}, "İ"},
        RoadCase{"RegistryCancelNo", Screen::Registry, Road::CancelItem, 501, false, nullptr, QStringList{VoucherUndo::kCancelQuestion}, {}, "N"},
        RoadCase{"RegistryCancelCancelled", Screen::Registry, Road::CancelItem, 503, true, nullptr, {},
                 {VoucherUndo::kCancelledAlready}, "İ"},
        RoadCase{"RegistryF10", Screen::Registry, Road::F10, 501, true, nullptr, QStringList{VoucherUndo::kDeleteQuestion}, {kDeleted}, {}},
        RoadCase{"RegistryF10No", Screen::Registry, Road::F10, 502, false, nullptr, QStringList{VoucherUndo::kDeleteQuestion}, {}, "T"},
        RoadCase{"RegistryDeleteItem", Screen::Registry, Road::DeleteItem, 480, true, nullptr, QStringList{VoucherUndo::kDeleteQuestion}, {kDeleted}, {}},
        // Without right "21" S the button is disabled: F10 and "SIL" do nothing.
        RoadCase{"RegistryF10Disabled", Screen::Registry, Road::F10, 501, true,
                 "UPDATE RIGHTS SET S='H' WHERE KOD='21'", {}, {}, "N"},
        RoadCase{"RegistryDeleteItemDisabled", Screen::Registry, Road::DeleteItem, 501, true,
                 "UPDATE RIGHTS SET S='H' WHERE KOD='21'", {}, {}, "N"},
        RoadCase{"RegistryCancelTransferred", Screen::Registry, Road::CancelItem, 501, true,
                 "EXECUTE BLOCK AS BEGIN UPDATE TAHSIL SET IRSNO=4 WHERE THSFISNO=501; "
                 "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR) VALUES (4,'2026','2',0); END",
                 {}, {VoucherUndo::kTransferredNoCancel}, "N"},
        RoadCase{"DayListCancel", Screen::DayList, Road::CancelItem, 501, true, nullptr, QStringList{VoucherUndo::kCancelQuestion}, {kCancelled}, "İ"},
        RoadCase{"DayListF10", Screen::DayList, Road::F10, 502, true, nullptr, QStringList{VoucherUndo::kDeleteQuestion}, {kDeleted}, {}},
        RoadCase{"DayListDeleteItemNo", Screen::DayList, Road::DeleteItem, 501, false, nullptr, QStringList{VoucherUndo::kDeleteQuestion}, {},
                 "N"},
        RoadCase{"DayListF10Internet", Screen::DayList, Road::F10, 501, true,
                 "UPDATE TAHSIL SET ODTUR='W' WHERE THSFISNO=501", {}, {VoucherUndo::kInternetNoDelete}, "N"}),
    [](const testing::TestParamInfo<RoadCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mrx::desk
