/*
 * Implements the one search screen the seven kinds share, built from the kind's definition. The
 * constructor makes the entry and criteria buttons for every kind but MUKSEC, the grid only when
 * hasList, and the detail widgets only when details; widgets a kind lacks stay null. prepare
 * restores the criterion index remembered in the session settings (ARASIC or ARAABN), clears the
 * entry and lists the rows. search runs runSearch in the session's transaction and refills the
 * grid. BitBtn1Click turns the current row into result_ and closes with 1, BitBtn2Click closes
 * with 0.
 */
#include "registry/search_screen.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/form_kit.h"
#include "session/session.h"
#include "ui/messages.h"

namespace mrx::registry {

namespace {

// Passes the view's length explicitly, since a string_view need not end in a NUL.
QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

SearchScreen::SearchScreen(session::Session& session, SearchKind kind, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      kind_(kind),
      def_(definitionOf(kind)),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Seç"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("ESC-Çıkış"))) {
    setObjectName(utf8(def_.objectName));
    setWindowTitle(utf8(def_.title));
    // MUKSEC has no entry or criteria; its text comes from searchText(), the taxpayer number.
    if (kind_ != SearchKind::MUKSEC) buildCriteria();
    if (def_.hasList) buildGrid();
    layOutScreen();
    connectKeys();
    applyScheme();
}

void SearchScreen::buildCriteria() {
    Edit1 = ui::namedEdit("Edit1");
    RG1 = new QGroupBox(QStringLiteral("Arama Kriteri"));
    RG1->setObjectName(QStringLiteral("RG1"));
    criteria_ = new QButtonGroup(RG1);
    auto* row = new QHBoxLayout(RG1);
    // Button ids equal criterion indexes, which prepare and criterionChosen use to find the button
    // to check.
    for (std::size_t i = 0; i < def_.criteria.size(); ++i) {
        auto* item = new QRadioButton(utf8(def_.criteria[i].caption));
        item->setObjectName(QStringLiteral("RG1_%1").arg(i));
        criteria_->addButton(item, static_cast<int>(i));
        row->addWidget(item);
    }
    connect(criteria_, &QButtonGroup::idClicked, this, &SearchScreen::criterionChosen);
    connect(Edit1, &QLineEdit::returnPressed, this, &SearchScreen::EditReturn);
    // textEdited is sent only for the user's edits, so clearing or setting the text in code starts
    // no search here.
    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        if (def_.hasList && session_.settings.ARASEK == QLatin1String("H")) search();
    });
}

void SearchScreen::buildGrid() {
    DBGrid1 = new QTableWidget(0, static_cast<int>(def_.columns.size()));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList headings;
    for (const Column& column : def_.columns) headings.append(utf8(column.caption));
    DBGrid1->setHorizontalHeaderLabels(headings);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    sizeColumns();
    // Enter and double-click in the list choose the row, as "F5-Seç" does.
    connect(DBGrid1, &QTableWidget::activated, this, &SearchScreen::BitBtn1Click);
    DBGrid1->installEventFilter(this);  // Enter on an empty list, which activates no row
    if (!def_.details) return;
    LDETAY = ui::namedLabel("LDETAY", QString());
    DBMemo1 = new QPlainTextEdit;
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(60);
    // fillGrid blocks the grid's signals while it fills, so it calls showDetails itself for the
    // first row.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) { showDetails(row); });
}

