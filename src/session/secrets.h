#pragma once
// The database passwords of this workstation: the main database's (settings
// key DBPASS) and the accounting database's (VORNIK/DBPASS).
//
// They are kept in the operating system's keychain (the secret service of
// the desktop session; the credential store on Windows), one entry per
// settings key under the service "DORVA MRX". The environment variables
// override the keychain (servers and test runs set them). A password that an
// older installation left in the settings file is moved into the keychain at
// start and removed from the file; until a keychain can be reached it is
// still used from there. Where no keychain service can be reached (a server
// without a desktop session) the program says so on its standard error and
// uses the variable. A password is never logged, shown or printed.

#include <QSettings>
#include <QString>
#include <QStringList>

namespace mrx::session {

// The settings group of the accounting database; the main database's is the
// store's top level ("").
inline constexpr const char* kAccountingGroup = "VORNIK";
inline constexpr const char* kNoKeychain =
    "DİKKAT! Parola saklama servisine ulaşılamadı; veritabanı parolası ortam değişkeninden alınır..";

// The groups that hold a database password.
[[nodiscard]] QStringList passwordGroups();
// The settings key of a group's password, which also names its keychain entry.
[[nodiscard]] QString passwordKey(const QString& group);

enum class KeychainState { Found, Missing, Unreachable };
struct KeychainEntry {
    KeychainState state = KeychainState::Unreachable;
    QString secret;
};
// The group's keychain entry. Unreachable also when the program has no
// application object, or (outside Windows and macOS) no session bus.
[[nodiscard]] KeychainEntry readKeychain(const QString& group);
// Stores the group's password; false when no keychain service took it.
[[nodiscard]] bool writeKeychain(const QString& group, const QString& secret);

// The group's password: the environment `variable` when set, else the
// keychain's entry, else the group's DBPASS of the store; empty when none.
[[nodiscard]] QString databasePassword(const QSettings& store, const QString& group, const char* variable);

// Moves each group's password out of the store into the keychain (an entry
// already there wins: the file's is older). Returns kNoKeychain when a
// password stays in the store because no keychain could be reached, else
// an empty text.
QString movePasswordsToKeychain(QSettings& store);

// kNoKeychain on standard error, once in a run of the program.
void sayNoKeychain();

}  // namespace mrx::session
