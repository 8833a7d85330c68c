#pragma once
// A row typed straight into a list: Insert, or the down arrow on the last
// row (or in an empty list), asks the list for a new row, as a data grid
// appends one. What the new row needs first is the caller's.

#include <functional>

class QTableWidget;

namespace mrx::desk {

// Calls `newRow` when the cashier asks `grid` for a new row. The keys are
// left to the grid while a cell is being edited.
void onNewRow(QTableWidget* grid, std::function<void()> newRow);

}  // namespace mrx::desk
