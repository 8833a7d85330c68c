#pragma once
// The read-only lists of the screens: a table named after its control,
// whole rows selected, filled from rows of texts.

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QString;
class QTableView;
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
