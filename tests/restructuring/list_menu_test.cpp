// The main menu's "Yapılandırma Listesi" on the demo, logged in as the demo's
// chief cashier: refused without right "218", otherwise the list, and from
// it the older marked restructurings of the demo.

#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>

#include "app/frm_menu.h"
#include "app/shell_screens.h"
#include "common/clock.h"
#include "restructuring/screens/frm_yaplst.h"
#include "restructuring/screens/frm_yaplstx.h"
#include "restructuring/screens/restructuring_screens.h"
#include "session/rights_rules.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"
#include "screen_steps.h"

namespace mrx::restructuring {
namespace {

using mrx::test::find;
using test::onScreen;

class RestructuringMenu : public testing::Test {
protected:
    // Routes the screens' messages into `messages`. The destructor clears this hook and the
    // program clock again, so later tests never reach this fixture's members after it is
    // destroyed.
    RestructuringMenu() { ui::setMessages(&messages); }
    ~RestructuringMenu() override {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }
    void SetUp() override {
        // The fixed clock makes every date the screens show or compute fall on 13.12.2026.
        setProgramClock(&clock);
        app::registerShellScreens(screens);
        registerRestructuringScreens(screens);
    }
    // Logs in as SOZTURK, then waits up to 20 seconds for `started`, whose first argument must be
    // true. It then requires the window to become active, because the key clicks sent later go to
    // the focused window.
    bool startAsChief(app::TFRMMENU& menu) {
        mrx::test::logInAs(&menu, "SOZTURK", "1234");
        QSignalSpy started(&menu, &app::TFRMMENU::started);
        menu.show();
        if (!started.wait(20000) || !started.first().first().toBool()) return false;
        menu.activateWindow();
        return QTest::qWaitForWindowActive(&menu);
    }
    // Matches the action by its exact visible text in PopupMenu3. ASSERT_NE only returns from this
    // void helper, and a missing entry is reported as a failure rather than aborting the test.
    static void chooseListEntry(app::TFRMMENU& menu) {
        auto* popup = menu.findChild<QMenu*>(QStringLiteral("PopupMenu3"));
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions()) {
            if (a->text() == QStringLiteral("Yapılandırma Listesi")) {
                a->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no Yapılandırma Listesi";
    }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC)};
    // Declaration order matters: `session` is built from `dir` and `db.folder()`, so both must be
    // declared above it.
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/yap-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, db.folder())};
    ui::RecordingMessages messages;
    ui::ScreenRegistry screens;
};

TEST_F(RestructuringMenu, OpensTheListWithRight218AndTheMarkedOnesFromIt) {
    app::TFRMMENU menu(session, screens);
    ASSERT_TRUE(startAsChief(menu));
    bool listShown = false;
    QStringList marked;
    // The handler is registered before the menu entry is chosen below, so it runs when FRMYAPLST
    // opens. The nested handler likewise waits for FRMYAPLSTX, which F8 on the list opens.
    onScreen(&menu, "FRMYAPLST", [&](QWidget& list) {
        listShown = true;
        EXPECT_TRUE(find<QPushButton>(list, "BitBtn2")->isEnabled());
        onScreen(&list, "FRMYAPLSTX", [&](QWidget& x) {
            // The demo's records of their own, by name (their numbers are drawn).
            for (const QString& row : mrx::test::gridRows(*find<QTableWidget>(x, "DBGrid1")))
                marked << row.section('|', 1);
            QTest::keyClick(&x, Qt::Key_Escape);
        });
        QTest::keyClick(&list, Qt::Key_F8);
        // Closing the list returns control to the test, which then checks what the handlers
        // collected.
        find<QPushButton>(list, "BitBtn6")->click();  // "ESC-Çıkış"
    });
    chooseListEntry(menu);
    EXPECT_TRUE(listShown);
    // Each row ends with the debt, paid and remaining amounts, where the debt minus the paid
    // amount gives the remainder, for example 900,00 − 300,00 = 600,00.
    EXPECT_EQ(marked, (QStringList{"Hatice Arslan|15.10.2014|6|900,00|300,00|600,00",
                                   "Yıldız İnşaat Ltd. Şti.|20.09.2014|4|1.000,00|0,00|1.000,00",
                                   "Osman Kara|01.10.2014|3|240,00|240,00|0,00"}));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();

    // G "H" on right 218 refuses entry.
    mrx::test::execute(db.db(), "UPDATE RIGHTS SET G='H' WHERE HNO=3 AND KOD='218'");
    // The rights are read again so the session sees the changed G value; without this reload the
    // earlier grant would still let the list open.
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 3);
    listShown = false;
    chooseListEntry(menu);
    EXPECT_EQ(messages.last(), QString::fromUtf8(session::kNoEntryMessage));
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::restructuring
