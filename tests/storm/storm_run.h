#pragma once
// A storm: a demo database on a private Firebird server, desks added up to
// the number asked for, and headless desk processes recording at once.

#include <QSettings>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

#include "data/database.h"
#include "support/fb_server.h"
#include "tools/storm_check.h"

class QTemporaryDir;

namespace mrx::test {

struct StormSize {
    int desks = 4;
    int payments = 25;   // per desk
    int kills = 0;       // desks killed at a random moment (each restarted)
    int serverKills = 0; // times the server is killed and started again
    int records = 40;    // every desk draws from records 1..records
    int outageSeconds = 0;  // after the kills, the server away this long once
};

// From the environment: MRX_STORM_DESKS, MRX_STORM_PAYMENTS, MRX_STORM_KILLS,
// MRX_STORM_OUTAGE (seconds) override the given size (the longer run).
[[nodiscard]] StormSize stormSize(StormSize fallback);

struct StormOutcome {
    std::vector<tools::Acknowledged> acknowledged;
    std::vector<tools::Refused> refusedVouchers;  // refused after a voucher number was drawn
    int refused = 0;    // conflicts and refusals the desks met
    std::map<QString, int> refusals;  // by message
    int killed = 0;     // desk processes killed
    int serverKilled = 0;
    QStringList broken;  // desks that ended on their own other than cleanly, with their last words
    int firstVoucher = 0;
};

class Storm {
public:
    Storm();
    ~Storm();
    // A fresh demo database with desks 1..size.desks in numbering mode `maknodur`.
    void prepare(const StormSize& size, const QString& maknodur);
    // Runs the desks; with kills, random desks are killed with SIGKILL after a
    // random moment and started again.
    [[nodiscard]] StormOutcome run(const StormSize& size, unsigned seed);
    // The test's own connection, attached again when it was detached.
    [[nodiscard]] data::Database& db();
    [[nodiscard]] FirebirdServer& server() { return *server_; }
    // The folder of the work year's database on the server.
    [[nodiscard]] QString folder() const;
    // Workstation settings in `dir` for desk 1 on the server's work year, the
    // server's administrator given to the client library; the test's own
    // connection is detached (it would not outlive the server).
    [[nodiscard]] std::unique_ptr<QSettings> deskSettings(const QTemporaryDir& dir);

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FirebirdServer> server_;
    std::unique_ptr<data::Database> db_;
    QString file_;
};

}  // namespace mrx::test
