// main() of test programs that need widgets: one QApplication for all tests.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Screen tests run offscreen unless told otherwise (test discovery runs
    // the program without CTest's environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nor do they reach the desktop's keychain: a start would move a test's
    // password into it. (The keychain's tests run in a private session.)
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
