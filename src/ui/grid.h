#pragma once
// The read-only lists of the screens: a table named after its control,
// whole rows selected, filled from rows of texts.

#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <set>
#include <vector>

class QAbstractItemView;
class QLabel;
class QString;
class QTableView;
class QTableWidget;

namespace mrx::ui {

[[nodiscard]] QTableWidget* makeGrid(const char* name, const QStringList& headings);
// Tab and Shift+Tab go from widget to widget over every list of `window`;
// the arrow keys move inside a list. Tab never moves a list's current row.
void tabBetweenWidgets(const QWidget* window);
// Whether a cell holds an amount as the screens show it ("1.234,56").
[[nodiscard]] bool isAmountText(const QString& text);
// Replaces the rows without signalling; amounts stand right-aligned. The
// current row is `current` when it exists, else the first (none for an
// empty list).
void setGridRows(QTableWidget* grid, const std::vector<QStringList>& rows, int current = 0);
// The current row, or -1.
[[nodiscard]] int gridRow(const QTableWidget* grid);

// What a grid's cell refuses of the text typed into its editor: the
// message, or an empty text for a value the cell takes.
using CellCheck = std::function<QString(const QModelIndex& cell, const QString& typed)>;

// The editor of the cells of a grid that checks the typed text before it
// reaches the grid. Leaving the editor (Tab, Enter, a click elsewhere on the
// screen) with a refused text says why and keeps the editor open for the
// correction; Esc still drops the text. In the amount columns the keypad's
// decimal key types ",".
class CheckedCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    CheckedCellDelegate(CellCheck check, std::set<int> amountColumns, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The refusal of the text in `editor` for `cell`, or empty.
    [[nodiscard]] QString refusal(QWidget* editor, const QModelIndex& cell) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CellCheck check_;
    std::set<int> amountColumns_;
};

// Gives `grid` a checked cell editor (see CheckedCellDelegate).
void checkCells(QAbstractItemView* grid, CellCheck check, std::set<int> amountColumns = {});

// Settles the cell editor still open in `grid` before the screen acts on
// its rows: the typed text is committed to the grid (the grid's own
// handlers take it from there) and the editor closed. A text the cell's
// check refuses is said, the editor stays open with the focus, and the
// answer is false. True when no editor was open.
[[nodiscard]] bool settleCellEditor(QAbstractItemView* grid);

// A band under a grid whose values stand under the grid's columns, each with
// its caption above it, as wide as its column: they follow the columns when
// the grid is resized or scrolled. The band only holds their room in the
// layout and takes no width of its own, so its texts never widen the window.
class GridFooter : public QWidget {
public:
    explicit GridFooter(QTableView* grid);
    void place(int column, QLabel* caption, QWidget* value);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Cell {
        int column;
        QLabel* caption;
        QWidget* value;
    };
    void adopt();
    void arrange();
    QTableView* grid_;
    std::vector<Cell> cells_;
};

}  // namespace mrx::ui
