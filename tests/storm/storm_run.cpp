/*
 * Builds and drives the storm tests on a private Firebird server. prepare creates a temporary
 * folder, the server, and the MRX2026.GDB database with its schema, the demo data, extra desks
 * from 3 upward and the chosen MAKNODUR. run starts one desk process per desk and waits for each
 * desk's first output line. It may then kill and restart the server, or kill desks and start them
 * again for the payments they had not acknowledged. The run parses the desks' output into
 * acknowledged and refused lines and gathers every unexpected ending in outcome.broken. run and
 * deskSettings detach the checker's connection, and db() attaches it again when it is next used.
 */
#include "storm_run.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <random>
#include <signal.h>

#include "sample/demo.h"
#include "data/schema.h"
#include "support/test_db.h"

namespace mrx::test {

namespace {

// Returns a positive integer from the environment. An unset, unparsable, zero or negative value
// gives the fallback, so MRX_STORM_DESKS=0 keeps the default.
int envInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

// Each statement runs in its own transaction and is committed at once.
void exec(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

// How long the desks of one run may take (MRX_STORM_LIMIT_SECONDS for
// larger storms), and how long a killed desk may take to end.
const int kRunLimitMs = envInt("MRX_STORM_LIMIT_SECONDS", 100) * 1000;
constexpr int kAfterKillMs = 10000;

// The demo cashiers at their own desks, the chief at every other desk.
QString userOf(int desk) {
    if (desk == 1) return QStringLiteral("AYILMAZ");
    if (desk == 2) return QStringLiteral("MCELIK");
    return QStringLiteral("SOZTURK");
}

struct Desk {
    int number = 0;
    std::unique_ptr<QProcess> process;
    QString output;
    int left = 0;  // payments still to take
};

// True once the desk's process has ended (also when it had already ended).
bool endsWithin(Desk& d, int ms) {
    // The state is checked again after the wait, because waitForFinished also returns false for a
    // process that has already finished.
    return d.process->state() == QProcess::NotRunning || d.process->waitForFinished(ms) ||
           d.process->state() == QProcess::NotRunning;
}

}  // namespace

StormSize stormSize(StormSize fallback) {
    fallback.desks = envInt("MRX_STORM_DESKS", fallback.desks);
    fallback.payments = envInt("MRX_STORM_PAYMENTS", fallback.payments);
    // Whether MRX_STORM_KILLS is set decides here, so that zero kills can be asked for; an
    // unparsable or non-positive value then gives 0.
    fallback.kills = qEnvironmentVariableIsSet("MRX_STORM_KILLS") ? envInt("MRX_STORM_KILLS", 0) : fallback.kills;
    // Only a storm that already asks for an outage can have its length changed; an outage of zero
    // stays zero.
    if (fallback.outageSeconds > 0) fallback.outageSeconds = envInt("MRX_STORM_OUTAGE", fallback.outageSeconds);
    return fallback;
}

Storm::Storm() = default;

// A destructor must not throw, so detach failures are ignored. The server stops only after the
// connection is gone.
Storm::~Storm() {
    if (db_) {
        try {
            db_->detach();
        } catch (...) {
        }
    }
    db_.reset();
    if (server_) server_->stop();
}

data::Database& Storm::db() {
    // Attaches again after run, deskSettings or a test has detached the connection.
    if (!db_->attached()) *db_ = data::Database::attach(server_->params(file_));
    return *db_;
}

QString Storm::folder() const { return folder_->path(); }

std::unique_ptr<QSettings> Storm::deskSettings(const QTemporaryDir& dir) {
    // Releases the checker's connection; db() attaches it again when it is next called.
    db_->detach();
    qputenv("ISC_USER", "SYSDBA");
    // The credentials go through ISC_USER and ISC_PASSWORD; the settings file written below holds
    // the remaining keys.
    qputenv("ISC_PASSWORD", QByteArray::fromStdString(server_->params(QString()).password));
    auto store = std::make_unique<QSettings>(dir.filePath("MRX.conf"), QSettings::IniFormat);
    store->setValue("SRV", QStringLiteral("127.0.0.1/%1").arg(server_->port()));
    store->setValue("YOL", folder());
    store->setValue("YIL", "2026");
    store->setValue("ChSet", "1");
    store->setValue("VEZNO", "1");
    return store;
}

void Storm::prepare(const StormSize& size, const QString& maknodur) {
    // Each storm gets its own folder, server and database file.
    folder_ = std::make_unique<QTemporaryDir>(testTempRoot() + "/storm-XXXXXX");
    server_ = std::make_unique<FirebirdServer>(folder_->path());
    file_ = QDir(folder_->path()).filePath(QStringLiteral("MRX2026.GDB"));
    db_ = std::make_unique<data::Database>(data::Database::create(server_->params(file_)));
    data::createSchema(*db_);
    sample::loadDemoData(*db_, QDate(2026, 12, 13));
    // The loop adds desks from 3 upward, each with MAKNO 0 and user number 3; desks 1 and 2 are
    // taken from the demo data.
    for (int d = 3; d <= size.desks; ++d) {
        const std::string n = std::to_string(d);
        exec(*db_, "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (" + n + ",'Vezne " + n + "','S" + n + "',0)");
        exec(*db_, "INSERT INTO VEZUSR (VEZNO,USRNO) VALUES (" + n + ",3)");
    }
    // Sets MAKNODUR on every TANIM row to the mode given by the caller.
    exec(*db_, "UPDATE TANIM SET MAKNODUR='" + maknodur.toStdString() + "'");
}

StormOutcome Storm::run(const StormSize& size, unsigned seed) {
    StormOutcome outcome;
    {
        data::Transaction tr(*db_, {.readOnly = true});
        data::Statement st(tr, "SELECT MAX(THSFISNO) FROM TAHSIL");
        st.execute();
        st.one();
        // The highest THSFISNO, read before any desk starts.
        outcome.firstVoucher = st.integer(0);
    }
    // The checker's own connection would not outlive a killed server.
    if (size.serverKills > 0 || size.outageSeconds > 0) db_->detach();
    const data::ConnectParams params = server_->params(file_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QString::fromStdString(params.user));
    env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromStdString(params.password));
    // One seed drives every random choice: the desk seeds, the pauses, and which desk dies and
    // when.
    std::mt19937 dice(seed);

