/*
 * Checks what is typed in grid cells as the editor is left, keeps the editor open when the text is
 * refused, and builds read-only grids with a band of totals under their columns.
 * CheckedCellDelegate asks a CellCheck for a refusal text, where empty means accepted. Its event
 * filter handles Tab, Enter and the focus leaving within the window, while settleCellEditor lets a
 * screen settle an open editor before acting. The kRefusalSaid property tells settleCellEditor
 * that the refusal was already said as the focus left, and sayingRefusal mutes both while the
 * message is shown. GridFooter places caption and value widgets under the grid's columns and
 * rearranges them whenever the columns move.
 */
#include "ui/grid.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QScrollBar>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>

#include "ui/amount_keys.h"
#include "ui/messages.h"

namespace mrx::ui {

namespace {

// What a footer cell adds to its widest text: the value's frame and margins.
constexpr int kCellRoom = 14;

// Set on an editor whose refusal was said as the focus left it, so that
// the click that took the focus does not say it a second time.
constexpr const char* kRefusalSaid = "mrxRefusalSaid";

// The message box takes the focus from the editor while it is open: that
// is no leaving, and no second refusal.
bool sayingRefusal = false;

QString typedText(const QWidget* editor) {
    // Reads the editor's user property (a line edit's text), so any editor type works; an editor
    // without one gives empty text.
    const QMetaProperty user = editor->metaObject()->userProperty();
    return user.isValid() ? user.read(editor).toString() : QString();
}

void sayRefusal(QWidget* editor, const QString& refusal) {
    sayingRefusal = true;
    messages().show(editor->window(), refusal);
    sayingRefusal = false;
    // The focus goes back to the editor after the message, and a line edit's text is selected so
    // that typing replaces it.
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(editor)) box->selectAll();
}

bool isTabKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool isLeavingKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return isTabKey(event) || key == Qt::Key_Enter || key == Qt::Key_Return;
}

// The focus went from the editor to another widget of its window; a
// message box or another window taking it leaves nothing.
bool focusLeftInWindow(const QWidget* editor, const QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const QWidget* now = QApplication::focusWidget();
    // No focus widget, the editor itself or one of its children, and another window all count as
    // staying.
    return now != nullptr && now != editor && !editor->isAncestorOf(now) && now->window() == editor->window();
}

}  // namespace

CheckedCellDelegate::CheckedCellDelegate(CellCheck check, std::set<int> amountColumns, QObject* parent)
    : QStyledItemDelegate(parent), check_(std::move(check)), amountColumns_(std::move(amountColumns)) {}

QWidget* CheckedCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = qobject_cast<QLineEdit*>(editor);
    // Only line-edit editors in amount columns get the keypad comma.
    if (box != nullptr && amountColumns_.contains(index.column())) keypadTypesComma(box);
    return editor;
}

QString CheckedCellDelegate::refusal(QWidget* editor, const QModelIndex& cell) const {
    // Without a check every value is accepted; the text is trimmed before it is judged.
    return check_ ? check_(cell, typedText(editor).trimmed()) : QString();
}

bool CheckedCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor == nullptr || sayingRefusal) return QStyledItemDelegate::eventFilter(object, event);
    // A key press starts a new value, so no refusal of it has been said yet.
    if (event->type() == QEvent::KeyPress) editor->setProperty(kRefusalSaid, false);
    const bool leaving = isLeavingKey(event) || focusLeftInWindow(editor, event);
    if (!leaving) return QStyledItemDelegate::eventFilter(object, event);
    // The editor sits in the view's viewport, so the view is its grandparent; without a view
    // nothing is refused.
    auto* view = qobject_cast<QAbstractItemView*>(editor->parentWidget() ? editor->parentWidget()->parentWidget()
                                                                         : nullptr);
    const QString refused = view != nullptr ? refusal(editor, view->currentIndex()) : QString();
    if (refused.isEmpty() && view != nullptr && isTabKey(event)) {
        // Tab takes the value and goes on to the next widget, never to
        // another cell (and so never to another row).
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The key is resent to the view after the editor closes, so the view's own Tab handling
        // moves the focus.
        QKeyEvent onwards(QEvent::KeyPress, static_cast<QKeyEvent*>(event)->key(),
                          static_cast<QKeyEvent*>(event)->modifiers());
        QApplication::sendEvent(view, &onwards);
        return true;
    }
    if (refused.isEmpty()) return QStyledItemDelegate::eventFilter(object, event);
    // Marked only when the refusal was said on focus out, so that a settleCellEditor call
    // following the click does not say it again.
    editor->setProperty(kRefusalSaid, event->type() == QEvent::FocusOut);
    sayRefusal(editor, refused);
    return true;  // the editor stays open with the text typed
}

