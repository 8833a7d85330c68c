#pragma once
// Pieces the definitions screens' tests share: a session on a throwaway
// database, widgets by name, a screen driven inside its modal loop and
// committed values read as another desk sees them.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "support/screen_fixture.h"

namespace mrx::admin::test {

using mrx::test::whileShown;
// A widget of a screen by its object name; a missing one fails the test.
template <typename W>
W* child(QWidget& screen, const char* name) {
    return mrx::test::find<W>(screen, name);
}

// Key texts one by one: keyClicks() knows only ASCII.
inline void typeInto(QWidget* widget, const QString& text) {
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class AdminTest : public mrx::test::ScreenTest {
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
    void run(const std::string& sql) { mrx::test::execute(db.db(), sql); }
};

}  // namespace mrx::admin::test
