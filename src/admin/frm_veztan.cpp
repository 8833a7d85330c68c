/*
 * Edits the cashier desks in the upper grid and the users allowed at the current desk in the lower
 * one. Each change is written at once into tr_, a transaction that prepare opens; BitBtn1Click
 * commits it and BitBtn2Click rolls it back. Editing a desk row only marks it in pendingDesk_.
 * postDesk writes that row when the cursor leaves the row, when focus leaves the grid, or when F5
 * is pressed. filling_ is raised around the code's own changes to the grids, so the itemChanged
 * and currentCellChanged handlers ignore them. Each grid ends in an empty row where a new desk or
 * user is entered.
 */
#include "admin/frm_veztan.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "admin/column_text.h"
#include "ui/form_kit.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "common/win1254.h"
#include "ui/messages.h"

namespace mrx::admin {

namespace {

// The column order of the desk grid, matching the headers given in the constructor.
enum DeskColumn { kVezno, kVezne, kSeri, kMakno };

// The stored desk number of a row sits beside its number cell; 0 for the
// row a new desk is typed into.
constexpr int kStoredRole = Qt::UserRole;
// The user number (USERS.HNO) of a row of the users' grid; -1 for none.
constexpr int kUserRole = Qt::UserRole;

// The users' grid edits its one column with a drop-down of every user.
class UserDelegate : public QStyledItemDelegate {
public:
    // users_ refers to the screen's allUsers_, so every editor opened lists the users read by the
    // last prepare.
    UserDelegate(const std::vector<UserChoice>& users, QObject* parent)
        : QStyledItemDelegate(parent), users_(users) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("DBLookupComboBox1"));
        for (const UserChoice& user : users_) box->addItem(user.ACIK, user.HNO);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // An item whose user number matches no entry, such as -1 on the empty row, gets index -1,
        // which opens the editor with nothing selected.
        box->setCurrentIndex(box->findData(index.data(kUserRole)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const auto* box = static_cast<QComboBox*>(editor);
        // Leaving the editor with nothing picked keeps the cell as it was, and no data is written.
        if (box->currentIndex() < 0) return;
        // The shown name and the user number are set together, so userChosen finds the new number
        // in the item it receives.
        model->setItemData(index, {{Qt::DisplayRole, box->currentText()}, {kUserRole, box->currentData()}});
    }

private:
    const std::vector<UserChoice>& users_;
};

QTableWidget* grid(const char* name, const QStringList& headers) {
    auto* g = new QTableWidget(0, static_cast<int>(headers.size()));
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(headers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    // ActionsContextMenu makes the right-click menu list the grid's actions, here the one that
    // deleteItem adds.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    return g;
}

QAction* deleteItem(const char* name, QTableWidget* owner) {
    // The grid is the action's parent, so the action is deleted along with the grid.
    auto* action = new QAction(QStringLiteral("Tanım Sil"), owner);
    action->setObjectName(QLatin1String(name));
    owner->addAction(action);
    return action;
}

// Hands an editor still open in the grid its value, as leaving the cell does.
void commitEditor(QTableWidget* grid) {
    // With no editor open on the current cell, the grid holds no unwritten value, and there is
    // nothing to do.
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    if (editor == nullptr) return;
    // commitData writes the editor's value into the item, which raises the handlers that mark a
    // desk pending or store a user. closeEditor then takes the editor down.
    emit grid->itemDelegate()->commitData(editor);
    emit grid->itemDelegate()->closeEditor(editor);
}

}  // namespace

TFRMVEZTAN::TFRMVEZTAN(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      DBGrid1(grid("DBGrid1", {QStringLiteral("Vezne No"), QStringLiteral("Açıklama"), QStringLiteral("Seri No"),
                               QStringLiteral("Makbuz No")})),
      DBGrid2(grid("DBGrid2", {QStringLiteral("Kullanıcı")})),
      N1(deleteItem("N1", DBGrid1)),
      N2(deleteItem("N2", DBGrid2)),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMVEZTAN"));
    setWindowTitle(QStringLiteral("VEZNETANIMLARI"));
    auto* body = new QVBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("VEZNE TANIMLARI")));
    body->addWidget(DBGrid1);
    body->addWidget(new QLabel(QStringLiteral("YETKİLİ KULLANICILAR")));
    body->addWidget(DBGrid2);
    ui::layOut(this, body, {BitBtn1, BitBtn2});

