#pragma once
// The read-only lists of the screens: a table named after its control,
// whole rows selected, filled from rows of texts.

#include <QStringList>

#include <vector>

class QString;
class QTableWidget;

namespace mrx::ui {

[[nodiscard]] QTableWidget* makeGrid(const char* name, const QStringList& headings);
// Whether a cell holds an amount as the screens show it ("1.234,56").
[[nodiscard]] bool isAmountText(const QString& text);
// Replaces the rows without signalling; amounts stand right-aligned. The
// current row is `current` when it exists, else the first (none for an
// empty list).
void setGridRows(QTableWidget* grid, const std::vector<QStringList>& rows, int current = 0);
// The current row, or -1.
[[nodiscard]] int gridRow(const QTableWidget* grid);

}  // namespace mrx::ui
