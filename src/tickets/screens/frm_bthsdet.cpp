/*
 * Shows one saved ticket collection read-only and can print its receipt again. prepare reads the
 * voucher into detail_, fills the labels and grid from it, and places the window relative to the
 * parent list. The print button works only from detail_, so it needs a prepare whose read
 * succeeded.
 */
#include "tickets/screens/frm_bthsdet.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/datetime.h"
#include "tickets/screens/ticket_print.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace mrx::tickets {

namespace {

// Sunken framed labels, as the read-only fields of this screen.
QLabel* sunken(const char* name) {
    QLabel* l = ui::namedLabel(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(220);
    return l;
}

}  // namespace

TFRMBTHSDET::TFRMBTHSDET(session::Session& session, desk::ReceiptRoute route, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), route_(std::move(route)) {
    buildWidgets();
    applyScheme();
}

void TFRMBTHSDET::buildWidgets() {
    setObjectName(QStringLiteral("FRMBTHSDET"));
    setWindowTitle(QStringLiteral("BİLET TAHSİLAT DETAYI"));
    STMAKNO = sunken("STMAKNO");
    STTARIH = sunken("STTARIH");
    STADSOY = sunken("STADSOY");
    STTHSDAR = sunken("STTHSDAR");
    STTOPLAM = ui::totalLabel("STTOPLAM", 120);
    auto* head = new QGroupBox;
    auto* fields = new QFormLayout(head);
    fields->addRow(QStringLiteral("Makbuz No"), STMAKNO);
    fields->addRow(QStringLiteral("Tarih"), STTARIH);
    fields->addRow(QStringLiteral("Bilet Mükellefi"), STADSOY);
    fields->addRow(QStringLiteral("Tahsildar"), STTHSDAR);
    fields->addRow(QStringLiteral("Toplam"), STTOPLAM);
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Bilet Cinsi"), QStringLiteral("Bilet No"),
                                       QStringLiteral("Tutar")});
    DBGrid1->setColumnWidth(0, 220);
    auto* body = new QVBoxLayout;
    body->addWidget(head);
    body->addWidget(DBGrid1, 1);
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("Fiş Yazdır"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("Çıkış"));
    ui::layOut(this, body, {BitBtn1, BitBtn2});
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMBTHSDET::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMBTHSDET::BitBtn2Click);
    addFunctionKey(Qt::Key_Escape, BitBtn2);
    resize(560, 420);
}

void TFRMBTHSDET::prepare(int thsfisno) {
    // Reset first, so a failed read shows an empty voucher, and printing is blocked because
    // THSFISNO is no longer positive.
    detail_ = {};
    guardedDb([&] { detail_ = readDetail(session_.IBTransaction1(), thsfisno); });
    showDetail();
    // Example: a list at (100, 80) puts the detail at (250, 205). Without a parent, the default
    // position stays.
    if (QWidget* list = parentWidget()) move(list->pos() + QPoint(kDetailLeft, kDetailTop));
}

void TFRMBTHSDET::showDetail() {
    const VoucherDetail& d = detail_;
    // A zero receipt number or an invalid date shows as blank, not as "0" or a bad date.
    STMAKNO->setText(d.MAKNO ? QString::number(d.MAKNO) : QString());
    STTARIH->setText(d.TARIH.isValid() ? formatDate(d.TARIH) : QString());
    STADSOY->setText(d.ADSOY);
    STTHSDAR->setText(d.Tahsildar);
    STTOPLAM->setText(formatMoney(d.TUTAR));
    std::vector<QStringList> rows;
    rows.reserve(d.ranges.size());
    for (const PaidRange& r : d.ranges) rows.push_back({r.ACIK, r.BLTNO, formatMoney(r.TUTAR)});
    ui::setGridRows(DBGrid1, rows);
}

void TFRMBTHSDET::BitBtn1Click() {
    // A non-positive number means no voucher was read, so there is nothing to print.
    if (detail_.THSFISNO <= 0) return;
    // The printer is chosen before the receipt is read, so cancelling does no database work.
    const std::optional<QPrinterInfo> printer = chooseTicketPrinter(*this, route_);
    if (!printer) return;
    TicketReceipt receipt;
    // The receipt is rebuilt from the stored detail, and the sender prints it under the same
    // receipt number.
    if (!guardedDb([&] { receipt = reprint(session_.IBTransaction1(), detail_); })) return;
    for (const QString& text : sendTicketReceipt(session_, receipt, *printer, route_, detail_.MAKNO))
        ui::messages().show(this, text);
}

void TFRMBTHSDET::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::tickets
