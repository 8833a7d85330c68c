// mrx-bench: the desk's actions timed beside the raw Firebird cost of the
// same work, embedded and through a private Firebird server on 127.0.0.1.
//
//   mrx-bench [--folder DIR --year 2026 --record N] [--runs 5] [--report-rows 100000] [--out DIR]
//             [--only TEXT]
//
// Without --folder it measures a fresh demo municipality (what CI runs).
// Runs mrx-report-bench for the report layer's figures. Writes
// performance.md and performance.json into --out (docs/ for the published
// figures) and prints the tables.

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include "session/session.h"
#include "accounting/accounting_schema.h"
#include "bench_actions.h"
#include "common/clock.h"
#include "data/packed_rows.h"
#include "reference_check.h"
#include "sample/demo.h"
#include "data/schema.h"
#include "support/fb_server.h"
#include "support/test_db.h"
#include "tools/headless_desk.h"

namespace {

using namespace mrx;

// `ms` holds a median time. `statements` is the count from the last run; -1 marks a figure this
// process could not count.
struct Figure {
    double ms = 0;
    std::int64_t statements = 0;
};

// One table row. `where` is "embedded" or "server". A zero baseline makes `target` a millisecond
// limit instead of a ratio.
struct Row {
    QString action, where;
    Figure desk, baseline;
    double target = 0;  // ratio to the baseline; for the start-up, milliseconds
};

// The start-up's aim, in milliseconds.
constexpr double kStartUpTarget = 1000;

// `prepare` runs before and `undo` after every run, both outside the timer. The untimed run at i =
// -1 goes through the same prepare and undo. The statement count is overwritten on each pass, so
// only the last run's count is kept.
Figure measure(const std::function<void()>& work, int runs, const std::function<void()>& undo = {},
               const std::function<void()>& prepare = {}) {
    std::vector<double> times;
    std::int64_t statements = 0;
    // One run untimed first: caches filled and the record versions left by
    // the action before cleaned up, for the desk and the baseline alike.
    for (int i = -1; i < runs; ++i) {
        if (prepare) prepare();
        const data::StatementCount before = data::statementCount();
        QElapsedTimer t;
        t.start();
        work();
        // The warm-up run is excluded from the times, so exactly `runs` values are collected.
        if (i >= 0) times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        const data::StatementCount after = data::statementCount();
        // The counter is global, so the delta covers only what `work` prepared and executed
        // between the two reads.
        statements = (after.prepared - before.prepared) + (after.executed - before.executed);
        if (undo) undo();
    }
    // The median is the element at index size/2 after sorting. Five runs give the third value;
    // four runs give the higher of the middle two. `main` keeps `runs` at least 1, so `times` is
    // never empty.
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], statements};
}

std::unique_ptr<QSettings> storeFor(const QString& dir, const QString& folder, const QString& year,
                                    const QString& server, const data::ConnectParams& credential) {
    // The INI store lives in `dir`, so every session in this program reads settings written here
    // and nowhere else.
    auto store = std::make_unique<QSettings>(QDir(dir).filePath("MRX.conf"), QSettings::IniFormat);
    store->setValue("YOL", folder);
    store->setValue("YIL", year);
    store->setValue("SRV", server);
    store->setValue("ChSet", "1");
    store->setValue("VEZNO", "1");
    // The accounting database beside the work year's, reached the same way.
    store->setValue("VORNIK/SRV", server);
    store->setValue("VORNIK/YOL", folder);
    // Credentials are written only for a server connection. The embedded runs pass an empty server
    // and no user.
    if (!server.isEmpty()) {
        for (const QString& group : {QString(), QStringLiteral("VORNIK/")}) {
            store->setValue(group + "DBUSER", QString::fromStdString(credential.user));
            store->setValue(group + "DBPASS", QString::fromStdString(credential.password));
        }
    }
    // `sync` puts the file on disk now, before `measureAt` copies it for the start-up run.
    store->sync();
    return store;
}

