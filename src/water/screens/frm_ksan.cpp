/*
 * Asks for a virtual card: a subscription number, a card number and a meter number, in digit-only
 * fields of at most 9, 20 and 15 characters. prepare empties the fields and the stored card before
 * each showing. "Kabul" stores the three values in card_ and closes with Tag 1, but only for a
 * positive subscription number. "Vazgeç" or Escape empties the card and closes with Tag 0.
 */
#include "water/screens/frm_ksan.h"

#include <QFormLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::water {

namespace {

// Digits only, as many as the column holds; pasted text meets the same rule.
QLineEdit* digitEdit(const char* name, int length) {
    QLineEdit* edit = ui::namedEdit(name);
    edit->setMaxLength(length);
    // The pattern also matches empty text, so an empty "Abone No" gets through the field and is
    // refused by "Kabul".
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

}  // namespace

TFRMKSAN::TFRMKSAN(QWidget* parent)
    : ui::ModalScreen(parent),
      Edit1(digitEdit("Edit1", 9)),
      Edit2(digitEdit("Edit2", 20)),
      Edit3(digitEdit("Edit3", 15)),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("Kabul"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("Vazgeç"))) {
    setObjectName(QStringLiteral("FRMKSAN"));
    setWindowTitle(QStringLiteral("Sanal Kart Bilgileri"));
    auto* body = new QFormLayout;
    body->addRow(QStringLiteral("Abone No"), Edit1);
    body->addRow(QStringLiteral("Kart No"), Edit2);
    body->addRow(QStringLiteral("Sayac No"), Edit3);
    ui::layOut(this, body, {BitBtn1, BitBtn2});
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMKSAN::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMKSAN::BitBtn2Click);
    addFunctionKey(Qt::Key_Escape, BitBtn2);
    applyScheme();
}

void TFRMKSAN::prepare() {
    setTag(0);
    card_ = {};
    for (QLineEdit* edit : {Edit1, Edit2, Edit3}) edit->clear();
    Edit1->setFocus();
}

int TFRMKSAN::showScreen() {
    prepare();
    return showModalTag();
}

void TFRMKSAN::BitBtn1Click() {
    // toInt gives 0 for empty text. Nine digits always fit an int (999,999,999 < 2,147,483,647),
    // so an entry like "000" is the only other way to reach the refusal.
    const int abone = Edit1->text().toInt();
    if (abone <= 0) {
        ui::messages().show(this, kVirtualCardNoSubscriber);
        Edit1->setFocus();
        return;
    }
    // The card and meter numbers are kept as typed and may be empty.
    card_ = {abone, Edit2->text(), Edit3->text()};
    closeWith(1);
}

void TFRMKSAN::BitBtn2Click() {
    card_ = {};
    closeWith(0);
}

}  // namespace mrx::water
