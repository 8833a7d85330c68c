/*
 * Owns the connection to the work year's database, its two transactions, and the settings,
 * definitions, run values and rights the screens read. IBASEAC starts it: settings, keychain move,
 * year check, connection, definitions. The later checks (workYearRefusal, VERKONT, schemaRefusal,
 * readPrimaryKeyNames) read TANIM or the system tables through IBTransaction1, as logIn does for
 * rights, so they need a connection. switchDatabase and reconnect replace the connection,
 * disconnect gives it up without committing, and the accessors throw data::notConnected() while
 * none is held.
 */
#include "session/session.h"

#include <QDebug>
#include <QDir>
#include <QSettings>

#include "session/database_file.h"
#include "session/secrets.h"
#include "common/clock.h"
#include "data/db_trouble.h"
#include "data/schema.h"

namespace mrx::session {

namespace {

// Each query gives the name of the index behind the table's primary key; readPrimaryKeyNames trims
// it.
constexpr const char* kThkthsKey =
    "SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS "
    "WHERE RDB$RELATION_NAME='THKTHS' AND RDB$CONSTRAINT_TYPE='PRIMARY KEY'";
constexpr const char* kTahakKey =
    "SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS "
    "WHERE RDB$RELATION_NAME='TAHAK' AND RDB$CONSTRAINT_TYPE='PRIMARY KEY'";

// The first column of the first row as text, or an empty string when the query finds no row.
QString firstText(data::Transaction& tr, const char* sql) {
    data::Statement st(tr, sql);
    if (!st.next()) return {};
    QString value = st.text(0);
    st.close();
    return value;
}

}  // namespace

Session::Session(std::unique_ptr<QSettings> store) : store_(std::move(store)) {}

Session::~Session() { disconnect(); }

void Session::IBASEAC() {
    // The scheme is emptied first, so a failed start keeps none from the database used before.
    definitions.scheme = {};
    settings = readWorkstationSettings(*store_, programClock(), QDir::currentPath());
    movePasswordsToKeychain(*store_);
    run.databaseFailed = false;
    run.databaseTrouble.clear();
    disconnect();
    // The old connection is already given up here, so a bad year leaves the session unconnected.
    if (!isWorkYear(settings.YIL)) {
        run.databaseFailed = true;
        run.databaseTrouble = QString::fromUtf8(kBadWorkYearMessage);
        return;
    }
    try {
        switchDatabase(connectParams(databaseName(), settings.CHSET, readCredential(*store_)));
        // A throw from onConnected or TANIMOKU lands in the catch below, which disconnects again.
        if (onConnected) onConnected(*db_);
        TANIMOKU();
    } catch (const data::DbError& e) {
        // Also a database without a readable definitions row: the operator
        // gets the system settings screen to point the program elsewhere.
        disconnect();
        run.databaseFailed = true;
        run.databaseTrouble = data::troubleText(e);
    }
}

QString Session::workYearRefusal() {
    const QString year = firstText(IBTransaction1(), "SELECT CYIL FROM TANIM").trimmed();
    // An empty CYIL, or no TANIM row at all, is no refusal.
    if (year.isEmpty() || year == settings.YIL) return {};
    return QString::fromUtf8(kWorkYearDiffersMessage).arg(year, settings.YIL);
}

void Session::TANIMOKU() {
    definitions = readDefinitions(IBTransaction1(), run.user);
    if (definitionsRead) definitionsRead(definitions);
}

void Session::logIn(const UserRow& user, const QString& typedName) {
    run.USRNO = user.HNO;
    run.user = UserNames{user.ACIK, user.ACIK1};
    rights.RIGHTSAKTAR(IBTransaction1(), user.HNO);
    // The name as typed, not the stored USR, is what IZLKAYIT writes as the audit user.
    settings.USR = typedName;
}

VersionVerdict Session::VERKONT() {
    const VersionVerdict verdict = judgeVersion(firstText(IBTransaction1(), "SELECT VER FROM TANIM"));
    run.versionAccepted = verdict == VersionVerdict::Accepted;
    return verdict;
}

QString Session::schemaRefusal() {
    const int level = data::schemaLevel(IBTransaction1());
    // A database at a higher level than the program's also passes.
    if (level >= data::kSchemaLevel) return {};
    qWarning().noquote() << QStringLiteral("Veritabanı güncellenmemiş: %1 (program düzeyi %2, bu sürümün %3). "
                                               "Çalıştırılacak komut: %4")
                                .arg(databaseName())
                                .arg(level)
                                .arg(data::kSchemaLevel)
                                .arg(upgradeCommand());
    return QString::fromUtf8(kSchemaBehindMessage);
}

QString Session::upgradeCommand() const {
    const auto quoted = [](const QString& value) {
        // Only a blank triggers quoting: a folder with a blank in its name goes into the command
        // in double quotes.
        return value.contains(QLatin1Char(' ')) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
    };
    QString command = QStringLiteral("mrx-admin upgrade --year %1 --folder %2").arg(settings.YIL, quoted(settings.YOL));
    if (!settings.SRV.isEmpty()) command += QStringLiteral(" --server ") + settings.SRV;
    return command;
}

void Session::readPrimaryKeyNames() {
    run.THKTHSPK = firstText(IBTransaction1(), kThkthsKey).trimmed();
    run.TAHAKPK = firstText(IBTransaction1(), kTahakKey).trimmed();
}

QString Session::databaseName() const {
    return connectionString(settings.SRV, settings.YOL, databaseFileName(settings.YIL));
}

void Session::switchDatabase(const data::ConnectParams& params) {
    // Database and transactions are built before disconnect, so a failing attach leaves the
    // current connection in place.
    auto db = std::make_unique<data::Database>(data::Database::attach(params));
    auto tr1 = std::make_unique<data::Transaction>(*db);
    auto tr2 = std::make_unique<data::Transaction>(*db);
    disconnect();
    db_ = std::move(db);
    tr1_ = std::move(tr1);
    tr2_ = std::move(tr2);
}

bool Session::reconnect() noexcept {
    try {
        data::Database fresh =
            data::Database::attach(connectParams(databaseName(), settings.CHSET, readCredential(*store_)));
        if (!db_) {
            // Without a connection, the fresh one's parameters go to switchDatabase, which makes
            // new objects.
            switchDatabase(fresh.params());
            if (onConnected) onConnected(*db_);
            return true;
        }
        // The same database and transaction objects live on, so that the
        // screens holding them go on with the new connection.
        tr2_->abandon();
        // The transactions are abandoned before the database object takes the fresh connection,
        // then started on it.
        tr1_->abandon();
        *db_ = std::move(fresh);
        tr1_->start();
        tr2_->start();
        if (onConnected) onConnected(*db_);
        return true;
    } catch (const data::DbError&) {
        return false;
    }
}

void Session::disconnect() noexcept {
    // Work not committed by its screen is rolled back; nothing commits here.
    try {
        // Transactions go before the database they run on.
        tr2_.reset();
        tr1_.reset();
        if (db_) db_->detach();
    } catch (...) {
        // A connection that is gone already cannot be given up more.
    }
    // Reset even when detach threw, so connected() turns false.
    db_.reset();
}

void Session::close() {
    disconnect();
    // Settings are written after the connection is given up.
    writeClosingSettings(*store_, settings);
}

data::Database& Session::IBDATABASE() {
    if (!db_) throw data::notConnected();
    return *db_;
}

data::Transaction& Session::IBTransaction1() {
    if (!tr1_) throw data::notConnected();
    return *tr1_;
}

data::Transaction& Session::IBTransaction2() {
    if (!tr2_) throw data::notConnected();
    return *tr2_;
}

bool Session::IZLKAYIT(const AuditEntry& entry) {
    // Without a connection nothing is written; with IZL other than "E" the free function is told
    // to skip.
    if (!connected()) return false;
    const AuditUser user{settings.USR, run.user.USRACIK};
    return session::IZLKAYIT(*db_, definitions.IZL == QLatin1String("E"), user, entry);
}

}  // namespace mrx::session