// Program launch to the home screen ready, logged in, measured headless.
Figure startUp(const QString& configHome, int runs) {
    // Each run starts the program as a child with XDG_CONFIG_HOME set to `configHome`, where
    // `measureAt` has put a copy of the settings under DORVA. The offscreen platform is used. The
    // password goes to the child's stdin and the write channel is then closed. The timed span runs
    // from process start to exit, up to 120 s.
    return measure(
        [&] {
            QProcess mrx;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", configHome);
            env.insert("QT_QPA_PLATFORM", "offscreen");
            mrx.setProcessEnvironment(env);
            mrx.start(QStringLiteral(MRX_PROGRAM_PATH),
                      {"--screenshot", QDir(configHome).filePath("start.png"), "--login", "AYILMAZ"});
            mrx.write("1234\n");
            mrx.closeWriteChannel();
            mrx.waitForFinished(120000);
        },
        runs);
}

// Finds the registry record with the most open lines. This is the default for --record.
int heaviestRecord(data::Database& db) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, "SELECT FIRST 1 TEKSICNO FROM THKTHS WHERE THSFISNO=0 AND THKFISNO>0"
                           " GROUP BY TEKSICNO ORDER BY COUNT(*) DESC");
    st.one();
    return st.integer(0);
}

// A cashier logged in at a desk on the work year in `folder`; `dir` holds
// the desk's settings.
std::unique_ptr<session::Session> deskSession(const QString& dir, const QString& folder, const QString& year,
                                          const QString& server, const data::ConnectParams& credential) {
    // The session takes ownership of the settings store built for it.
    auto session = std::make_unique<session::Session>(storeFor(dir, folder, year, server, credential));
    // `HeadlessDesk` is used here only to log in. Its answer is the refusal text, which is empty
    // on success.
    tools::HeadlessDesk desk(*session);
    const QString refused = desk.login(QStringLiteral("AYILMAZ"), QStringLiteral("1234"));
    if (!refused.isEmpty()) throw std::runtime_error("login: " + refused.toStdString());
    return session;
}

// The desk side is measured with the action's `finish` as its undo and its `prepare`. The baseline
// side is measured with `undo`. The inner block closes both attachments before the start-up
// measurement starts the program against the same database.
std::vector<Row> measureAt(const QString& where, const QString& folder, const QString& year, const QString& server,
                           const data::ConnectParams& rawParams, int heavy, int runs, const QString& only) {
    QTemporaryDir dir;
    std::vector<Row> rows;
    {
        const std::unique_ptr<session::Session> session = deskSession(dir.path(), folder, year, server, rawParams);
        data::Database raw = data::Database::attach(rawParams);
        for (const bench::Action& a : bench::deskActions(*session, raw, heavy)) {
            // The --only filter is a case-insensitive substring match on the action's name.
            if (!only.isEmpty() && !a.name.contains(only, Qt::CaseInsensitive)) continue;
            std::fprintf(stderr, "%s: %s\n", qPrintable(where), qPrintable(a.name));
            rows.push_back(
                {a.name, where, measure(a.desk, runs, a.finish, a.prepare), measure(a.baseline, runs, a.undo), a.target});
        }
        raw.detach();
        session->close();
    }
    // A --only run leaves out the start-up figure.
    if (!only.isEmpty()) return rows;  // the start-up is an action of its own
    // The settings are copied into DORVA under the temporary folder, which `startUp` passes as
    // XDG_CONFIG_HOME.
    QDir(dir.path()).mkpath("DORVA");
    QFile::copy(QDir(dir.path()).filePath("MRX.conf"), QDir(dir.path()).filePath("DORVA/MRX.conf"));
    Figure start = startUp(dir.path(), runs);
    // The child's statements pass through another process's counter, so none are counted here, and
    // `publish` shows a dash.
    start.statements = -1;  // another process: not counted here
    // The baseline stays zero, so `ratio`, `target` and `met` use kStartUpTarget as an upper limit
    // in milliseconds.
    rows.push_back(
        {QStringLiteral("Start-up to the home screen ready (headless, logged in)"), where, start, {}, kStartUpTarget});
    return rows;
}

