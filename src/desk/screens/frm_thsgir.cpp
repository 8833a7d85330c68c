/*
 * Edits the amount to collect in a small modal dialog. showFor fills the box with the current
 * THSTUTAR, shows the dialog, and writes the amount back only when the tag is 1. Edit1Change keeps
 * Label2 showing the formatted amount while the user types. "F5-Kayıt" closes with 1 only when
 * amount() reads the text. Otherwise it shows a message that tells a negative amount from
 * unreadable text, and the dialog stays open.
 */
#include "desk/screens/frm_thsgir.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/form_kit.h"
#include "desk/screens/box_keys.h"
#include "desk/debts/collection_handover.h"
#include "ui/messages.h"

namespace mrx::desk {

TFRMTHSGIR::TFRMTHSGIR(QWidget* parent)
    : ui::ModalScreen(parent),
      Edit1(ui::namedEdit("Edit1")),
      Label2(new QLabel),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMTHSGIR"));
    setWindowTitle(QStringLiteral("TAHSİL TUTARI"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setMinimumWidth(120);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* row = new QHBoxLayout;
    row->addWidget(Edit1);
    row->addWidget(Label2);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tahsil Tutarı"), row);
    ui::layOut(this, form, {BitBtn1, BitBtn2});

    connect(Edit1, &QLineEdit::textChanged, this, &TFRMTHSGIR::Edit1Change);
    // amountBoxTakes decides which input the box accepts. Enter runs Edit1Enter, and leaving the
    // box does nothing.
    watchBox(Edit1, {.takes = amountBoxTakes, .enter = [this] { Edit1Enter(); }, .leave = {}});
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTHSGIR::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTHSGIR::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    applyScheme();
}

int TFRMTHSGIR::showFor(CollectionHandover& values) {
    prepare(values.THSTUTAR);
    const int tag = showModalTag();
    // The old amount is kept if the text cannot be read. Tag 1 is only set once amount() has a
    // value, so normally the typed amount is written back.
    if (tag == 1) values.THSTUTAR = amount().value_or(values.THSTUTAR);
    return tag;
}

void TFRMTHSGIR::prepare(Money current) {
    // The tag is reset to 0 before each showing, so a 1 left from an earlier showing cannot count
    // as a confirmation.
    setTag(0);
    Edit1->setText(plainAmount(current));
    // setText does not emit textChanged when the text is the same, so the label is refreshed
    // directly here.
    Edit1Change();
    // All of the text is selected, so the first key typed replaces the old amount.
    Edit1->selectAll();
    Edit1->setFocus();
}

std::optional<Money> TFRMTHSGIR::amount() const { return amountToCollect(Edit1->text()); }

void TFRMTHSGIR::Edit1Change() {
    const std::optional<Money> typed = amount();
    Label2->setText(typed ? formatMoney(*typed) : QString());
}

void TFRMTHSGIR::Edit1Enter() {
    if (isBlankAmount(Edit1->text())) return;  // the focus stays in the box
    BitBtn1->click();
}

void TFRMTHSGIR::BitBtn1Click() {
    // Text that is not an amount must not pass for 0, which would collect
    // everything picked.
    if (!amount()) {
        // The text is parsed a second time to pick the message. If parseMoney reads it but the
        // value is negative, the "negative" text is shown; for example, "-5" gives kAmountNegative
        // and "abc" gives kAmountUnreadable.
        const std::optional<Money> typed = parseMoney(Edit1->text());
        const bool negative = typed && typed->isNegative();
        ui::messages().show(this, QString::fromUtf8(negative ? kAmountNegative : kAmountUnreadable));
        Edit1->setFocus();
        return;
    }
    closeWith(1);
}

// Cancelling leaves THSTUTAR unchanged, because showFor writes back only on tag 1.
void TFRMTHSGIR::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::desk