void checkCells(QAbstractItemView* grid, CellCheck check, std::set<int> amountColumns) {
    grid->setTabKeyNavigation(false);
    // Per-column delegates take precedence over the view's delegate, so those of the amount
    // columns are cleared for the checked delegate to reach them. The grid owns the new delegate.
    for (const int column : amountColumns) grid->setItemDelegateForColumn(column, nullptr);
    grid->setItemDelegate(new CheckedCellDelegate(std::move(check), std::move(amountColumns), grid));
}

bool settleCellEditor(QAbstractItemView* grid) {
    // The editor of the current cell, when one is open.
    const QModelIndex cell = grid->currentIndex();
    QWidget* editor = grid->indexWidget(cell);
    QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(cell);
    if (editor == nullptr || delegate == nullptr) return true;
    if (const auto* checked = qobject_cast<CheckedCellDelegate*>(delegate)) {
        if (const QString refused = checked->refusal(editor, cell); !refused.isEmpty()) {
            // A refusal already said when the focus left is not repeated: the flag is cleared and
            // the editor only gets the focus back.
            const bool said = editor->property(kRefusalSaid).toBool();
            editor->setProperty(kRefusalSaid, false);
            if (said) {
                editor->setFocus(Qt::OtherFocusReason);
            } else {
                sayRefusal(editor, refused);
            }
            return false;
        }
    }
    // Accepted: the value is written to the model and the editor is closed, as a Tab would do.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void tabBetweenWidgets(const QWidget* window) {
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) grid->setTabKeyNavigation(false);
}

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
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void setGridRows(QTableWidget* grid, const std::vector<QStringList>& rows, int current) {
    // The grid's own signals stay silent while it is refilled and its current cell is set.
    const QSignalBlocker quiet(grid);
    grid->clearContents();
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QStringList& cells = rows[static_cast<std::size_t>(r)];
        // Cells past the last column are dropped; a short row leaves its last cells empty.
        for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (isAmountText(cells[c])) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    if (rows.empty()) return;
    // A current row outside the rows falls back to the first; an empty grid gets no current cell.
    grid->setCurrentCell(current >= 0 && current < grid->rowCount() ? current : 0, 0);
}

int gridRow(const QTableWidget* grid) { return grid->rowCount() > 0 ? grid->currentRow() : -1; }

GridFooter::GridFooter(QTableView* grid) : grid_(grid) {
    // The width is ignored because the band spans whatever its layout gives; the height is fixed
    // at sizeHint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { arrange(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { arrange(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { arrange(); });
    // Column resizes, header geometry changes, horizontal scrolling and the grid moving or
    // resizing each rearrange the cells.
    grid->installEventFilter(this);
}

void GridFooter::place(int column, QLabel* caption, QWidget* value) {
    caption->setBuddy(value);
    caption->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    cells_.push_back({column, caption, value});
    // adopt moves the new labels into the parent and places them. The height hint changes, so the
    // layout is told.
    adopt();
    updateGeometry();
}

QSize GridFooter::sizeHint() const {
    int captions = 0, values = 0;
    for (const Cell& c : cells_) {
        captions = std::max(captions, c.caption->sizeHint().height());
        values = std::max(values, c.value->sizeHint().height());
    }
    // Tallest caption above the tallest value; the width is 0 because the width is ignored.
    return {0, captions + values};
}

bool GridFooter::event(QEvent* event) {
    // The base class handles the event first; on a new parent, adopt takes the labels along.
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
    // Before the band has a parent, the labels are its own children. setParent hides a widget, so
    // each moved one is shown again.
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
    QHeaderView* header = grid_->horizontalHeader();
    // A column is never narrower than its caption or the largest amount a
    // desk takes: the values stand whole under it.
    for (const Cell& c : cells_) {
        const int needed = std::max(c.caption->fontMetrics().horizontalAdvance(c.caption->text()),
                                    c.value->fontMetrics().horizontalAdvance(QStringLiteral("99.999.999,99"))) +
                           kCellRoom;
        // For example, a caption 60 px wide and an amount 80 px wide give 94 px, so a 70 px column
        // grows to 94. Each resize fires sectionResized and so a nested arrange, which finds the
        // column already wide enough.
        if (header->sectionSize(c.column) < needed) header->resizeSection(c.column, needed);
    }
    // This is the left edge of the grid's cells in host coordinates, which are also the band's
    // because the band is the host's child.
    const int origin = grid_->viewport()->mapTo(host, QPoint(0, 0)).x();
    int captions = 0;
    for (const Cell& c : cells_) captions = std::max(captions, c.caption->sizeHint().height());
    for (const Cell& c : cells_) {
        // Viewport positions follow the horizontal scroll, so the cells move with their columns.
        const int x = origin + header->sectionViewportPosition(c.column);
        const int width = header->sectionSize(c.column);
        c.caption->setGeometry(x, y(), width, captions);
        // Captions take the top row of the band, and values take the height left below.
        c.value->setGeometry(x, y() + captions, width, height() - captions);
    }
}

}  // namespace mrx::ui