    // Any cell edit not made by the code marks its row as the one postDesk must write.
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_) pendingDesk_ = item->row();
    });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) { deskRowChanged(row, previous); });
    // Leaving the desk grid posts its pending edit.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus moving inside the grid, including into a cell editor, which is a descendant of the
        // grid, does not count as leaving it.
        const auto inDesks = [this](QWidget* w) { return w != nullptr && (w == DBGrid1 || DBGrid1->isAncestorOf(w)); };
        // Focus going nowhere (now is null) posts nothing, and neither does any focus change while
        // the screen is hidden.
        if (isVisible() && inDesks(old) && now != nullptr && !inDesks(now)) postDesk();
    });
    DBGrid2->setItemDelegate(new UserDelegate(allUsers_, DBGrid2));
    connect(DBGrid2, &QTableWidget::itemChanged, this, &TFRMVEZTAN::userChosen);
    connect(N1, &QAction::triggered, this, &TFRMVEZTAN::N1Click);
    connect(N2, &QAction::triggered, this, &TFRMVEZTAN::N2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMVEZTAN::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMVEZTAN::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    applyScheme();
}

TFRMVEZTAN::~TFRMVEZTAN() = default;

int TFRMVEZTAN::showScreen() {
    prepare();
    return showModalTag();
}

void TFRMVEZTAN::prepare() {
    setTag(0);
    pendingDesk_ = -1;
    guardedDb([this] {
        // Each opening starts a new transaction, and every later write of the screen goes through
        // it.
        tr_ = std::make_unique<data::Transaction>(session_.IBDATABASE());
        allUsers_ = deskUserChoices(*tr_, session_.definitions.UDUR == "1");
        fillDesks();
    });
    applyRights();
}

void TFRMVEZTAN::applyRights() {
    // When no rights entry applies, rights is empty and every action is allowed. Otherwise saving
    // needs change rights, and both deletes need delete rights.
    const auto rights = session::applicableRights(session_.rights, session_.definitions.UDUR == "1", "53");
    BitBtn1->setEnabled(!rights || rights->mayChange());
    N1->setEnabled(!rights || rights->mayDelete());
    N2->setEnabled(!rights || rights->mayDelete());
}

bool TFRMVEZTAN::refuse(const char* message) {
    ui::messages().show(this, QString::fromUtf8(message));
    return false;
}

void TFRMVEZTAN::fillDesks() {
    // appendDeskRow keeps filling_ raised here. The empty new-desk row is added after all the
    // stored desks.
    filling_ = true;
    DBGrid1->setRowCount(0);
    for (const DeskRow& desk : readDesks(*tr_)) appendDeskRow(desk, true);
    appendDeskRow({}, false);
    filling_ = false;
    // The cursor starts on the first row's description, and loadUsers then shows that desk's
    // users.
    DBGrid1->setCurrentCell(0, kVezne);
    loadUsers();
}

void TFRMVEZTAN::appendDeskRow(const DeskRow& desk, bool stored) {
    // Saving and restoring the caller's flag means that a call from fillDesks or postDesk, which
    // already raise filling_, does not lower it partway through.
    const bool wasFilling = filling_;
    filling_ = true;
    const int row = DBGrid1->rowCount();
    DBGrid1->insertRow(row);
    // The new-desk row shows empty number cells rather than 0.
    const QStringList cells{stored ? QString::number(desk.VEZNO) : QString(), desk.VEZNE, desk.SERI,
                            stored ? QString::number(desk.MAKNO) : QString()};
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
        DBGrid1->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    QTableWidgetItem* key = DBGrid1->item(row, kVezno);
    // A stored role of 0 marks an unstored row. storedVezno returns that 0, and postDesk then
    // inserts the row instead of updating it.
    key->setData(kStoredRole, stored ? desk.VEZNO : 0);
    // A stored desk keeps its number: its users and receipts refer to it.
    if (stored) key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    filling_ = wasFilling;
}

