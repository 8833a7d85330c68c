/*
 * Lists the general-accrual accounts (type "6") in a read-only grid, lets the cashier jump to one
 * by typing, and hands back the pick through chosen(). prepare clears the last choice and the
 * search text, then fill reads the rows into rows_, which matches the grid row for row, and the
 * cursor is put on the last row. search moves the cursor to the row that findAccount returns.
 * BitBtn1Click is reached by F5, by Enter in the search box or by a double click; it stores the
 * row's type and code and closes with 1. BitBtn2Click clears the choice and closes with 0.
 */
#include "admin/frm_heslst.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/form_kit.h"
#include "session/session.h"
#include "ui/messages.h"

namespace mrx::admin {

namespace {

// The general-accrual accounts.
constexpr const char* kAccountTur = "6";

}  // namespace

TFRMHESLST::TFRMHESLST(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      DBGrid1(new QTableWidget(0, 4)),
      Edit1(ui::namedEdit("Edit1")),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Seç"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("ESC-Çıkış"))),
      BitBtn3(ui::namedButton("BitBtn3", QStringLiteral("F2-Hesap Ekle"))) {
    setObjectName(QStringLiteral("FRMHESLST"));
    setWindowTitle(QStringLiteral("HESAP TANIMLARI"));
    auto* heading = new QLabel(QStringLiteral("HESAP LİSTESİ"));
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setAlignment(Qt::AlignCenter);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Y.H.Kodu"), QStringLiteral("Yardımcı Hesap Adı"),
                                        QStringLiteral("Kdv"), QStringLiteral("G.B")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The add-account button is placed in the layout but hidden, and no signal or function key is
    // tied to it.
    BitBtn3->hide();

    auto* searchRow = new QFormLayout;
    searchRow->addRow(QStringLiteral("Ara"), Edit1);
    auto* body = new QVBoxLayout;
    body->addWidget(heading);
    body->addWidget(DBGrid1);
    body->addLayout(searchRow);
    ui::layOut(this, body, {BitBtn3, BitBtn1, BitBtn2});

    connect(Edit1, &QLineEdit::textEdited, this, &TFRMHESLST::search);
    // Enter in the search box picks the current row, so typing a code and pressing Enter chooses
    // it without touching the grid.
    connect(Edit1, &QLineEdit::returnPressed, this, &TFRMHESLST::BitBtn1Click);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMHESLST::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMHESLST::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_Escape, BitBtn2);
    applyScheme();
}

int TFRMHESLST::showScreen() {
    prepare();
    return showModalTag();
}

void TFRMHESLST::prepare() {
    setTag(0);
    chosen_ = {};
    Edit1->clear();
    fill();
    // When accounts were read, the cursor starts on the last one. When none were read, the row is
    // -1, and BitBtn1Click's range check refuses it.
    DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, 0);
    Edit1->setFocus();
}

void TFRMHESLST::fill() {
    rows_.clear();
    // If reading fails inside guardedDb, rows_ stays empty from the clear above, and the grid is
    // given zero rows.
    guardedDb([this] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        rows_ = readAccounts(tr, QString::fromLatin1(kAccountTur));
        tr.commit();
    });
    DBGrid1->setRowCount(static_cast<int>(rows_.size()));
    int row = 0;
    for (const AccountRow& account : rows_) {
        int column = 0;
        for (const QString& cell : {account.YHKOD, account.YHADI, account.KDV, account.GEC}) {
            DBGrid1->setItem(row, column++, new QTableWidgetItem(cell));
        }
        ++row;
    }
}

void TFRMHESLST::search(const QString& text) {
    const int row = findAccount(rows_, text);
    // Text that matches no account leaves the cursor where it is. On a match, the current column
    // is kept, or column 0 is used when none is current.
    if (row >= 0) DBGrid1->setCurrentCell(row, DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
}

void TFRMHESLST::BitBtn1Click() {
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const AccountRow& account = rows_[static_cast<std::size_t>(row)];
    // A row without a code is not a choice, so the screen stays open.
    if (account.YHKOD.isEmpty()) return;
    chosen_ = {QString::fromLatin1(kAccountTur), account.YHKOD};
    closeWith(1);
}

void TFRMHESLST::BitBtn2Click() {
    chosen_ = {};
    closeWith(0);
}

}  // namespace mrx::admin
