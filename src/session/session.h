#pragma once
// The session of the running program: workstation settings, the
// definitions row, the values of the current run and the main database with
// its two transactions. One object, handed to every screen and logic class.

#include <QString>

#include <functional>
#include <memory>

#include "session/audit_log.h"
#include "session/definitions.h"
#include "session/passwords.h"
#include "session/rights.h"
#include "session/settings.h"
#include "session/version.h"
#include "data/database.h"

class QSettings;

namespace mrx::session {

// Values of the current run.
struct RunValues {
    int USRNO = 0;  // logged-in user; 0 when login is off
    UserNames user;
    int GUN = 0, AY = 0, CARIYIL = 0;  // day, month and year of the start date
    QString AYADI, GUNADI;             // month and day names
    QString SERI;                      // the desk's receipt series (4 characters)
    int MAKNO = 0;                     // the desk's last receipt number
    QString THKTHSPK, TAHAKPK;         // primary-key index names for PLAN clauses
    bool KAPAT = false;       // the main form (and screens sharing it) may close
    bool LISTEGERI = false;   // a list screen comes back from its own preview
    bool BASKIGERI = false;   // the same for the summary and transfer screens
    bool databaseFailed = false;
    QString databaseTrouble;  // why the last IBASEAC found no database, in the cashier's words
    bool versionAccepted = false;
};

class Session {
public:
    // The store of the workstation settings; QSettings("DORVA", "MRX") in
    // the program, a temporary file in tests.
    explicit Session(std::unique_ptr<QSettings> store);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    WorkstationSettings settings;
    Definitions definitions;
    RunValues run;
    // The logged-in user's rights; emptied at every login.
    Rights rights;

    [[nodiscard]] QSettings& store() { return *store_; }

    // Reads and writes back the workstation settings, moves a password the
    // settings file still holds into the keychain (secrets.h), and connects
    // to the database of the work year, then reads the definitions. A work
    // year that is not four digits or a database error while connecting only
    // sets run.databaseFailed and run.databaseTrouble.
    void IBASEAC();
    // The accepted user becomes the session's: number, names, the name typed
    // at the login (USR) and the user's rights.
    void logIn(const UserRow& user, const QString& typedName);
    // Reloads the definitions row, then tells `definitionsRead`.
    void TANIMOKU();
    // Called after every reading of the definitions row; the screens take
    // their colour scheme from it.
    std::function<void(const Definitions&)> definitionsRead;
    // Called after every new connection (the start, new system settings, a
    // reconnection) with the database: the program settles there what a
    // transfer to accounting cut between its two phases left. Never throws.
    std::function<void(data::Database&)> onConnected;
    // The database's own work year (TANIM.CYIL) against the settings' year:
    // empty when they agree or the database names none, else the refusal.
    [[nodiscard]] QString workYearRefusal();
    // Checks TANIM.VER; sets run.versionAccepted.
    [[nodiscard]] VersionVerdict VERKONT();
    // This program's additions: empty when the database has at least the
    // program's level (TANIM.VEZSEV); otherwise writes a log line that names
    // the command bringing the database up (upgradeCommand()) and gives
    // kSchemaBehindMessage.
    [[nodiscard]] QString schemaRefusal();
    // "mrx-admin upgrade --year YIL --folder YOL", with "--server SRV" for a server.
    [[nodiscard]] QString upgradeCommand() const;
    // Reads the primary-key index names of THKTHS and TAHAK.
    void readPrimaryKeyNames();

    // The database name of the current settings (file or "host:path").
    [[nodiscard]] QString databaseName() const;
    // Connects to another database. The new connection is opened first; the
    // current one is given up only when that succeeded (throws DbError).
    void switchDatabase(const data::ConnectParams& params);
    // After a lost connection: connects again to the same database, the
    // logged-in user, rights and run values kept. Work the old connection
    // had not committed is gone. False while the database cannot be reached
    // (the session then stays without a connection).
    [[nodiscard]] bool reconnect() noexcept;
    void disconnect() noexcept;
    // The program closes: disconnect and write the closing settings.
    void close();

    [[nodiscard]] bool connected() const { return db_ != nullptr; }
    // Without a connection these throw data::notConnected(), a DbError.
    [[nodiscard]] data::Database& IBDATABASE();
    [[nodiscard]] data::Transaction& IBTransaction1();
    [[nodiscard]] data::Transaction& IBTransaction2();

    // One audit-log row for the logged-in user when IZL is "E"; in a
    // transaction of its own, silent when it fails.
    bool IZLKAYIT(const AuditEntry& entry);

private:
    std::unique_ptr<QSettings> store_;
    std::unique_ptr<data::Database> db_;
    std::unique_ptr<data::Transaction> tr1_;
    std::unique_ptr<data::Transaction> tr2_;
};

}  // namespace mrx::session