// The columns have the width of their caption, a name the width of a long
// name; the list is as wide as its columns, whatever the rows found.
void SearchScreen::sizeColumns() {
    const QFontMetrics fm(DBGrid1->font());
    constexpr int kNameLetters = 30;
    int total = 0;
    for (int c = 0; c < static_cast<int>(def_.columns.size()); ++c) {
        const Column& column = def_.columns[static_cast<std::size_t>(c)];
        // Caption width plus four average letters of room: a 90-pixel caption with 7-pixel letters
        // gives 118; a Bilgi column is widened to at least the width of 30 X's.
        int width = fm.horizontalAdvance(utf8(column.caption)) + 4 * fm.averageCharWidth();
        if (column.show == Show::Bilgi) width = std::max(width, fm.horizontalAdvance(QString(kNameLetters, 'X')));
        DBGrid1->setColumnWidth(c, width);
        total += width;
    }
    // Adds the vertical scroll bar and both frame edges, so the columns fit without a horizontal
    // scroll bar.
    DBGrid1->setMinimumWidth(total + DBGrid1->verticalScrollBar()->sizeHint().width() + 2 * DBGrid1->frameWidth());
}

void SearchScreen::layOutScreen() {
    auto* body = new QVBoxLayout;
    if (Edit1 != nullptr) {
        auto* entry = new QHBoxLayout;
        entry->addWidget(ui::namedLabel("Label1", QStringLiteral("Arama Bilgisi")));
        entry->addWidget(Edit1, 1);
        body->addLayout(entry);
        body->addWidget(RG1);
    }
    if (DBGrid1 != nullptr) {
        auto* heading = ui::namedLabel("Label2", QStringLiteral("ARAMA SONUÇ LİSTESİ"));
        heading->setAlignment(Qt::AlignCenter);
        body->addWidget(heading);
        body->addWidget(DBGrid1, 1);
    } else {
        body->addWidget(ui::namedLabel("Label2", QStringLiteral("Bulmak İçin ENTER Tuşuna Basınız..")));
    }
    if (LDETAY != nullptr) {
        body->addWidget(LDETAY);
        body->addWidget(DBMemo1);
    }
    ui::layOut(this, body, {BitBtn1, BitBtn2});
}

void SearchScreen::connectKeys() {
    connect(BitBtn1, &QPushButton::clicked, this, &SearchScreen::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &SearchScreen::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_Escape, BitBtn2);
}

// The button handlers set result_ while the modal loop runs. prepare resets it first, so a screen
// used for a second choice does not hand back the first one.
SearchResult SearchScreen::choose() {
    prepare();
    showModalTag();
    return result_;
}

// Registry forms share ARASIC and subscriber forms share ARAABN; MUKSEC remembers nothing and gets
// nullptr.
QString* SearchScreen::remembered() const {
    if (kind_ == SearchKind::MUKSEC) return nullptr;
    return def_.subscriber ? &session_.settings.ARAABN : &session_.settings.ARASIC;
}

void SearchScreen::prepare() {
    result_ = {};
    setTag(0);
    if (QString* index = remembered()) {
        bool ok = false;
        // Examples: a stored "6" on ABONEARA2 (criteria 0 to 5) gives 0, and a text that is no
        // number leaves ok false and also gives 0.
        const int stored = index->toInt(&ok);
        // A criterion the screen does not have (another form's "Apartman") starts at the first.
        criterion_ = ok && stored >= 0 && stored < static_cast<int>(def_.criteria.size()) ? stored : 0;
        criteria_->button(criterion_)->setChecked(true);
        // The entry is cleared before the search, so the list starts with the criterion's rows in
        // its order.
        clearEntry();
    }
    rows_.clear();
    // Forms without a list search only on Enter.
    if (def_.hasList) search();
    if (Edit1 != nullptr) Edit1->setFocus();
}

void SearchScreen::clearEntry() {
    const QSignalBlocker quiet(Edit1);
    Edit1->clear();
}

QString SearchScreen::searchText() const { return Edit1->text(); }

bool SearchScreen::search() {
    try {
        // A BadEntry is thrown by buildSearch before any row is read, so rows_ and the grid keep
        // the previous search's rows.
        if (!guardedDb([this] { rows_ = runSearch(session_.IBTransaction1(), kind_, criterion_, searchText()); })) {
            return false;
        }
    } catch (const BadEntry& e) {
        ui::messages().show(this, e.message());
        return false;
    }
    if (DBGrid1 != nullptr) fillGrid();
    return true;
}