// The accounting database the transfer books into, made beside the work
// year's with the demo's banks, units and current accounts when missing.
void ensureAccountingDatabase(const QString& folder, int year) {
    // An existing file is left as it is; the schema and demo data are written only into a newly
    // created one.
    const QString file = QDir(folder).filePath(QString::fromLatin1(accounting::kAccountingFileName));
    if (QFileInfo::exists(file)) return;
    data::ConnectParams p;
    p.database = file.toStdString();
    p.win1254 = true;
    // The database is created with `win1254` set, as the work year is attached in `main`.
    data::Database db = data::Database::create(p);
    accounting::createAccountingSchema(db);
    accounting::loadAccountingDemo(db, year);
    db.detach();
}

// A copy of the work year's database in `to`.
void copyDatabase(const QString& folder, const QString& year, const QString& to) {
    const QString name = "MRX" + year + ".GDB";
    // The target folders are fresh temporary directories, so a copy failure means the source could
    // not be read or written out. It is thrown rather than letting the comparison run on a missing
    // database.
    if (!QFile::copy(QDir(folder).filePath(name), QDir(to).filePath(name))) {
        throw std::runtime_error("the database could not be copied for the reference run");
    }
}

// The desk's writes (load, full and partial recording) with rows sent
// together, embedded and (when a server can be started) through a private
// server, each beside the same work written one row at a time on a copy of
// the database, all under one fixed clock. Returns the rows compared; throws
// on a difference.
qsizetype checkAgainstReference(const QString& folder, const QString& year, int heavy) {
    // Both copies are taken before any run writes, so every run starts from the same state of the
    // work year.
    QTemporaryDir copy(test::testTempRoot() + "/bench-ref-XXXXXX");
    QTemporaryDir servedCopy(test::testTempRoot() + "/bench-srv-XXXXXX");
    copyDatabase(folder, year, copy.path());
    const bool withServer = test::FirebirdServer::available();
    if (withServer) copyDatabase(folder, year, servedCopy.path());
    // One fixed clock for the three runs makes the stamped dates and times equal, so rows can be
    // compared field by field.
    FixedClock clock(programClock().now());
    setProgramClock(&clock);
    // The destructor turns row-by-row writes off again and releases the fixed clock, also when a
    // difference is thrown.
    struct Restore {
        ~Restore() {
            data::setRowByRowWrites(false);
            setProgramClock(nullptr);
        }
    } restore;
    // Each run gets a fresh settings folder and its own session, closed before the written rows
    // are returned.
    auto writes = [&](const QString& where, const QString& server, const data::ConnectParams& credential) {
        QTemporaryDir dir;
        const std::unique_ptr<session::Session> session = deskSession(dir.path(), where, year, server, credential);
        QStringList out = bench::deskWrites(*session, heavy);
        session->close();
        return out;
    };
    // The embedded fast run writes into the given folder itself; only the server run and the
    // reference run use copies.
    const QStringList fast = writes(folder, {}, {});
    QStringList served;
    if (withServer) {
        // The private server lives only for this block and serves the second copy.
        test::FirebirdServer server(servedCopy.path());
        served = writes(servedCopy.path(), QStringLiteral("127.0.0.1/%1").arg(server.port()),
                        server.params(QDir(servedCopy.path()).filePath("MRX" + year + ".GDB")));
    }
    // Switched on only after the fast runs, so only the reference run writes one statement per
    // row.
    data::setRowByRowWrites(true);
    const QStringList reference = writes(copy.path(), {}, {});
    const auto expectSame = [&](const char* where, const QStringList& written) {
        // At most the first ten differences are put into the message.
        const QStringList differ = bench::differences(written, reference);
        if (!differ.isEmpty()) {
            throw std::runtime_error(std::string("the fast writes ") + where + " differ from the reference run:\n" +
                                     differ.mid(0, 10).join('\n').toStdString());
        }
    };
    expectSame("embedded", fast);
    if (withServer) expectSame("through the server", served);
    // Without a server `served` is empty. For example, 400 rows written in each run give 800 with
    // a server and 400 without.
    return fast.size() + served.size();
}

// The report layer beside the same rows written straight, from
// mrx-report-bench: per format the median milliseconds and the peak memory.
struct LayerRow {
    QString format;
    int rows = 0, runs = 0;
    double layerMs = 0, straightMs = 0, layerPeakMb = 0, straightPeakMb = 0;
};

