/*
 * Lists collection receipts between a first and a last receipt number for the session's year and
 * desk. activate() prefills the range with today's first and last receipt numbers and queries
 * once. After that, Return in the first field moves to the second, and Return there runs
 * SORGULA(). SORGULA() builds a ReceiptListRequest from the fields and settings, reads list_, and
 * refills the grid and the total.
 */
#include "reports/screens/frm_maklst.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/datetime.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/screens/list_inputs.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"

namespace mrx::reports {

TFRMMAKLST::TFRMMAKLST(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMMAKLST"));
    setWindowTitle(QStringLiteral("MAKBUZ LİSTESİ"));
    MaskEdit1 = ui::namedEdit("MaskEdit1");
    MaskEdit2 = ui::namedEdit("MaskEdit2");
    auto* secondCaption = new QLabel(QStringLiteral("Son Makbuz No"));
    showRangeFields(MaskEdit1, MaskEdit2, secondCaption, false, false);
    LVEZNO = ui::namedLabel("LVEZNO");
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Ortak Sicil No"),
                                       QStringLiteral("Mükellef No"), QStringLiteral("Adı ve Soyadı"),
                                       QStringLiteral("Ths. Fiş No"), QStringLiteral("Makbuz No"),
                                       QStringLiteral("Vz. No"), QStringLiteral("Tahsil Türü"),
                                       QStringLiteral("Fiş Türü"), QStringLiteral("Tahsil Tarihi"),
                                       QStringLiteral("Tahsilat Tutarı")});
    STTOPTHS = ui::totalLabel("STTOPTHS", 120);
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("İlk Makbuz No")), 0, 0);
    fields->addWidget(MaskEdit1, 0, 1);
    fields->addWidget(secondCaption, 0, 2);
    fields->addWidget(MaskEdit2, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Vezne No.:")), 0, 4);
    fields->addWidget(LVEZNO, 0, 5);
    fields->setColumnStretch(6, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(fields);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTOPTHS}));
    ui::layOut(this, body, {BitBtn1});
    resize(900, 600);
    // MaskEdit2 is the context object, so the connection ends if that field is destroyed.
    connect(MaskEdit1, &QLineEdit::returnPressed, MaskEdit2, [this] { MaskEdit2->setFocus(); });
    connect(MaskEdit2, &QLineEdit::returnPressed, this, &TFRMMAKLST::SORGULA);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMMAKLST::BitBtn1Click);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    applyScheme();
}

void TFRMMAKLST::activate() {
    // The total shows "0" until SORGULA() replaces it.
    STTOPTHS->setText(QStringLiteral("0"));
    LVEZNO->setText(QString::number(session_.settings.VEZNO));
    lists::DayReceipts today;
    // A failed read falls back to a default DayReceipts, whose numbers are written into both
    // fields as they are.
    if (!guardedDb([&] { today = lists::receiptsOf(session_.IBTransaction1(), programClock().today()); })) today = {};
    MaskEdit1->setText(QString::number(today.first));
    MaskEdit2->setText(QString::number(today.last));
    // Queried at once so the screen opens with today's receipts already listed.
    SORGULA();
    MaskEdit1->setFocus();
}

void TFRMMAKLST::SORGULA() {
    // Trimmed text that is not a number gives 0 through toInt, e.g. "12a" sends 0 as that end of
    // the range. The desk-mode flag is true only when VEZNEMOD is "E", and the session's desk
    // number is sent either way.
    const lists::ReceiptListRequest request{MaskEdit1->text().trimmed().toInt(), MaskEdit2->text().trimmed().toInt(),
                                            session_.settings.YIL.toInt(), session_.settings.APTUR,
                                            session_.definitions.VEZNEMOD == QLatin1String("E"),
                                            session_.settings.VEZNO};
    // A failed read empties the list, so neither the grid nor the total shows stale rows.
    if (!guardedDb([&] { list_ = lists::readReceiptList(session_.IBTransaction1(), request); })) list_ = {};
    std::vector<QStringList> rows;
    rows.reserve(list_.rows.size());
    for (const dispatch::DispatchRow& r : list_.rows) {
        rows.push_back({QString::number(r.TEKSICNO),
                        QString::number(r.MUKNO), r.BILGI(), QString::number(r.THSFISNO), QString::number(r.MAKNO),
                        QString::number(r.VEZNO), dispatch::paymentText(r.ODTUR), dispatch::voucherKindText(r.THSTUR),
                        formatDate(r.TARIH), formatMoney(r.TOPTHS)});
    }
    ui::setGridRows(DBGrid1, rows);
    // Set after the grid so both show the same read.
    STTOPTHS->setText(formatMoney(list_.STTOPTHS));
}

void TFRMMAKLST::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
