#pragma once
// Where the accounting database lives and how a transfer screen attaches it.
//
// The settings group "VORNIK" of the workstation's store holds SRV (server,
// empty for a local file through the embedded engine) and YOL (folder); the
// file is VORNIK.GDB there, named like the main database's. The credential
// is the environment's VORNIK_USER and VORNIK_PASSWORD when set, else the
// group's DBUSER (SYSDBA when empty) and its password in the keychain (see
// session/secrets.h); the program never shows or logs it.

#include <QSettings>
#include <QString>

#include <optional>

#include "data/database.h"
#include "session/session.h"
#include "session/secrets.h"
#include "session/settings.h"

namespace mrx::accounting {

inline constexpr const char* kSettingsGroup = session::kAccountingGroup;
inline constexpr const char* kNotConfigured = "DİKKAT! Muhasebe Tanımı Yapılmadığından Aktarma Yapılamadı..";
inline constexpr const char* kUnresolvedTransfer =
    "DİKKAT! Yarım kalmış bir aktarma işlemi var. Sistem yöneticisine başvurunuz..";
inline constexpr const char* kTransferCompleted = "Yarım kalmış aktarma işlemi tamamlandı..";
inline constexpr const char* kTransferUndone = "Yarım kalmış aktarma işlemi geri alındı..";

struct AccountingLocation {
    QString server;
    QString folder;
};

// Empty when the group has no folder (the accounting database was never set up).
[[nodiscard]] std::optional<AccountingLocation> readAccountingLocation(const QSettings& store);
[[nodiscard]] QString accountingDatabaseName(const AccountingLocation& location);
[[nodiscard]] session::Credential readAccountingCredential(const QSettings& store);
[[nodiscard]] data::ConnectParams accountingConnectParams(const AccountingLocation& location,
                                                          const QString& chset,
                                                          const session::Credential& credential);

// Attaches the accounting database the store points at; throws DbError
// (whose text names the database, never the credential) when it cannot, or
// with kNotConfigured when the store has no location.
[[nodiscard]] data::Database attachAccounting(const QSettings& store, const QString& chset);

// What opening a transfer screen found of a transfer cut between its two
// phases, and what it did.
struct PendingTransfers {
    int committed = 0;
    int rolledBack = 0;
    bool resolved = true;  // false: something is left for the operator
    QString message;       // empty when there was nothing to do
};

// Resolves the prepared transactions of the two databases that name each
// other as the two-phase recovery does (a side committed commits the other,
// a side rolled back rolls the other back, both prepared commit both) and
// says which; when it cannot, the message is kUnresolvedTransfer followed by
// the reason. Every transfer screen calls this before anything else.
[[nodiscard]] PendingTransfers resolvePendingTransfers(data::Database& main, data::Database& accounting);

// The same at a desk's start and reconnection, when the accounting database
// is configured: its message (or why it could not look) goes to the log,
// nothing to the cashier; never throws. Install it on the session with
// settleCutTransfersOnConnecting().
void settleCutTransfers(data::Database& main, const QSettings& store, const QString& chset) noexcept;
void settleCutTransfersOnConnecting(session::Session& session);

}  // namespace mrx::accounting
