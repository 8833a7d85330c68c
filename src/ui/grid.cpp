#include "ui/grid.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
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

GridFooter::GridFooter(QTableView* grid) : grid_(grid) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { arrange(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { arrange(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { arrange(); });
    grid->installEventFilter(this);
}

void GridFooter::place(int column, QLabel* caption, QWidget* value) {
    caption->setBuddy(value);
    caption->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    cells_.push_back({column, caption, value});
    adopt();
    updateGeometry();
}

QSize GridFooter::sizeHint() const {
    int captions = 0, values = 0;
    for (const Cell& c : cells_) {
        captions = std::max(captions, c.caption->sizeHint().height());
        values = std::max(values, c.value->sizeHint().height());
    }
    return {0, captions + values};
}

bool GridFooter::event(QEvent* event) {
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) adopt();
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) arrange();
    return done;
}

bool GridFooter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) arrange();
    return QWidget::eventFilter(watched, event);
}

// The values live beside the band, as children of the window part that
// holds the grid, so that they are found there by name as before.
void GridFooter::adopt() {
    QWidget* host = parentWidget() != nullptr ? parentWidget() : this;
    for (const Cell& c : cells_) {
        for (QWidget* w : {static_cast<QWidget*>(c.caption), c.value}) {
            if (w->parentWidget() == host) continue;
            w->setParent(host);
            w->show();
        }
    }
    arrange();
}

void GridFooter::arrange() {
    QWidget* host = parentWidget();
    if (host == nullptr || !host->isAncestorOf(grid_)) return;  // not yet laid out beside its grid
    const QHeaderView* header = grid_->horizontalHeader();
    const int origin = grid_->viewport()->mapTo(host, QPoint(0, 0)).x();
    int captions = 0;
    for (const Cell& c : cells_) captions = std::max(captions, c.caption->sizeHint().height());
    for (const Cell& c : cells_) {
        const int x = origin + header->sectionViewportPosition(c.column);
        const int width = header->sectionSize(c.column);
        c.caption->setGeometry(x, y(), width, captions);
        c.value->setGeometry(x, y() + captions, width, height() - captions);
    }
}

}  // namespace mrx::ui
