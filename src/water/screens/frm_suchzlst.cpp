/*
 * Lists the subscriptions that credit::chooserRows returns for a meter number and lets the user
 * pick one. "F5-Seç", the "SEÇ" button and a double-click all lead to BitBtn1Click, which stores
 * the row's ABONENO in chosen_ and closes with 1; "ESC-Çıkış" leaves chosen_ at 0 and closes with
 * 0. rows_ is kept in grid order, so the grid's current row indexes it directly.
 */
#include "water/screens/frm_suchzlst.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"

namespace mrx::water {

TFRMSUCHZLST::TFRMSUCHZLST(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      DBGrid1(ui::makeGrid("DBGrid1", {QStringLiteral("Abone No"), QStringLiteral("Sicil No"),
                                       QStringLiteral("Adı Soyadı"), QStringLiteral("Abone Türü"),
                                       QStringLiteral("Sayaç No"), QStringLiteral("Kart No")})),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Seç"))),
      SpeedButton1(ui::namedButton("SpeedButton1", QStringLiteral("SEÇ"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("ESC-Çıkış"))) {
    setObjectName(QStringLiteral("FRMSUCHZLST"));
    setWindowTitle(QStringLiteral("SU AKILLI SAYAÇ LİSTESİ"));
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1);
    ui::layOut(this, body, {SpeedButton1, BitBtn1, BitBtn2});
    resize(820, 360);

    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMSUCHZLST::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFRMSUCHZLST::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMSUCHZLST::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_Escape, BitBtn2);
    applyScheme();
}

void TFRMSUCHZLST::prepare(const QString& meterNo) {
    setTag(0);
    // The earlier choice and rows are cleared, so a failed query shows an empty list and chosen()
    // gives 0.
    chosen_ = 0;
    rows_.clear();
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        rows_ = credit::chooserRows(tr, meterNo);
        tr.commit();
    });
    std::vector<QStringList> cells;
    // One grid row per entry, in the same order as rows_, so row i of the grid is rows_[i].
    for (const credit::ChooserRow& r : rows_) {
        cells.push_back({QString::number(r.ABONENO), QString::number(r.TEKSICNO), r.ADSOY, r.ADRES, r.SAYACNO,
                         r.KARTNO});
    }
    ui::setGridRows(DBGrid1, cells);
    DBGrid1->setFocus();
}

int TFRMSUCHZLST::showScreen(const QString& meterNo) {
    prepare(meterNo);
    return showModalTag();
}

void TFRMSUCHZLST::BitBtn1Click() {
    const int row = DBGrid1->currentRow();
    // With no current row, or a row past rows_, nothing happens and the screen stays open.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    chosen_ = rows_[static_cast<std::size_t>(row)].ABONENO;
    closeWith(1);
}

void TFRMSUCHZLST::BitBtn2Click() {
    // 0 marks that no subscription was chosen.
    chosen_ = 0;
    closeWith(0);
}

}  // namespace mrx::water
