/*
 * Locates, attaches and reconciles the accounting database beside the main one. Location and
 * credential come from the store's accounting group and feed the connection parameters that
 * attachAccounting hands to Database::attach. resolvePendingTransfers settles two-phase
 * transactions left in limbo between the two databases and turns the outcome into operator text.
 * settleCutTransfers does the same at connection time, logging instead of throwing, and
 * settleCutTransfersOnConnecting hooks it onto the session.
 */
#include "accounting/accounting_database.h"

#include <QLoggingCategory>
#include <QStringList>

#include "accounting/accounting_schema.h"
#include "data/distributed.h"
#include "session/database_file.h"

namespace mrx::accounting {

namespace {

// Reads the key as "group/name"; an absent key reads as an empty string.
QString groupValue(const QSettings& store, const char* name) {
    return store.value(QString::fromLatin1(kSettingsGroup) + "/" + QLatin1String(name)).toString();
}

}  // namespace

std::optional<AccountingLocation> readAccountingLocation(const QSettings& store) {
    const QString folder = groupValue(store, "YOL").trimmed();
    // A folder of only spaces counts as unset too; the server may stay empty.
    if (folder.isEmpty()) return std::nullopt;
    return AccountingLocation{groupValue(store, "SRV").trimmed(), folder};
}

QString accountingDatabaseName(const AccountingLocation& location) {
    return session::connectionString(location.server, location.folder, QString::fromLatin1(kAccountingFileName));
}

session::Credential readAccountingCredential(const QSettings& store) {
    return session::groupCredential(store, QString::fromLatin1(kSettingsGroup), "VORNIK_USER", "VORNIK_PASSWORD");
}

data::ConnectParams accountingConnectParams(const AccountingLocation& location, const QString& chset,
                                            const session::Credential& credential) {
    return session::connectParams(accountingDatabaseName(location), chset, credential);
}

data::Database attachAccounting(const QSettings& store, const QString& chset) {
    const std::optional<AccountingLocation> location = readAccountingLocation(store);
    if (!location) throw data::DbError("", kNotConfigured);
    return data::Database::attach(accountingConnectParams(*location, chset, readAccountingCredential(store)));
}

PendingTransfers resolvePendingTransfers(data::Database& main, data::Database& accounting) {
    PendingTransfers result;
    try {
        const data::LimboOutcome outcome = data::resolveLimbo(accounting, main);
        result.committed = outcome.committed;
        result.rolledBack = outcome.rolledBack;
        result.resolved = outcome.clean();
        QStringList said;
        // Lines stack in this order: a clean run that committed two and rolled back one gives the
        // completed line, then the undone line, and a run that found nothing gives an empty
        // message.
        if (outcome.committed > 0) said << QString::fromUtf8(kTransferCompleted);
        if (outcome.rolledBack > 0) said << QString::fromUtf8(kTransferUndone);
        if (!result.resolved) said << QString::fromUtf8(kUnresolvedTransfer);
        result.message = said.join('\n');
    } catch (const data::DbError& e) {
        // Counts stay at zero here, since the failure leaves no outcome to report.
        result.resolved = false;
        result.message = QString::fromUtf8(kUnresolvedTransfer) + "\n" + QString::fromStdString(e.what());
    }
    return result;
}

void settleCutTransfers(data::Database& main, const QSettings& store, const QString& chset) noexcept {
    try {
        // An unconfigured desk returns before any attach is tried, so it logs nothing.
        if (!readAccountingLocation(store)) return;
        data::Database accounting = attachAccounting(store, chset);
        const PendingTransfers pending = resolvePendingTransfers(main, accounting);
        if (!pending.message.isEmpty()) qInfo().noquote() << pending.message;
    } catch (const data::DbError& e) {
        // A desk that meets the cut transfer's rows later says so itself.
        qWarning().noquote() << QString::fromUtf8(kUnresolvedTransfer) << QString::fromUtf8(e.what());
    } catch (...) {
        qWarning().noquote() << QString::fromUtf8(kUnresolvedTransfer);
    }
}

void settleCutTransfersOnConnecting(session::Session& session) {
    // Assignment replaces any earlier handler. The store and character set are read at each
    // connection, and the session must outlive the handler.
    session.onConnected = [&session](data::Database& main) {
        settleCutTransfers(main, session.store(), session.settings.CHSET);
    };
}

}  // namespace mrx::accounting
