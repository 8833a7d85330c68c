#pragma once
// A session on a throwaway database, with a settings store of its own and
// recorded message boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/session.h"
#include "support/test_db.h"
#include "ui/messages.h"

namespace mrx::app::test {

// Answers the login dialog as `user` once it is shown.
inline void logInAs(QObject* context, const QString& user, const QString& password) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, user, password] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("FRMPSSWD")) return;
        poll->stop();
        dialog->findChild<QLineEdit*>("Edit1")->setText(user);
        dialog->findChild<QLineEdit*>("Edit2")->setText(password);
        dialog->findChild<QPushButton*>("BitBtn2")->click();
    });
    poll->start(20);
}

// The demo logs its cashiers in: answers the login dialog as AYILMAZ.
inline void logInAsDemoCashier(QObject* context) { logInAs(context, "AYILMAZ", "1234"); }

// A widget of a screen by its object name; a missing one fails the test.
template <typename W>
W* find(QWidget& screen, const char* name) {
    W* w = screen.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs `body` inside the modal loop that `show` starts, once the screen is
// active. A screen still open after `body` is left through `leave`, so that
// no test waits for ever.
inline void whileShown(QWidget& screen, const std::function<void()>& body, const std::function<void()>& leave,
                       const std::function<void()>& show) {
    QTimer::singleShot(0, &screen, [&] {
        if (QTest::qWaitForWindowActive(&screen)) {
            body();
        } else {
            ADD_FAILURE() << "the screen did not become active";
        }
        if (screen.isVisible()) leave();
    });
    show();
}

// A settings store in a file of its own that points at `folder`/MRX2026.GDB.
inline std::unique_ptr<QSettings> storeFor(const QTemporaryDir& dir, const QString& folder) {
    auto store = std::make_unique<QSettings>(dir.filePath("MRX.conf"), QSettings::IniFormat);
    store->setValue("YOL", folder);
    store->setValue("YIL", "2026");
    store->setValue("ChSet", "1");
    store->setValue("VEZNO", "1");
    store->sync();
    return store;
}

// Runs one statement on its own connection and commits.
inline void execute(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

// Desk 1 with its receipt series and counter, open to user `usrno` (0: the
// user of a program without login).
inline void addDesk(data::Database& db, int usrno = 0) {
    execute(db, "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (1,'Merkez Vezne','AB12',41)");
    execute(db, "INSERT INTO VEZUSR (VEZNO,USRNO) VALUES (1," + std::to_string(usrno) + ")");
}

class SessionTest : public testing::Test {
protected:
    SessionTest() { ui::setMessages(&messages); }
    ~SessionTest() override { ui::setMessages(nullptr); }

    void SetUp() override {
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
    }
    void setTanim(const std::string& assignments) { execute(db.db(), "UPDATE TANIM SET " + assignments); }

    mrx::test::TempDatabase db;
    QTemporaryDir dir{mrx::test::testTempRoot() + "/session-XXXXXX"};
    Session session{storeFor(dir, db.folder())};
    ui::RecordingMessages messages;
};

}  // namespace mrx::app::test
