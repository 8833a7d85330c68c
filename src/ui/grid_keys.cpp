/*
 * Installs key handlers on a table widget. Each public function builds a key test and installs a
 * GridKeys filter that the grid owns as its QObject child. The filter reacts only to plain key
 * presses while the grid itself has the focus and is enabled. It runs the action and swallows the
 * key; everything else goes on to the grid.
 */
#include "ui/grid_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTableWidget>

namespace mrx::ui {

namespace {

// Runs an action on the keys `wanted` chooses while the grid itself has
// the focus (a key an open cell editor let through is not the grid's own).
class GridKeys final : public QObject {
public:
    GridKeys(QTableWidget* grid, std::function<bool(const QTableWidget&, int key)> wanted,
             std::function<void()> action)
        : QObject(grid), grid_(grid), wanted_(std::move(wanted)), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !grid_->hasFocus()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad's refuses the key, so Shift+Down or Ctrl+Insert stay
        // with the grid while the keypad's Enter still counts.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        if (!wanted_(*grid_, key->key()) || !grid_->isEnabled()) return false;
        action_();
        // Consuming the key keeps the grid from also acting on it, such as moving its current row
        // on Down.
        return true;
    }

private:
    QTableWidget* grid_;
    std::function<bool(const QTableWidget&, int key)> wanted_;
    std::function<void()> action_;
};

}  // namespace

void onNewRow(QTableWidget* grid, std::function<void()> newRow) {
    const auto wanted = [](const QTableWidget& g, int key) {
        // With 3 rows and row 2 current, Down asks for a new row; on row 1 it only moves the
        // cursor. An empty list counts as being at its end.
        const bool atEnd = g.rowCount() == 0 || g.currentRow() == g.rowCount() - 1;
        return key == Qt::Key_Insert || (key == Qt::Key_Down && atEnd);
    };
    grid->installEventFilter(new GridKeys(grid, wanted, std::move(newRow)));
}

void onRowKey(QTableWidget* grid, std::function<void()> action) {
    const auto wanted = [](const QTableWidget& g, int key) {
        // currentRow is -1 when no row is current, so Enter or Space then stays with the grid.
        const bool onRow = g.currentRow() >= 0 && g.currentRow() < g.rowCount();
        return onRow && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
    };
    grid->installEventFilter(new GridKeys(grid, wanted, std::move(action)));
}

}  // namespace mrx::ui
