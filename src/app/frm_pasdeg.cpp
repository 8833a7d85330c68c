/*
 * Lets a user change their own password. prepare fills the name and the USERS description and
 * resets the fields, and showFor runs the screen modally. showFor then clears the three password
 * fields, so nothing typed stays in the widgets. "F5-Kayıt" calls save, which compares the
 * scrambled old password and checks the new one twice. It stores the new password and commits in
 * its own transaction, then closes with 1; "F6-İptal" closes with 0.
 */
#include "app/frm_pasdeg.h"

#include <QFormLayout>
#include <QPushButton>

#include "app/frm_psswd.h"
#include "session/passwords.h"
#include "session/session.h"
#include "common/win1254.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::app {

TFRMPASDEG::TFRMPASDEG(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      DBEdit1(ui::namedEdit("DBEdit1")),
      DBEdit2(ui::namedEdit("DBEdit2")),
      Edit2(ui::namedEdit("Edit2", QLineEdit::Password)),
      DBEdit3(ui::namedEdit("DBEdit3", QLineEdit::Password)),
      Edit1(ui::namedEdit("Edit1", QLineEdit::Password)),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F6-İptal"))) {
    setObjectName(QStringLiteral("FRMPASDEG"));
    setWindowTitle(QStringLiteral("ŞİFRE DEĞİŞİKLİĞİ"));
    DBEdit1->setReadOnly(true);
    DBEdit2->setReadOnly(true);
    DBEdit3->setMaxLength(kPasswordLength);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı"), DBEdit1);
    form->addRow(QStringLiteral("Açıklama"), DBEdit2);
    form->addRow(QStringLiteral("Eski Şifre"), Edit2);
    form->addRow(QStringLiteral("Yeni Şifre"), DBEdit3);
    form->addRow(QStringLiteral("Şifre Tekrarı"), Edit1);
    ui::layOut(this, form, {BitBtn1, BitBtn2});

    connect(BitBtn1, &QPushButton::clicked, this, &TFRMPASDEG::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMPASDEG::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    applyScheme();
}

int TFRMPASDEG::showFor(const QString& usr, bool saveEnabled) {
    prepare(usr, saveEnabled);
    const int tag = showModalTag();
    // Runs after the modal loop returns, whether the password was saved or the screen was left.
    clearPasswords();
    return tag;
}

void TFRMPASDEG::prepare(const QString& usr, bool saveEnabled) {
    usr_ = usr;
    // Resets the tag from any earlier showing before the new one.
    setTag(0);
    DBEdit1->setText(usr);
    DBEdit2->clear();
    clearPasswords();
    // BitBtn1Click checks isEnabled itself, so a call that reaches it without the button still
    // cannot save while saving is off.
    BitBtn1->setEnabled(saveEnabled);
    Edit2->setFocus();
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        data::Statement st(tr, "SELECT USR,ACIK FROM USERS WHERE USR=:U");
        st.bind("U", usr);
        // DBEdit2 stays empty when the query gives no row for `usr`.
        if (st.atMostOne()) DBEdit2->setText(st.text("ACIK"));
        tr.commit();
    });
}

void TFRMPASDEG::clearPasswords() {
    Edit2->clear();
    DBEdit3->clear();
    Edit1->clear();
}

void TFRMPASDEG::BitBtn1Click() {
    // closeWith(1) happens only when save returns true; any refusal leaves the screen open.
    if (BitBtn1->isEnabled() && save()) closeWith(1);
}

bool TFRMPASDEG::save() {
    // The same SFRKAY offset scrambles the typed old password for the comparison and the new one
    // for storing.
    const int offset = session_.settings.SFRKAY;
    return guardedDb([&] {
        // A writable transaction, unlike the read-only one in prepare, because storePassword
        // writes through it.
        data::Transaction tr(session_.IBDATABASE());
        // An unknown login name has no old password that could match.
        if (session::storedPassword(tr, usr_) != scramblePassword(Edit2->text(), offset)) {
            ui::messages().show(this, QString::fromUtf8(kOldPasswordWrong));
            Edit2->setFocus();
            return false;
        }
        // An empty new password would let anyone in under this name; a
        // letter the code page lacks would be stored as '?'.
        const QString fresh = DBEdit3->text();
        // "abc" against "abd" is refused, and so is an empty field even when both entries are
        // empty.
        if (fresh != Edit1->text() || fresh.isEmpty() || !inWin1254(fresh)) {
            ui::messages().show(this, QString::fromUtf8(kCheckPassword));
            DBEdit3->setFocus();
            return false;
        }
        session::storePassword(tr, usr_, fresh, offset);
        // Commit is reached only on the success path; each refusal returns before it.
        tr.commit();
        return true;
    });
}

void TFRMPASDEG::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::app