int TFRMVEZTAN::storedVezno(int row) const {
    const QTableWidgetItem* key = DBGrid1->item(row, kVezno);
    // A missing item, as for row -1, counts as unstored.
    return key == nullptr ? 0 : key->data(kStoredRole).toInt();
}

bool TFRMVEZTAN::postDesk() {
    const int row = pendingDesk_;
    // Nothing pending, a row index that is out of range, or no open transaction counts as success,
    // so callers carry on.
    if (row < 0 || row >= DBGrid1->rowCount() || !tr_) return true;
    const auto vezno = parseDeskNumber(DBGrid1->item(row, kVezno)->text());
    const auto makno = parseDeskCounter(DBGrid1->item(row, kMakno)->text());
    if (!vezno || !makno) return refuse(kBadDeskRow);
    const DeskRow desk{*vezno, DBGrid1->item(row, kVezne)->text(), DBGrid1->item(row, kSeri)->text(), *makno};
    if (!inWin1254(desk.VEZNE) || !inWin1254(desk.SERI)) return refuse(kForeignLetters);
    if (!deskTextsFit(desk)) return refuse(kDeskTextTooLong);
    // Example: desk 7 typed into the empty row has a stored number of 0, so insertDesk is tried. A
    // false result from insertDesk shows kDeskTaken, and the lambda returns false.
    const bool fresh = storedVezno(row) == 0;
    const bool written = guardedDb([&] {
        if (fresh) return insertDesk(*tr_, desk) || refuse(kDeskTaken);
        updateDesk(*tr_, desk);
        return true;
    });
    // On failure pendingDesk_ stays set, so the same row is posted again on the next attempt.
    if (!written) return false;
    pendingDesk_ = -1;
    // A newly inserted desk gets its stored number and a locked number cell, and a fresh empty row
    // is appended. Its users are loaded only if the cursor is still on it, because until now
    // storedVezno gave 0 for that row.
    if (fresh) {
        filling_ = true;
        QTableWidgetItem* key = DBGrid1->item(row, kVezno);
        key->setData(kStoredRole, desk.VEZNO);
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        filling_ = false;
        appendDeskRow({}, false);
        if (DBGrid1->currentRow() == row) loadUsers();
    }
    return true;
}

void TFRMVEZTAN::deskRowChanged(int row, int previous) {
    // When row equals previous, the cursor moved within the same row, and nothing is posted.
    if (filling_ || row == previous) return;
    if (previous >= 0 && previous == pendingDesk_ && !postDesk()) {
        // Stays on the refused row, as a data grid does.
        QTimer::singleShot(0, this, [this, previous] { DBGrid1->setCurrentCell(previous, kVezne); });
        return;
    }
    loadUsers();
}

void TFRMVEZTAN::loadUsers() {
    filling_ = true;
    DBGrid2->setRowCount(0);
    deskUsers_.clear();
    // A desk not yet stored shows no user rows at all, not even the empty one.
    const int vezno = storedVezno(DBGrid1->currentRow());
    if (vezno != 0 && tr_) {
        guardedDb([&] {
            for (const UserChoice& user : readDeskUsers(*tr_, vezno)) {
                deskUsers_.push_back(user.HNO);
                addUserRow(user.HNO);
            }
            addUserRow(-1);  // the row a new user is chosen in
        });
    }
    filling_ = false;
}

void TFRMVEZTAN::addUserRow(int usrno) {
    const bool wasFilling = filling_;
    filling_ = true;
    const int row = DBGrid2->rowCount();
    DBGrid2->insertRow(row);
    auto* item = new QTableWidgetItem;
    DBGrid2->setItem(row, 0, item);
    showUser(item, usrno);
    filling_ = wasFilling;
}

void TFRMVEZTAN::showUser(QTableWidgetItem* item, int usrno) {
    const bool wasFilling = filling_;
    filling_ = true;
    QString name;
    for (const UserChoice& user : allUsers_) {
        // An unknown number, -1 included, shows an empty name. If several entries match, the last
        // one wins.
        if (user.HNO == usrno) name = user.ACIK;
    }
    // Raising filling_ here keeps userChosen from treating this display as a choice.
    DBGrid2->model()->setItemData(DBGrid2->indexFromItem(item), {{Qt::DisplayRole, name}, {kUserRole, usrno}});
    filling_ = wasFilling;
}

