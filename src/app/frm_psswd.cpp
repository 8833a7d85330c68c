/*
 * Runs the login dialog. prepare resets the result, the attempt count and the user, and fills in
 * the last name. "Tamam" checks the typed name and password inside a read-only transaction. Each
 * refusal counts one attempt, and at the fourth press "Tamam" acts as "Çıkış". An accepted login
 * keeps the user row and closes with 1, and "Çıkış" closes with 0. The caller reads result_,
 * user() and attempt() afterwards.
 */
#include "app/frm_psswd.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::app {

namespace {

// USERS.USR holds ten characters.
constexpr int kUserNameLength = 10;

}  // namespace

TFRMPSSWD::TFRMPSSWD(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      Edit1(ui::namedEdit("Edit1")),
      Edit2(ui::namedEdit("Edit2", QLineEdit::Password)),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("Tamam"))),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("Çıkış"))) {
    setObjectName(QStringLiteral("FRMPSSWD"));
    setWindowTitle(QStringLiteral("        KULLANICI GİRİŞİ"));
    setMinimumWidth(360);  // wide enough for the whole title
    // No close box: "Çıkış" is the only way out besides a login.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Edit1->setMaxLength(kUserNameLength);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Adı"), Edit1);
    form->addRow(QStringLiteral("Şifresi"), Edit2);
    ui::layOut(this, form, {BitBtn2, BitBtn1});

    // Enter in the name field moves to the password, and Enter in the password presses "Tamam".
    connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, BitBtn2, &QPushButton::click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMPSSWD::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMPSSWD::BitBtn1Click);
    applyScheme();
}

int TFRMPSSWD::showLogin(const QString& lastUser) {
    prepare(lastUser);
    showModalTag();
    Edit2->clear();
    // Returns result_, not the modal tag. result_ stays kLoginOpen if the dialog closed some other
    // way.
    return result_;
}

QString TFRMPSSWD::typedName() const { return Edit1->text(); }

void TFRMPSSWD::prepare(const QString& lastUser) {
    result_ = kLoginOpen;
    attempt_ = 1;
    user_ = session::UserRow{};
    // With a remembered name, focus starts on the password; with none, it starts on the name.
    Edit1->setText(lastUser);
    Edit2->clear();
    (lastUser.isEmpty() ? Edit1 : Edit2)->setFocus();
}

void TFRMPSSWD::BitBtn2Click() {
    // attempt_ starts at 1 and each refusal adds one, so after three refusals it is 4 and this
    // press quits.
    if (attempt_ >= 4) {
        BitBtn1Click();
        return;
    }
    session::LoginResult login;
    const bool checked = guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        login = session::checkLogin(tr, Edit1->text(), Edit2->text(), session_.settings.SFRKAY);
        tr.commit();
    });
    // When the database call fails, no attempt is counted and the dialog stays open.
    if (!checked) return;
    switch (login.check) {
    case session::LoginCheck::UnknownUser:
        refuse(kUnknownUser, Edit1);
        return;
    case session::LoginCheck::WrongPassword:
        Edit2->clear();  // typed again from the start
        refuse(kWrongPassword, Edit2);
        return;
    case session::LoginCheck::Accepted:
        user_ = login.user;
        result_ = kLoginAccepted;
        // result_ and user_ are set before closing, so the caller sees them as soon as the modal
        // call returns.
        closeWith(1);
        return;
    }
}

void TFRMPSSWD::refuse(const char* message, QLineEdit* focus) {
    ui::messages().show(this, QString::fromUtf8(message));
    // Only refusals advance the count; a database failure never reaches here.
    ++attempt_;
    focus->setFocus();
}

void TFRMPSSWD::BitBtn1Click() {
    result_ = kLoginQuit;
    closeWith(0);
}

}  // namespace mrx::app
