#pragma once
// "ŞİFRE DEĞİŞİKLİĞİ": a user changes their own password. The old password
// is checked in its scrambled form, the new one is stored scrambled and
// committed at once in a transaction of the screen's own.

#include "ui/modal_screen.h"

class QLineEdit;
class QPushButton;

namespace mrx::app {

class Session;

inline constexpr const char* kOldPasswordWrong = "ESKİ ŞİFRE HATALI..";
inline constexpr const char* kCheckPassword = "ŞİFRENİZİ KONTROL EDİNİZ..";

class TFRMPASDEG : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMPASDEG(session::Session& session, QWidget* parent = nullptr);

    // Shows the screen for the login name `usr`; "F5-Kayıt" is enabled only
    // when `saveEnabled` (right "50"). 1 when the password was changed.
    int showFor(const QString& usr, bool saveEnabled);

    // Fills the screen for `usr` without showing it.
    void prepare(const QString& usr, bool saveEnabled);
    void BitBtn1Click();  // "F5-Kayıt"
    void BitBtn2Click();  // "F6-İptal"

private:
    // Checks and stores the new password; false when the screen stays open.
    bool save();
    void clearPasswords();

    session::Session& session_;
    QString usr_;
    QLineEdit* DBEdit1;  // USR
    QLineEdit* DBEdit2;  // ACIK
    QLineEdit* Edit2;    // old password
    QLineEdit* DBEdit3;  // new password
    QLineEdit* Edit1;    // the new password again
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace mrx::app
