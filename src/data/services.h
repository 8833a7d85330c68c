#pragma once
// The Firebird service manager: backup, restore, validation, sweep and the
// database's properties, done by the server that holds the file (or by the
// embedded engine for a local file), never by a shell running gbak or gfix.
//
//   ServiceManager services(params);             // the server of params.database
//   services.backup(services.fileOf(params), "/srv/yedek/MRX2026.FBK");
//
// The files named are the server's: a backup on a server is written in the
// server's file system.

#include <cstdint>
#include <string>
#include <vector>

#include "data/database.h"

namespace Firebird {
class IService;
}

namespace mrx::data {

// Where a connection string points: its server ("" for the embedded engine,
// else "host" or "host/port") and the file on that server.
struct DatabaseLocation {
    std::string server;
    std::string file;
};
[[nodiscard]] DatabaseLocation locationOf(const std::string& database);

class ServiceManager {
public:
    // Attaches to the service manager of params.database's server with its
    // credential.
    explicit ServiceManager(const ConnectParams& params);
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // Writes a backup of `file` into `backupFile` (garbage is collected on
    // the way, as gbak does by default).
    void backup(const std::string& file, const std::string& backupFile);
    // Restores `backupFile` into `file`: a new file, or over an existing one
    // only when `replace` (which fails while anyone is attached). The restored
    // file gets the program's sweep interval and forced writes.
    void restore(const std::string& backupFile, const std::string& file, bool replace);
    // Validates every page and record (gfix -v -full); needs the file to
    // itself. Returns what the validation reported: empty when it found
    // nothing wrong.
    [[nodiscard]] std::string validate(const std::string& file);
    // Sweeps the file now (gfix -sweep).
    void sweep(const std::string& file);
    // The file's automatic sweep interval (gfix -h) and forced writes (gfix -w).
    void setProperties(const std::string& file, int sweepInterval, bool forcedWrites);

private:
    // Starts an action and reads its output to the end; returns the output.
    std::string run(const std::vector<unsigned char>& spb, const std::string& what);
    void waitUntilFinished(const std::string& what);

    Firebird::IService* service_ = nullptr;
};

// The header's transaction marks, as the monitoring tables show them.
struct TransactionMarks {
    std::int64_t oldestInteresting = 0;  // OIT
    std::int64_t oldestActive = 0;       // OAT
    std::int64_t next = 0;
    int sweepInterval = 0;
};
[[nodiscard]] TransactionMarks transactionMarks(Database& db);

// Whether a sweep is safe now. The oldest interesting transaction (OIT) is
// the first one not committed; while nothing is dead it stands right below
// the oldest active one (OAT - 1: a committed transaction ends every
// scan for it). A transaction killed with its server, or rolled back without
// its undo log, stays "active" (dead) in the inventory and holds the OIT below
// it while the OAT moves on. So OIT < OAT - 1 means such a transaction lies
// between them; a prepared transaction in limbo holds the OIT too and is told
// apart by its row in RDB$TRANSACTIONS. A sweep after a crash can bring back
// a dead transaction's writes, so it is refused then: a backup and restore
// rebuilds the file without them.
enum class SweepVerdict { Safe, DeadTransaction, Limbo };
struct SweepCheck {
    SweepVerdict verdict = SweepVerdict::Safe;
    TransactionMarks marks;
};
[[nodiscard]] SweepCheck sweepCheck(Database& db);

// Sets the file of `db` to the program's sweep interval (kSweepInterval)
// when it has another one, through a second attachment of its owner.
// Returns the interval it had.
int switchOffAutomaticSweep(Database& db);

// Ends the engine's own threads (a service's among them) before the process
// ends: an embedded engine's service thread still running while the process
// unloads the engine crashes it. Nothing may be attached any more.
void shutdownEngine();

}  // namespace mrx::data
