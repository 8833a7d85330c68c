#pragma once
// A read-only grid over rows a screen holds: the model asks the screen for
// the text of a cell when the view paints it, so a list of a whole
// municipality costs one row of data each and no widget per cell. Amount
// columns stand right-aligned.

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <set>

class QTableView;

namespace mrx::reports {

class ListModel : public QAbstractTableModel {
public:
    using Cell = std::function<QString(int row, int column)>;

    ListModel(QStringList headings, std::set<int> amountColumns, QObject* parent = nullptr);

    // Shows `count` rows whose cells `cell` gives; 0 empties the grid.
    void reset(int count, Cell cell);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headings_;
    std::set<int> amounts_;
    int count_ = 0;
    Cell cell_;
};

// A view named after its control over `model`: whole rows selected, not
// editable.
[[nodiscard]] QTableView* listView(const char* name, ListModel* model);

}  // namespace mrx::reports
