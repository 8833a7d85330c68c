/*
 * Runs the deposit dialog of a voucher being changed. showFor calls prepare, which loads the
 * subscriber's earlier deposits on the main transaction and puts the offered deposit in the amount
 * box. Each change of that box re-reads the amount sent and redraws both the sent amount and the
 * total. "Enter-Kabul" closes with 1 only when the box reads as an amount; the caller then reads
 * total(). Edit2 is laid out but never read.
 */
#include "desk/screens/frm_fazla.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/form_kit.h"
#include "session/session.h"
#include "desk/screens/box_keys.h"
#include "desk/debts/collection_handover.h"
#include "ui/messages.h"

namespace mrx::desk {

namespace {

// Right alignment and a minimum width of 120 keep the three amounts in one column.
QLabel* amountLabel(const char* name) {
    QLabel* label = ui::namedLabel(name);
    label->setMinimumWidth(120);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

TFRMFAZLA::TFRMFAZLA(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      Edit1(ui::namedEdit("Edit1")),
      Edit2(ui::namedEdit("Edit2")),
      STGON(amountLabel("STGON")),
      STONC(amountLabel("STONC")),
      STTOP(amountLabel("STTOP")),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("Enter-Kabul"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("ESC-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMFAZLA"));
    setWindowTitle(QStringLiteral("EMANET İŞLEMLERİ"));

    auto* sent = new QHBoxLayout;
    sent->addWidget(Edit1);
    sent->addWidget(STGON);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral(" Önceki Emanetler"), STONC);
    form->addRow(QStringLiteral(" Gönderilen Tutar"), sent);
    form->addRow(QStringLiteral(" Toplam Emanet"), STTOP);
    form->addRow(QStringLiteral(" Açıklama"), Edit2);
    ui::layOut(this, form, {BitBtn1, BitBtn2});

    connect(Edit1, &QLineEdit::textChanged, this, &TFRMFAZLA::Edit1Change);
    // Enter goes through the button, so confirming by key gets the same check as a click.
    watchBox(Edit1, {.takes = [](const QString&, QChar key) { return depositBoxTakes(key); },
                     .enter = [this] { BitBtn1->click(); },
                     .leave = {}});
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMFAZLA::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMFAZLA::BitBtn2Click);
    // Escape cancels through the same button as a click, closing with 0.
    addFunctionKey(Qt::Key_Escape, BitBtn2);
    applyScheme();
}

int TFRMFAZLA::showFor(Money deposit, int mukno) {
    prepare(deposit, mukno);
    return showModalTag();
}

void TFRMFAZLA::prepare(Money deposit, int mukno) {
    // The tag is reset so a dialog reused for another voucher does not start with the last
    // outcome.
    setTag(0);
    previous_ = Money{};
    // previous_ is zeroed before the read, so on a database failure the total equals the amount
    // sent. For example, a failed read with 50 sent gives a total of 50.
    guardedDb([&] { previous_ = previousDeposits(session_.IBTransaction1(), mukno); });
    STONC->setText(formatMoney(previous_));
    Edit1->setText(plainAmount(deposit));
    // Called directly because setText emits no textChanged when the box already holds the same
    // text, and the labels would then keep their old values.
    Edit1Change();
    Edit1->selectAll();
    Edit1->setFocus();
}

void TFRMFAZLA::Edit1Change() {
    if (Edit1->text().isEmpty()) {
        // The new text fires textChanged again, and that second pass computes with 0.
        Edit1->setText(QStringLiteral("0"));  // comes back here
        return;
    }
    // Only digits and backspace are typed; a deposit handed in with decimals
    // is read as it stands, and pasted text that is no amount counts nothing
    // until "Enter-Kabul" refuses it.
    sent_ = boxAmount(Edit1->text()).value_or(Money{});
    STGON->setText(formatMoney(sent_));
    STTOP->setText(formatMoney(total()));
}

void TFRMFAZLA::BitBtn1Click() {
    // The box is read again here, so text that is not an amount cannot confirm, even though it
    // counted as 0 while it was typed.
    if (!boxAmount(Edit1->text())) {
        ui::messages().show(this, QString::fromUtf8(kAmountUnreadable));
        Edit1->setFocus();
        return;
    }
    closeWith(1);
}

void TFRMFAZLA::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::desk
