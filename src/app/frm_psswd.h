#pragma once
// "KULLANICI GİRİŞİ": the login dialog. Three attempts; the fourth "Tamam"
// ends as "Çıkış". The typed password is scrambled and compared with the
// stored form; neither is ever shown or kept after the dialog closes.

#include <QLineEdit>

#include "session/passwords.h"
#include "ui/modal_screen.h"

class QPushButton;

namespace mrx::app {

inline constexpr const char* kUnknownUser = session::kUnknownUserMessage;
inline constexpr const char* kWrongPassword = session::kWrongPasswordMessage;

// Login results read by the start sequence.
inline constexpr int kLoginOpen = 0;
inline constexpr int kLoginAccepted = 1;
inline constexpr int kLoginQuit = 2;

class TFRMPSSWD : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMPSSWD(session::Session& session, QWidget* parent = nullptr);

    // Shows the dialog modally with the last user's name filled in and
    // returns the login result (kLoginAccepted or kLoginQuit).
    int showLogin(const QString& lastUser);

    // The logged-in user (HNO, USR, ACIK, ACIK1); valid after kLoginAccepted.
    [[nodiscard]] const session::UserRow& user() const { return user_; }
    // The name as typed in "Adı".
    [[nodiscard]] QString typedName() const;
    [[nodiscard]] int loginResult() const { return result_; }
    // 1 before the first attempt; 4 after three failures.
    [[nodiscard]] int attempt() const { return attempt_; }

    void BitBtn2Click();  // "Tamam"
    void BitBtn1Click();  // "Çıkış"

private:
    void prepare(const QString& lastUser);
    void refuse(const char* message, QLineEdit* focus);

    session::Session& session_;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;
    session::UserRow user_;
    int result_ = kLoginOpen;
    int attempt_ = 1;
};

}  // namespace mrx::app
