#pragma once
// The session fixture for screens: message boxes recorded, the colour scheme
// followed, and helpers that find controls and drive modal screens.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "common/money.h"
#include "support/session_fixture.h"
#include "ui/messages.h"
#include "ui/modal_screen.h"

namespace mrx::test {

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

// Runs `step` once on the modal screen of type W when it is up.
template <typename W>
void whenShown(QObject* context, std::function<void(W&)> step) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, step] {
        // Keys reach a window's function keys only once it is active.
        auto* screen = qobject_cast<W*>(QApplication::activeModalWidget());
        if (screen == nullptr || !screen->isActiveWindow()) return;
        poll->stop();
        poll->deleteLater();
        step(*screen);
    });
    poll->start(20);
}

// Runs `body` once on the modal screen named `name` when it is the active
// window.
inline void onModal(QObject* context, const char* name, std::function<void(QWidget&)> body) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, name, body] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String(name) || !w->isActiveWindow()) return;
        poll->stop();
        poll->deleteLater();
        body(*w);
    });
    poll->start(20);
}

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

class ScreenTest : public SessionTest {
protected:
    ScreenTest() {
        ui::setMessages(&messages);
        ui::followColourScheme(session);
    }
    ~ScreenTest() override { ui::setMessages(nullptr); }

    ui::RecordingMessages messages;
};

// How a test opens a cell's editor: with the edit key (F2), or by typing
// into the cell (where the screen keeps F2 for itself).
enum class OpenCell { EditKey, Typing };

// Opens the editor of cell (row, column) of `grid` as the cashier does and
// types `text` over what it held; the editor is left open. The editor, or
// the grid (after a failure) when none opened.
inline QWidget* typeIntoCell(QTableWidget* grid, int row, int column, const QString& text,
                             OpenCell open = OpenCell::EditKey) {
    grid->setFocus();
    grid->setCurrentCell(row, column);
    const bool typing = open == OpenCell::Typing && !text.isEmpty();
    if (typing) {
        QTest::keyClicks(grid, text.left(1));  // the first key opens the editor and lands in it
    } else {
        QTest::keyClick(grid, Qt::Key_F2);
    }
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_NE(editor, nullptr) << "no cell editor opened";
    if (editor == nullptr) return grid;
    if (!typing) editor->selectAll();
    QTest::keyClicks(editor, typing ? text.mid(1) : text);
    return editor;
}

// After a refused cell: the editor of the grid's current cell is still
// `editor`, has the focus and holds `typed`. False when the editor closed.
inline bool editorKept(QTableWidget* grid, QWidget* editor, const QString& typed) {
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), editor) << "the editor closed";
    if (grid->indexWidget(grid->currentIndex()) != editor) return false;
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), typed);
    return true;
}

// The rows of a grid as shown, each row's cells joined by "|" (an empty
// cell for one without an item).
inline QStringList gridRows(QTableWidget& grid) {
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c) cells << (grid.item(r, c) ? grid.item(r, c)->text() : QString());
        rows << cells.join('|');
    }
    return rows;
}

// The rows of a grid over a model as shown, each row's cells joined by "|".
inline QStringList modelRows(const QTableView& grid) {
    QStringList rows;
    const QAbstractItemModel* model = grid.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

// The sum of an amount column of a grid over a model.
inline Money modelColumnSum(const QTableView& grid, int column) {
    Money sum;
    const QAbstractItemModel* model = grid.model();
    for (int r = 0; r < model->rowCount(); ++r) sum += parseMoney(model->index(r, column).data().toString()).value();
    return sum;
}

}  // namespace mrx::test
