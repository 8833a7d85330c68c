/*
 * Builds the screen listing one subscription's credit movements and fills it. prepare reads the
 * history in one read-only transaction, then fills the four-column grid and the average label from
 * it. showScreen runs prepare and then shows the screen modally. "ESC-Çıkış" or Escape closes it
 * with Tag 0.
 */
#include "water/screens/frm_kredilst.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/datetime.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "water/credit/credit_ledger.h"

namespace mrx::water {

TFRMKREDILST::TFRMKREDILST(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      DBGrid1(ui::makeGrid("DBGrid1", {QStringLiteral("Tarihi"), QStringLiteral("Açıklama"),
                                       QStringLiteral("Tutarı"), QStringLiteral("Kredi (Litre)")})),
      LORT(ui::totalLabel("LORT", 120)),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"))) {
    setObjectName(QStringLiteral("FRMKREDILST"));
    setWindowTitle(QStringLiteral("KREDİ HAREKETLERİ"));
    // Only the "Açıklama" column stretches; the date, amount and litre columns keep their widths.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* average = new QFormLayout;
    average->addRow(QStringLiteral("Aylık Ortalama Tüketim"), LORT);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1);
    body->addLayout(average);
    ui::layOut(this, body, {BitBtn1});
    resize(640, 400);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { closeWith(0); });
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    applyScheme();
}

void TFRMKREDILST::prepare(int ABONENO) {
    setTag(0);
    credit::CreditHistory history;
    // If the read fails, `history` stays default-constructed, so the grid is emptied rather than
    // left showing an earlier subscription's rows.
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        history = credit::creditHistory(tr, ABONENO);
        tr.commit();
    });
    std::vector<QStringList> cells;
    for (const credit::HistoryRow& r : history.rows) {
        cells.push_back({formatDate(r.TARIH), r.ACIK, formatMoney(r.TUTAR), credit::litreText(r.LITRE)});
    }
    ui::setGridRows(DBGrid1, cells);
    // Set after setGridRows, which creates each row's items; column 3 holds the litre text.
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        DBGrid1->item(r, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);  // litres
    }
    // The average label is filled even when there are no rows.
    LORT->setText(credit::averageText(history.monthlyAverage));
}

int TFRMKREDILST::showScreen(int ABONENO) {
    prepare(ABONENO);
    return showModalTag();
}

}  // namespace mrx::water
