#include "ui/grid.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>

namespace mrx::ui {

bool isAmountText(const QString& text) {
    // "#,0.00" as the screens show money: 1.234,56 or -10,00.
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    return amount.match(text).hasMatch();
}

QTableWidget* makeGrid(const char* name, const QStringList& headings) {
    auto* grid = new QTableWidget(0, static_cast<int>(headings.size()));
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void setGridRows(QTableWidget* grid, const std::vector<QStringList>& rows, int current) {
    const QSignalBlocker quiet(grid);
    grid->clearContents();
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QStringList& cells = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (isAmountText(cells[c])) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    if (rows.empty()) return;
    grid->setCurrentCell(current >= 0 && current < grid->rowCount() ? current : 0, 0);
}

int gridRow(const QTableWidget* grid) { return grid->rowCount() > 0 ? grid->currentRow() : -1; }

}  // namespace mrx::ui