// A layer run meets its aim when it takes at most 1.5 times the straight time and stays below 300
// MB of peak memory.
constexpr double kLayerTimeTarget = 1.5;   // layer time per straight time
constexpr double kLayerMemoryTarget = 300;  // megabytes

// Runs mrx-report-bench as a child with the row count, run count and a JSON path, forwarding its
// stderr. It waits with no time limit and throws on a crash, a non-zero exit or a missing file.
// Keys absent from an object read as 0 or an empty string.
std::vector<LayerRow> measureReportLayer(int rows, int runs) {
    QTemporaryDir dir;
    const QString json = QDir(dir.path()).filePath("layer.json");
    QProcess bench;
    bench.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bench.start(QStringLiteral(MRX_REPORT_BENCH_PATH),
                {"--rows", QString::number(rows), "--runs", QString::number(runs), "--json", json});
    if (!bench.waitForFinished(-1) || bench.exitStatus() != QProcess::NormalExit || bench.exitCode() != 0)
        throw std::runtime_error("mrx-report-bench failed");
    QFile file(json);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("mrx-report-bench wrote no figures");
    std::vector<LayerRow> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        out.push_back({o["format"].toString(), o["rows"].toInt(), o["runs"].toInt(), o["layerMs"].toDouble(),
                       o["straightMs"].toDouble(), o["layerPeakMb"].toDouble(), o["straightPeakMb"].toDouble()});
    }
    return out;
}

// For example, straight 200 ms, layer 290 ms and a 250 MB peak meet both aims; 310 ms would not.
bool met(const LayerRow& r) {
    return r.layerMs <= kLayerTimeTarget * r.straightMs && r.layerPeakMb < kLayerMemoryTarget;
}

// Appends one JSON entry per format to `json` as a side effect. An empty list gives an empty
// string, so `publish` adds no section. The run count is taken from the first row.
QString layerTable(const std::vector<LayerRow>& rows, QJsonArray& json) {
    if (rows.empty()) return {};
    QString md = QStringLiteral("\n## Report layer\n\nMeasured by `mrx-report-bench`, median of %1 runs, each in a "
                                "child process of its own; peak memory is the child's resident peak (VmHWM), "
                                "the highest over the runs.\n\n"
                                "| Work | Rows | Layer ms | Straight ms | Ratio | Layer peak MB | Straight peak MB | "
                                "Target | Met |\n|---|---|---|---|---|---|---|---|---|\n")
                     .arg(rows.front().runs);
    for (const LayerRow& r : rows) {
        // Every format other than "pdf" is labelled as the spreadsheet.
        const QString work = r.format == "pdf" ? QStringLiteral("PDF (pages laid out and painted into QPdfWriter)")
                                               : QStringLiteral("Spreadsheet (libxlsxwriter, constant memory)");
        md += QStringLiteral("| %1 | %2 | %3 | %4 | %5× | %6 | %7 | ≤ %8×, < %9 MB | %10 |\n")
                  .arg(work, QString::number(r.rows), QString::number(r.layerMs, 'f', 1),
                       QString::number(r.straightMs, 'f', 1),
                       QString::number(r.straightMs > 0 ? r.layerMs / r.straightMs : 0, 'f', 2),
                       QString::number(r.layerPeakMb, 'f', 1), QString::number(r.straightPeakMb, 'f', 1))
                  .arg(kLayerTimeTarget, 0, 'f', 1)
                  .arg(kLayerMemoryTarget)
                  .arg(met(r) ? QStringLiteral("yes") : QStringLiteral("no"));
        json.append(QJsonObject{{"action", "Report layer: " + r.format}, {"rows", r.rows}, {"layerMs", r.layerMs},
                                {"straightMs", r.straightMs}, {"layerPeakMb", r.layerPeakMb},
                                {"straightPeakMb", r.straightPeakMb}, {"target", kLayerTimeTarget},
                                {"memoryTargetMb", kLayerMemoryTarget}, {"met", met(r)}});
    }
    return md;
}

