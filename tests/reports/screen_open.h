#pragma once
// Drives a statement screen kept on an owner widget: runs `open`, which
// shows it modally, and `body` on it once it is active; the screen is left
// with its exit button when `body` did not leave it.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mrx::reports::test {

template <typename T>
void whileOpen(QWidget& owner, const std::function<void()>& open, const std::function<void(T&)>& body) {
    bool ran = false;
    QTimer::singleShot(0, &owner, [&] {
        auto* screen = owner.findChild<T*>();
        if (!screen || !QTest::qWaitForWindowActive(screen)) {
            ADD_FAILURE() << "the screen did not become active";
            if (screen) screen->BitBtn1Click();
            return;
        }
        body(*screen);
        ran = true;
        if (screen->isVisible()) screen->BitBtn1Click();
    });
    open();
    EXPECT_TRUE(ran);
}

}  // namespace mrx::reports::test
