/*
 * Lets the operator pick a desk from table VEZNE. prepare loads every row ordered by VEZNO and
 * puts the cursor on the current desk. "F5-Seç" or a double click takes the highlighted VEZNO and
 * closes with 1, and "ESC-Çıkış" closes with 0. choose returns chosen_, which keeps the current
 * desk number unless a row was taken.
 */
#include "app/frm_vez.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/frm_psswd.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::app {

namespace {

// Index of the VEZNO column, used both to find the current desk and to read the chosen one.
constexpr int kVeznoColumn = 0;

}  // namespace

TFRMVEZ::TFRMVEZ(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      DBGrid1(new QTableWidget(0, 4)),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Seç"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("ESC-Çıkış"))) {
    setObjectName(QStringLiteral("FRMVEZ"));
    setWindowTitle(QStringLiteral("VEZNE SEÇİMİ"));
    auto* heading = new QLabel(QStringLiteral("TANIMLI VEZNE LİSTESİ"));
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setAlignment(Qt::AlignCenter);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Vezne No"), QStringLiteral("Vezne Açıklaması"),
                                        QStringLiteral("Makbuz Seri"), QStringLiteral("Makbuz No")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* body = new QVBoxLayout;
    body->addWidget(heading);
    body->addWidget(DBGrid1);
    ui::layOut(this, body, {BitBtn1, BitBtn2});

    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMVEZ::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMVEZ::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_Escape, BitBtn2);
    applyScheme();
}

int TFRMVEZ::choose(int currentVezno) {
    prepare(currentVezno);
    showModalTag();
    // On leaving without a choice, this is still the number passed in.
    return chosen_;
}

void TFRMVEZ::prepare(int currentVezno) {
    // Set first, so leaving returns the desk passed in.
    chosen_ = currentVezno;
    setTag(0);
    fill();
    int currentRow = 0;
    // Every row is compared, so the last match wins. With no match the cursor stays on row 0; for
    // current desk 3 and rows 1, 2, 3 it lands on row 2.
    for (int row = 0; row < DBGrid1->rowCount(); ++row) {
        if (DBGrid1->item(row, kVeznoColumn)->text() == QString::number(currentVezno)) currentRow = row;
    }
    DBGrid1->setCurrentCell(currentRow, kVeznoColumn);
    DBGrid1->setFocus();
}

void TFRMVEZ::fill() {
    // The table is emptied before every load, so each showing reads VEZNE afresh.
    DBGrid1->setRowCount(0);
    guardedDb([this] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        data::Statement st(tr, "SELECT VEZNO,VEZNE,SERI,MAKNO FROM VEZNE V ORDER BY VEZNO");
        while (st.next()) {
            const int row = DBGrid1->rowCount();
            DBGrid1->insertRow(row);
            int column = 0;
            // Cells go in the same order as the header: number, description, series and receipt
            // number.
            for (const QString& cell : {QString::number(st.integer("VEZNO")), st.text("VEZNE"), st.text("SERI"),
                                        QString::number(st.integer("MAKNO"))}) {
                DBGrid1->setItem(row, column++, new QTableWidgetItem(cell));
            }
        }
        tr.commit();
    });
}

void TFRMVEZ::BitBtn1Click() {
    const QTableWidgetItem* item = DBGrid1->item(DBGrid1->currentRow(), kVeznoColumn);
    if (item == nullptr) return;  // no desk defined: nothing to choose
    // Reads the desk number back from the text of the VEZNO cell.
    chosen_ = item->text().toInt();
    closeWith(1);
}

void TFRMVEZ::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::app