// A zero baseline, as for the start-up, has no ratio. Otherwise, 30 ms against 20 ms shows
// "1.50×".
QString ratio(const Row& r) {
    if (r.baseline.ms <= 0) return QStringLiteral("—");
    return QString::number(r.desk.ms / r.baseline.ms, 'f', 2) + QStringLiteral("×");
}

// The millisecond form goes with a zero baseline; every other row shows its ratio limit with one
// decimal.
QString target(const Row& r) {
    if (r.baseline.ms <= 0) return QStringLiteral("< %1 ms").arg(r.target);
    return QStringLiteral("≤ %1×").arg(r.target, 0, 'f', 1);
}

// The millisecond limit is strict while the ratio limit is inclusive. For example, desk 25 ms
// against baseline 20 ms with target 1.5 gives 25 ≤ 30, so the aim is met.
bool met(const Row& r) { return r.baseline.ms <= 0 ? r.desk.ms < r.target : r.desk.ms <= r.target * r.baseline.ms; }

// What follows this line in an existing performance.md (the notes written
// by hand) is kept when the figures are written again.
const QString kNotesMarker = QStringLiteral("<!-- notes: kept by mrx-bench -->");

// The returned text starts at the marker itself, so the marker is written again and the notes
// survive the next run too. A missing file or a file without the marker gives an empty string.
QString notesOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype at = text.indexOf(kNotesMarker);
    return at < 0 ? QString() : text.mid(at);
}