void SearchScreen::fillGrid() {
    // With signals blocked, setCurrentCell below fires no currentCellChanged while the rows are
    // filled.
    const QSignalBlocker quiet(DBGrid1);
    DBGrid1->clearContents();
    DBGrid1->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        const QStringList& cells = rows_[static_cast<std::size_t>(r)].cells;
        for (int c = 0; c < cells.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (!rows_.empty()) DBGrid1->setCurrentCell(0, 0);
    // An empty result gives -1, which clears the detail line and note.
    showDetails(rows_.empty() ? -1 : 0);
}

void SearchScreen::showDetails(int row) {
    if (LDETAY == nullptr) return;
    const bool valid = row >= 0 && row < static_cast<int>(rows_.size());
    LDETAY->setText(valid ? rows_[static_cast<std::size_t>(row)].detail : QString());
    DBMemo1->setPlainText(valid ? rows_[static_cast<std::size_t>(row)].note : QString());
}

void SearchScreen::criterionChosen(int index) {
    // An index outside the criteria list changes nothing.
    if (index < 0 || index >= static_cast<int>(def_.criteria.size())) return;
    criterion_ = index;
    criteria_->button(index)->setChecked(true);
    *remembered() = QString::number(index);
    clearEntry();
    if (def_.hasList) search();
    Edit1->setFocus();
}

// Without a list, Enter searches and takes the first row. With ARASEK "M" it searches and moves
// the focus to the grid for a row to be picked. Any other ARASEK chooses the current row as it is
// listed.
void SearchScreen::EditReturn() {
    if (!def_.hasList) {
        if (search()) BitBtn1Click();  // the first row found, or the selection message
    } else if (session_.settings.ARASEK == QLatin1String("M")) {
        search();
        DBGrid1->setFocus();
    } else {
        BitBtn1Click();
    }
}

bool SearchScreen::eventFilter(QObject* watched, QEvent* event) {
    // Only with zero rows; otherwise Enter reaches the grid, whose activated signal calls
    // BitBtn1Click.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && DBGrid1->rowCount() == 0) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1Click();
            return true;
        }
    }
    return ui::ModalScreen::eventFilter(watched, event);
}

void SearchScreen::BitBtn1Click() {
    // Without a grid, row 0 is taken, which is the first row found.
    const int row = DBGrid1 != nullptr ? DBGrid1->currentRow() : 0;
    // A row whose number is 0 counts as not found.
    const bool found = row >= 0 && row < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(row)].number != 0;
    // The empty list is checked first, so it gets its own message rather than the not-found one.
    if (rows_.empty()) {
        ui::messages().show(this, QString::fromUtf8(kNothingToChoose));
        return;
    }
    if (!found) {
        ui::messages().show(this, def_.subscriber ? QStringLiteral("DİKKAT! Abone Seçimi Yapılamadı...")
                                                  : QStringLiteral("DİKKAT! Sicil Seçimi Yapılamadı..."));
        return;
    }
    const SearchRow& chosen = rows_[static_cast<std::size_t>(row)];
    // Registry forms hand back 0 as the subscriber number; tag 1 marks a choice.
    result_ = {1, chosen.registry, def_.subscriber ? chosen.number : 0};
    closeWith(1);
}

void SearchScreen::BitBtn2Click() {
    result_ = {};
    closeWith(0);
}

TFRMMUKSEC::TFRMMUKSEC(session::Session& session, QWidget* parent) : SearchScreen(session, SearchKind::MUKSEC, parent) {}

SearchResult TFRMMUKSEC::choose(int MUKARA) {
    // Set before choose(), since prepare runs the search with searchText().
    MUKARA_ = MUKARA;
    return SearchScreen::choose();
}

// The taxpayer number as decimal text; MUKSEC's only criterion is a Number match on :MK.
QString TFRMMUKSEC::searchText() const { return QString::number(MUKARA_); }

}  // namespace mrx::registry
