/*
 * A modal screen where one occupation name of at most 20 characters is typed and passed to
 * addOccupation; F5 and F6 press its save and cancel buttons. prepare must run before each showing
 * to clear the field and the code. After a close with 1, YENIMESKOD holds the new code.
 */
#include "registry/frm_mesekle.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "registry/record/sicil_save.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::registry {

TFRMMESEKLE::TFRMMESEKLE(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      DBEdit1(ui::namedEdit("DBEdit1")),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMMESEKLE"));
    setWindowTitle(QStringLiteral("MESLEK EKLEME"));
    DBEdit1->setMaxLength(20);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral(" Meslek Adı"), DBEdit1);
    ui::layOut(this, form, {BitBtn1, BitBtn2});
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMMESEKLE::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMMESEKLE::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    applyScheme();
}

void TFRMMESEKLE::prepare() {
    setTag(0);
    yenimeskod_ = 0;
    DBEdit1->clear();
    DBEdit1->setFocus();
}

void TFRMMESEKLE::BitBtn1Click() {
    OccupationVerdict verdict;
    // A database failure inside guardedDb leaves the screen open with the name as typed.
    if (!guardedDb([&] { verdict = addOccupation(session_.IBDATABASE(), DBEdit1->text()); })) return;
    // A non-empty message means the name was refused; the screen stays open for another try.
    if (!verdict.message.isEmpty()) {
        ui::messages().show(this, verdict.message);
        DBEdit1->setFocus();
        return;
    }
    yenimeskod_ = verdict.MESKOD;
    closeWith(1);
}

void TFRMMESEKLE::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::registry
