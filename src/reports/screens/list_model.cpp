/*
 * Backs a table view with a row count and a cell callback instead of stored items: reset installs
 * both, and data calls the callback for each displayed cell. The column count comes from the
 * headings, and the amount set decides which cells align right.
 */
#include "reports/screens/list_model.h"

#include <QHeaderView>
#include <QTableView>

#include <utility>

namespace mrx::reports {

ListModel::ListModel(QStringList headings, std::set<int> amountColumns, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)), amounts_(std::move(amountColumns)) {}

void ListModel::reset(int count, Cell cell) {
    // The reset brackets tell attached views to drop everything cached, since both the count and
    // the callback change.
    beginResetModel();
    count_ = count;
    cell_ = std::move(cell);
    endResetModel();
}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // Rows past count_, or a model with no callback, show nothing.
    if (!index.isValid() || index.row() >= count_ || !cell_) return {};
    // Text is asked for each time the view paints a cell, so the callback and what it reads must
    // stay valid until the next reset.
    if (role == Qt::DisplayRole) return cell_(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && amounts_.contains(index.column())) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings_.size()) {
        return headings_.at(section);
    }
    // Vertical headers and other roles fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

QTableView* listView(const char* name, ListModel* model) {
    auto* view = new QTableView;
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height: the view does not measure each row.
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

}  // namespace mrx::reports