    // Every wait ends by this deadline, well inside the test's time-out; a
    // desk still running then is killed and reported with what hung.
    const QDeadlineTimer deadline(kRunLimitMs);
    // Records which wait a desk exceeded, then kills it and waits up to kAfterKillMs for it to
    // end.
    const auto hung = [&](Desk& d, const QString& what) {
        outcome.broken << QStringLiteral("desk %1 hung: %2 within %3 s")
                              .arg(d.number)
                              .arg(what)
                              .arg(kRunLimitMs / 1000);
        d.process->kill();
        d.process->waitForFinished(kAfterKillMs);
    };
    std::vector<Desk> desks(static_cast<std::size_t>(size.desks));
    const auto start = [&](Desk& d) {
        d.process = std::make_unique<QProcess>();
        d.process->setProcessEnvironment(env);
        d.process->setProcessChannelMode(QProcess::SeparateChannels);
        // Desks aim at the same few records, so that they meet.
        d.process->start(QStringLiteral(MRX_DESK_PATH),
                         {"--server", QStringLiteral("127.0.0.1/%1").arg(server_->port()), "--folder",
                          folder_->path(), "--year", "2026", "--desk", QString::number(d.number), "--user",
                          userOf(d.number), "--count", QString::number(d.left), "--records",
                          QStringLiteral("1-%1").arg(size.records), "--seed", QString::number(dice())});
        if (!d.process->waitForStarted(kAfterKillMs)) {
            outcome.broken << QStringLiteral("desk %1 did not start: %2").arg(d.number).arg(d.process->errorString());
        }
        // The password line for the login; closing the input channel ends the desk's input.
        d.process->write("1234\n");
        d.process->closeWriteChannel();
    };
    for (int i = 0; i < size.desks; ++i) {
        desks[static_cast<std::size_t>(i)].number = i + 1;
        desks[static_cast<std::size_t>(i)].left = size.payments;
        start(desks[static_cast<std::size_t>(i)]);
    }
    // The server dies now and then while the desks work (each has
    // acknowledged a payment first); they log in again.
    for (Desk& d : desks) {
        // Waits for the desk's first output line. It polls in 100 ms steps so that the shared
        // deadline is checked between them.
        while (d.process->state() == QProcess::Running && !d.process->canReadLine()) {
            if (deadline.hasExpired()) {
                hung(d, QStringLiteral("no payment acknowledged"));
                break;
            }
            d.process->waitForReadyRead(100);
        }
    }
    for (int k = 0; k < size.serverKills; ++k) {
        // Pauses 200–800 ms, kills the server, then waits 100–600 ms before restarting it. All of
        // these durations come from dice.
        QThread::msleep(static_cast<unsigned long>(std::uniform_int_distribution<int>(200, 800)(dice)));
        server_->kill();
        ++outcome.serverKilled;
        QThread::msleep(static_cast<unsigned long>(std::uniform_int_distribution<int>(100, 600)(dice)));
        server_->restart();
    }
    if (size.outageSeconds > 0) {
        // The server away for longer than a cashier would wait: the desks
        // must wait it out and go on, each payment reported as what it is.
        QThread::msleep(static_cast<unsigned long>(std::uniform_int_distribution<int>(200, 800)(dice)));
        server_->kill();
        ++outcome.serverKilled;
        // An outageSeconds of 5 keeps the server down for 5000 ms.
        QThread::msleep(static_cast<unsigned long>(size.outageSeconds) * 1000UL);
        server_->restart();
    }
    int kills = size.kills;
    std::uniform_int_distribution<int> which(0, size.desks - 1);
    std::uniform_int_distribution<int> moment(20, 400);
    while (kills > 0) {
        Desk& d = desks[static_cast<std::size_t>(which(dice))];
        if (d.process->state() != QProcess::Running) {
            --kills;  // it already ended; this kill is spent without a victim
            continue;
        }
        // Lets the desk run 20–400 ms longer. If it ends in that time, another pick follows
        // without spending a kill.
        d.process->waitForFinished(moment(dice));
        if (d.process->state() != QProcess::Running) continue;
        ::kill(static_cast<pid_t>(d.process->processId()), SIGKILL);
        if (!endsWithin(d, kAfterKillMs)) {
            outcome.broken << QStringLiteral("desk %1 hung: still running after SIGKILL").arg(d.number);
            break;
        }
        d.output += QString::fromUtf8(d.process->readAllStandardOutput());
        ++outcome.killed;
        --kills;
        // The desk comes back for the payments it did not acknowledge.
        d.left = std::max(1, size.payments - static_cast<int>(tools::acknowledgedLines(d.output).size()));
        start(d);
    }
    for (Desk& d : desks) {
        // Each desk waits only for what is left of the shared deadline, at least 1 ms, so late
        // desks cannot stretch the run.
        if (!endsWithin(d, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) {
            hung(d, QStringLiteral("its payments not all recorded"));
        }
        d.output += QString::fromUtf8(d.process->readAllStandardOutput());
        // A crash or a nonzero exit is reported with the last 300 characters of standard error.
        if (d.process->exitStatus() != QProcess::NormalExit || d.process->exitCode() != 0) {
            outcome.broken << QStringLiteral("desk %1 (exit %2): %3")
                                  .arg(d.number)
                                  .arg(d.process->exitCode())
                                  .arg(QString::fromUtf8(d.process->readAllStandardError()).right(300));
        }
        for (const tools::Acknowledged& a : tools::acknowledgedLines(d.output)) outcome.acknowledged.push_back(a);
        for (const tools::Refused& r : tools::refusedLines(d.output)) outcome.refusedVouchers.push_back(r);
        for (const QString& line : d.output.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("REFUSED"))) continue;
            ++outcome.refused;
            // Refusals are grouped by the first 70 characters of the text after "message=".
            ++outcome.refusals[line.section(QStringLiteral("message="), 1).left(70)];
        }
    }
    // Attaches the checker's connection again if a server kill or an outage detached it.
    if (!db_->attached()) *db_ = data::Database::attach(server_->params(file_));
    return outcome;
}

}  // namespace mrx::test
