#pragma once
// Pieces the definitions screens' tests share: a session on a throwaway
// database, widgets by name, a screen driven inside its modal loop and
// committed values read as another desk sees them.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "app/app_fixture.h"

namespace mrx::admin::test {

template <typename W>
W* child(QWidget& screen, const char* name) {
    W* w = screen.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs `body` inside the modal loop that `show` starts, once the screen is
// active; a screen still open afterwards is left through `leave`.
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

// Key texts one by one: keyClicks() knows only ASCII.
inline void typeInto(QWidget* widget, const QString& text) {
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class AdminTest : public app::test::SessionTest {
protected:
    // One committed value, as another desk reads it.
    QString committed(const std::string& sql) {
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement st(tr, sql);
        QStringList rows;
        while (st.next()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c) cells << st.text(c).trimmed();
            rows << cells.join('|');
        }
        tr.commit();
        return rows.join(';');
    }
    void run(const std::string& sql) { app::test::execute(db.db(), sql); }
};

}  // namespace mrx::admin::test
