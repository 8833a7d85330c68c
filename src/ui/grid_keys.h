#pragma once
// A row typed straight into a list: Insert, or the down arrow on the last
// row (or in an empty list), asks the list for a new row, as a data grid
// appends one. What the new row needs first is the caller's. Enter and
// Space act on the current row.

#include <functional>

class QTableWidget;

namespace mrx::ui {

// Calls `newRow` when the cashier asks `grid` for a new row. The keys are
// left to the grid while a cell is being edited.
void onNewRow(QTableWidget* grid, std::function<void()> newRow);

// Calls `action` on Enter or Space over a row of `grid`, as a double-click
// on it does; the keys are left to an open cell editor.
void onRowKey(QTableWidget* grid, std::function<void()> action);

}  // namespace mrx::ui
