#pragma once
// Users' passwords and the login check. USERS is maintained by other modules
// of the suite, so the stored scrambled form stays as it is; the column is
// read and written as bytes. A login scrambles the typed password and
// compares: a stored password is never turned back into plain text, logged
// or shown.

#include <QByteArray>
#include <QString>

#include <optional>

#include "common/scramble.h"
#include "data/database.h"

namespace mrx::session {

struct UserRow {
    int HNO = 0;
    QString USR;
    QString ACIK;
    QString ACIK1;
};

// Width of USERS.USR.
inline constexpr int kUserNameWidth = 10;

enum class LoginCheck { UnknownUser, WrongPassword, Accepted };

// The login's refusals.
inline constexpr const char* kUnknownUserMessage = " KULLANICI ADI HATALI";
inline constexpr const char* kWrongPasswordMessage = " YANLIŞ ŞİFRE ";

struct LoginResult {
    LoginCheck check = LoginCheck::UnknownUser;
    UserRow user;
};

// Looks the user up by login name (exact, case-sensitive) and compares the
// scrambled typed password with the stored one.
[[nodiscard]] LoginResult checkLogin(data::Transaction& tr, const QString& usr, const QString& password,
                                     int offset);

// The stored password of a user as bytes; nothing for an unknown user.
[[nodiscard]] std::optional<QByteArray> storedPassword(data::Transaction& tr, const QString& usr);

// Replaces a user's password; false when the login name is unknown.
bool storePassword(data::Transaction& tr, const QString& usr, const QString& plain, int offset);

}  // namespace mrx::session
