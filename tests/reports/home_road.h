#pragma once
// The roads from the home screen on the demo (13.12.2026, 17:00): the home
// screen made on the program's registry with the report screens (and what
// else a road needs), a demo user logged in, the message boxes recorded.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "common/clock.h"
#include "reports/reports_screens.h"
#include "support/screen_fixture.h"
#include "support/session_fixture.h"
#include "ui/messages.h"

namespace mrx::reports::test {

class HomeRoad : public testing::Test {
protected:
    HomeRoad() { ui::setMessages(&messages); }
    ~HomeRoad() override {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }
    void SetUp() override { setProgramClock(&clock); }

    // The home screen, logged in as `user` (the demo cashier unless told)
    // with the screens `more` registers besides the reports, and started;
    // none when it did not start.
    std::unique_ptr<app::TFRMMENU> startedMenu(const QString& user = QStringLiteral("AYILMAZ"),
                                               const std::function<void(ui::ScreenRegistry&)>& more = {}) {
        ui::ScreenRegistry& screens = mrx::test::programScreens();
        registerReportScreens(screens);
        if (more) more(screens);
        auto menu = std::make_unique<app::TFRMMENU>(session, screens);
        mrx::test::logInAs(menu.get(), user, QStringLiteral("1234"));
        QSignalSpy started(menu.get(), &app::TFRMMENU::started);
        menu->show();
        if (!started.wait(20000) || !started.first().first().toBool()) return nullptr;
        return menu;
    }

    // The item of the home screen's pop-up menu `popup` ("PopupMenu4" the
    // accrual menu, "PopupMenu3" the debt menu) chosen.
    static void choose(app::TFRMMENU& menu, const char* popup, const QString& item) {
        auto* list = menu.findChild<QMenu*>(QLatin1String(popup));
        ASSERT_NE(list, nullptr);
        for (QAction* a : list->actions()) {
            if (a->text() == item) a->trigger();
        }
    }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(17, 0), Qt::UTC)};
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/road-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, db.folder())};
    ui::RecordingMessages messages;
};

}  // namespace mrx::reports::test