// The page is printed first and then written. A file that cannot be opened is skipped without an
// error.
void publish(const std::vector<Row>& rows, const std::vector<LayerRow>& layer, const QString& out,
             const QString& scale, int runs, qsizetype checked) {
    QString md = QStringLiteral("# Performance\n\nMeasured by `mrx-bench` on %1 (%2, %3 cores), %4; median of %5 runs. "
                                "Statements are those prepared plus those executed by the program (each at least "
                                "one round trip through a server).\n\n")
                     .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QSysInfo::prettyProductName())
                     .arg(QThread::idealThreadCount())
                     .arg(scale)
                     .arg(runs);
    md += QStringLiteral("| Action | Where | Desk ms | Desk statements | Baseline ms | Baseline statements | Ratio | "
                         "Target | Met |\n|---|---|---|---|---|---|---|---|---|\n");
    QJsonArray json;
    for (const Row& r : rows) {
        md += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                  .arg(r.action, r.where, QString::number(r.desk.ms, 'f', 1),
                       r.desk.statements >= 0 ? QString::number(r.desk.statements) : QStringLiteral("—"),
                       r.baseline.ms > 0 ? QString::number(r.baseline.ms, 'f', 1) : QStringLiteral("—"),
                       r.baseline.ms > 0 ? QString::number(r.baseline.statements) : QStringLiteral("—"), ratio(r),
                       target(r), met(r) ? QStringLiteral("yes") : QStringLiteral("no"));
        json.append(QJsonObject{{"action", r.action}, {"where", r.where}, {"deskMs", r.desk.ms},
                                {"deskStatements", static_cast<double>(r.desk.statements)},
                                {"baselineMs", r.baseline.ms},
                                {"baselineStatements", static_cast<double>(r.baseline.statements)},
                                {"target", r.target}, {"met", met(r)}});
    }
    // A run of some actions only (--only) checks no writes against the reference.
    if (checked >= 0) {
        // `checked` is -1 only for --only runs, which leave this sentence out.
        md += QStringLiteral("\nReference check: the debt load and a full and a partial recording of 50 lines, run "
                             "with rows sent together (embedded and, with a server at hand, through it) and again on "
                             "a copy of the database one plain statement per row, under one fixed clock, wrote the "
                             "same rows (%1 compared: work rows with their surcharges, picked rows, TAHSIL rows, "
                             "stamped accrual lines).\n")
                  .arg(checked);
    }
    md += layerTable(layer, json);
    // The notes are read from the old page before it is overwritten below.
    const QString notes = notesOf(QDir(out).filePath("performance.md"));
    if (!notes.isEmpty()) md += QStringLiteral("\n") + notes;
    std::printf("%s", qPrintable(md));
    // The --out folder is created when missing, before either file is opened.
    QDir().mkpath(out);
    QFile mdFile(QDir(out).filePath("performance.md"));
    if (mdFile.open(QIODevice::WriteOnly)) mdFile.write(md.toUtf8());
    QFile jsonFile(QDir(out).filePath("performance.json"));
    if (jsonFile.open(QIODevice::WriteOnly)) jsonFile.write(QJsonDocument(json).toJson());
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"folder", "Folder of a generated work year (else a fresh demo).", "dir"},
                       {"year", "Its work year (2026).", "year"},
                       {"record", "The heavy registry record (else the one with most open lines).", "n"},
                       {"runs", "Runs of each action (5).", "n"},
                       {"report-rows", "Rows of the report layer's list (100000; 0 leaves it out).", "n"},
                       {"out", "Where performance.md and performance.json go (.).", "dir"},
                       {"only", "Only the actions whose name holds this text (any case); leaves out the start-up, "
                                "the reference check and the report layer.", "text"}});
    parser.process(app);
    // A missing value gives 5 runs; a value of zero or less, or one that is not a number, gives 1.
    const int runs = std::max(1, parser.value("runs").isEmpty() ? 5 : parser.value("runs").toInt());
    const QString year = parser.value("year").isEmpty() ? QStringLiteral("2026") : parser.value("year");
    // The temporary folder is created even when --folder is given, and is removed when `main`
    // returns.
    QTemporaryDir demoDir(test::testTempRoot() + "/bench-XXXXXX");
    QString folder = parser.value("folder");
    QString scale = QStringLiteral("the given database");
    try {
        // Without --folder a demo work year is generated with its date fixed at 13.12.2026,
        // whatever the clock says.
        if (folder.isEmpty()) {
            folder = demoDir.path();
            data::ConnectParams p;
            p.database = QDir(folder).filePath("MRX" + year + ".GDB").toStdString();
            data::Database db = data::Database::create(p);
            data::createSchema(db);
            sample::loadDemoData(db, QDate(2026, 12, 13));
            db.detach();
            scale = QStringLiteral("the demo municipality (300 registry records)");
        }
        // The work year's file is always MRX<year>.GDB in the folder, for example MRX2026.GDB.
        const QString file = QDir(folder).filePath("MRX" + year + ".GDB");
        ensureAccountingDatabase(folder, year.toInt());
        data::ConnectParams embedded;
        embedded.database = file.toStdString();
        embedded.win1254 = true;
        // A missing or non-positive --record picks the record with the most open lines.
        int heavy = parser.value("record").toInt();
        if (heavy <= 0) {
            data::Database db = data::Database::attach(embedded);
            heavy = heaviestRecord(db);
            db.detach();
        }
        const QString only = parser.value("only");
        // The reference check writes into the work year before anything is measured, so the timed
        // actions run on a database that already holds its rows.
        const qsizetype checked = only.isEmpty() ? checkAgainstReference(folder, year, heavy) : -1;
        std::vector<Row> rows = measureAt(QStringLiteral("embedded"), folder, year, {}, embedded, heavy, runs, only);
        // Server rows are added only when a private Firebird server can be started; otherwise the
        // table holds embedded rows only.
        if (test::FirebirdServer::available()) {
            test::FirebirdServer server(folder);
            const data::ConnectParams served = server.params(file);
            const std::vector<Row> more = measureAt(QStringLiteral("server"), folder, year,
                                                    QStringLiteral("127.0.0.1/%1").arg(server.port()), served,
                                                    heavy, runs, only);
            rows.insert(rows.end(), more.begin(), more.end());
        }
        // --only or an explicit 0 leaves the report layer out.
        const int layerRows = !only.isEmpty()                      ? 0
                              : parser.value("report-rows").isEmpty() ? 100000
                                                                      : parser.value("report-rows").toInt();
        // The layer is measured with at most three runs, even when more are asked for.
        const std::vector<LayerRow> layer = layerRows > 0 ? measureReportLayer(layerRows, std::min(runs, 3))
                                                          : std::vector<LayerRow>{};
        publish(rows, layer, parser.value("out").isEmpty() ? QStringLiteral(".") : parser.value("out"),
                scale + QStringLiteral(", heavy record %1").arg(heavy), runs, checked);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mrx-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