void TFRMVEZTAN::userChosen(QTableWidgetItem* item) {
    if (filling_ || !tr_) return;
    const int row = item->row();
    // Rows past the stored users form the empty row, where a choice adds a user. On any other row,
    // a choice replaces that row's user.
    const bool fresh = row >= static_cast<int>(deskUsers_.size());
    const int before = fresh ? -1 : deskUsers_[static_cast<std::size_t>(row)];
    const int usrno = item->data(kUserRole).toInt();
    const int vezno = storedVezno(DBGrid1->currentRow());
    // Picking the user that is already there writes nothing.
    if (usrno == before) return;
    // A new desk takes users once it is posted (on leaving its row or the grid).
    if (vezno == 0 || usrno < 0) {
        // The cell goes back to the stored user, or to empty on the new row.
        showUser(item, before);
        return;
    }
    // A failed write also puts the cell back, so the grid again shows what tr_ holds.
    if (!guardedDb([&] { fresh ? insertDeskUser(*tr_, vezno, usrno) : changeDeskUser(*tr_, vezno, before, usrno); })) {
        showUser(item, before);
        return;
    }
    if (!fresh) {
        deskUsers_[static_cast<std::size_t>(row)] = usrno;
        return;
    }
    // A user added on the empty row becomes a stored row, and a new empty row follows for the next
    // user.
    deskUsers_.push_back(usrno);
    addUserRow(-1);
}

void TFRMVEZTAN::N1Click() {
    const int row = DBGrid1->currentRow();
    const int vezno = storedVezno(row);
    if (row < 0 || vezno == 0) return;  // nothing stored to delete
    // The desk that this workstation's settings name cannot be deleted.
    if (vezno == session_.settings.VEZNO) {
        ui::messages().show(this, QString::fromUtf8(kOwnDeskMessage));
        return;
    }
    if (!ui::messages().ask(this, QString::fromUtf8(kDeleteQuestion))) return;
    if (!guardedDb([&] { deleteDesk(*tr_, vezno); })) return;
    // A pending edit of the deleted row is dropped. A pending row below it moves up by one, along
    // with the grid.
    if (pendingDesk_ == row) pendingDesk_ = -1;
    filling_ = true;
    DBGrid1->removeRow(row);
    filling_ = false;
    if (pendingDesk_ > row) --pendingDesk_;
    // Users are reloaded for whichever row is current after the removal.
    loadUsers();
}

void TFRMVEZTAN::N2Click() {
    const int row = DBGrid2->currentRow();
    const int vezno = storedVezno(DBGrid1->currentRow());
    if (row < 0 || row >= static_cast<int>(deskUsers_.size()) || vezno == 0) return;
    if (!ui::messages().ask(this, QString::fromUtf8(kDeleteQuestion))) return;
    if (!guardedDb([&] { deleteDeskUser(*tr_, vezno, deskUsers_[static_cast<std::size_t>(row)]); })) return;
    // Reloading rebuilds the rows and deskUsers_, so the two stay aligned after the removal.
    loadUsers();
}

void TFRMVEZTAN::BitBtn1Click() {
    // Saving is refused when rights disabled the button or when the transaction is already gone.
    if (!BitBtn1->isEnabled() || !tr_) return;
    // Open editors are committed first, so their values reach the grids, and a desk row edited in
    // one is marked pending before postDesk runs.
    commitEditor(DBGrid1);
    commitEditor(DBGrid2);
    // A refused desk row keeps the screen open, with nothing committed.
    if (!postDesk()) return;
    const bool saved = guardedDb([this] {
        tr_->commit();
        tr_.reset();
        reloadOwnDesk(session_);
    });
    // The screen stays only if tr_ is still held, meaning the commit itself failed. A failure
    // after the reset, such as in reloadOwnDesk, still closes with 1.
    if (!saved && tr_) return;  // not committed: the screen stays
    closeWith(1);
}

void TFRMVEZTAN::BitBtn2Click() {
    // Rolling back undoes every desk and user write of this opening. The screen closes even if the
    // rollback fails.
    guardedDb([this] {
        if (tr_) tr_->rollback();
    });
    tr_.reset();
    closeWith(0);
}

}  // namespace mrx::admin
