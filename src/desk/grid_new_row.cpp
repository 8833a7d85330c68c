/*
 * Installs an event filter, parented to the grid, that turns Insert, or Down on the last row or in
 * an empty grid, into a call of the caller's new-row function and swallows the key.
 */
#include "desk/grid_new_row.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTableWidget>

namespace mrx::desk {

namespace {

class NewRowKeys final : public QObject {
public:
    NewRowKeys(QTableWidget* grid, std::function<void()> newRow)
        : QObject(grid), grid_(grid), newRow_(std::move(newRow)) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // A key an open cell editor let through is not the grid's own.
        if (event->type() != QEvent::KeyPress || !grid_->hasFocus()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier but the keypad flag, such as Shift+Insert, leaves the key to the grid.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        const bool atEnd = grid_->rowCount() == 0 || grid_->currentRow() == grid_->rowCount() - 1;
        if (key->key() != Qt::Key_Insert && !(key->key() == Qt::Key_Down && atEnd)) return false;
        if (!grid_->isEnabled()) return false;
        newRow_();
        return true;
    }

private:
    QTableWidget* grid_;
    std::function<void()> newRow_;
};

}  // namespace

void onNewRow(QTableWidget* grid, std::function<void()> newRow) {
    grid->installEventFilter(new NewRowKeys(grid, std::move(newRow)));
}

}  // namespace mrx::desk
