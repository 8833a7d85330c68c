#pragma once
// Steps of the offscreen tests that go from screen to screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mrx::restructuring::test {

// Runs `body` once on the modal screen named `name`, made the active window
// first: keys reach only the active window, and a screen opened over a
// shown window (the home screen, a list) is activated late or not at all.
inline void onScreen(QObject* context, const char* name, std::function<void(QWidget&)> body) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, name, body] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String(name)) return;
        poll->stop();
        poll->deleteLater();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << name;
        body(*w);
    });
    poll->start(20);
}

// Makes `screen` the active window again (after a screen it opened closed).
inline void activate(QWidget& screen) {
    screen.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&screen)) << screen.objectName().toStdString();
}

}  // namespace mrx::restructuring::test
