// Crash safety of the files: the program's sweep setting after a server was
// killed in the middle of an uncommitted update, `mrx-admin sweep` refusing
// after such a crash and sweeping once a backup and restore rebuilt the file,
// and backup -> verify -> restore keeping the books.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "data/database.h"
#include "data/schema.h"
#include "data/services.h"
#include "support/fb_server.h"
#include "support/test_db.h"
#include "tools/admin_backup.h"

using namespace mrx::data;
using mrx::test::FirebirdServer;

namespace {

constexpr int kRows = 3000;

struct AdminRun {
    int exitCode = -1;
    QString output;
};

// The operator's tool as a process; with a server, its credential through
// the environment as the operator gives it.
AdminRun runAdmin(const QStringList& arguments, const ConnectParams* server = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (server) {
        env.insert("ISC_USER", QString::fromStdString(server->user));
        env.insert("ISC_PASSWORD", QString::fromStdString(server->password));
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(MRX_ADMIN_PATH, arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// What the table holds as every committed reader sees it: rows and sum.
std::pair<int, std::int64_t> contents(Database& db) {
    Transaction tr(db, {.readOnly = true});
    Statement st(tr, "SELECT COUNT(*) N, COALESCE(SUM(V),0) S FROM T");
    st.one();
    return {st.integer("N"), st.int64("S")};
}

// A table of kRows committed rows, swept once so that its pages are marked
// swept, then a second connection that updates every row and inserts one
// without committing when the server is killed.
void killDuringAnUncommittedUpdate(FirebirdServer& server, const QString& file) {
    {
        Database db = Database::attach(server.params(file));
        Transaction tr(db);
        executeImmediate(tr, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
        tr.commit();
        tr.start();
        executeImmediate(tr, "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kRows) +
                                 ") DO BEGIN INSERT INTO T VALUES (:I, 1); I = I + 1; END END");
        tr.commit();
    }
    ServiceManager(server.params(file)).sweep(locationOf(server.params(file).database).file);
    Database desk = Database::attach(server.params(file));
    Transaction tr(desk);
    executeImmediate(tr, "UPDATE T SET V = V + 1000");
    executeImmediate(tr, "INSERT INTO T VALUES (-1, 5000)");
    server.kill();
    tr.abandon();
    desk = Database();
    server.restart();
}

// Desks at work after the restart: many short transactions, each writing.
void deskWork(Database& db, int transactions) {
    Transaction tr(db);
    executeImmediate(tr, "CREATE TABLE W (ID INTEGER)");
    tr.commit();
    for (int i = 0; i < transactions; ++i) {
        tr.start();
        Statement(tr, "INSERT INTO W VALUES (:I)").bind("I", i).execute();
        tr.commit();
    }
}

class ServerFile : public testing::Test {
protected:
    void SetUp() override {
        if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
        server = std::make_unique<FirebirdServer>(data.path());
    }
    QTemporaryDir data{mrx::test::testTempRoot() + "/sweep-XXXXXX"};
    std::unique_ptr<FirebirdServer> server;
};

}  // namespace

// The engine's fault after a crash needs a sweep: the file the program makes
// has none of its own, so after a kill in the middle of an uncommitted update,
// a restart and the desks' work, nothing of the update is visible; the dead
// transaction is there, and the sweep check says so.
TEST_F(ServerFile, AKillDuringAnUncommittedUpdateLeavesNothingVisibleWithoutAutomaticSweep) {
    const QString file = QDir(data.path()).filePath("T.GDB");
    Database::create(server->params(file)).detach();
    killDuringAnUncommittedUpdate(*server, file);

    Database db = Database::attach(server->params(file));
    EXPECT_EQ(transactionMarks(db).sweepInterval, 0);
    deskWork(db, 300);
    EXPECT_EQ(contents(db), std::make_pair(kRows, std::int64_t{kRows}));
    const SweepCheck check = sweepCheck(db);
    EXPECT_EQ(check.verdict, SweepVerdict::DeadTransaction)
        << "OIT " << check.marks.oldestInteresting << " OAT " << check.marks.oldestActive;
    EXPECT_EQ(transactionMarks(db).sweepInterval, 0);
    EXPECT_EQ(contents(db), std::make_pair(kRows, std::int64_t{kRows}));
}

// The operator's sweep: refused after the crash (a dead transaction between
// OIT and OAT), done after a backup and restore, which leaves the dead
// transaction's writes behind.
TEST_F(ServerFile, TheToolSweepsOnlyAfterABackupAndRestoreRebuiltTheFile) {
    const QString file = QDir(data.path()).filePath(QString::fromStdString(databaseFileName(2026)));
    const ConnectParams params = server->params(file);
    {
        Database db = Database::create(params);
        createSchema(db, 2026);
        EXPECT_EQ(transactionMarks(db).sweepInterval, 0);
        EXPECT_EQ(sweepCheck(db).verdict, SweepVerdict::Safe) << "a new file is safe to sweep";
    }
    killDuringAnUncommittedUpdate(*server, file);

    const QStringList where = {"--year", "2026", "--folder", data.path(), "--server",
                               QString::fromStdString(locationOf(params.database).server)};
    const AdminRun refused = runAdmin(QStringList{"sweep"} + where, &params);
    EXPECT_EQ(refused.exitCode, 1) << refused.output.toStdString();
    EXPECT_TRUE(refused.output.contains(QString::fromUtf8("Temizlik yapılmadı. Önce yedek alıp geri yükleyiniz")))
        << refused.output.toStdString();

    const QString backup = QDir(data.path()).filePath("MRX2026.FBK");
    const AdminRun saved = runAdmin(QStringList{"backup", "--to", backup} + where, &params);
    ASSERT_EQ(saved.exitCode, 0) << saved.output.toStdString();
    const AdminRun restored = runAdmin(QStringList{"restore", "--from", backup, "--replace"} + where, &params);
    ASSERT_EQ(restored.exitCode, 0) << restored.output.toStdString();

    const AdminRun swept = runAdmin(QStringList{"sweep"} + where, &params);
    EXPECT_EQ(swept.exitCode, 0) << swept.output.toStdString();
    EXPECT_TRUE(swept.output.contains(QString::fromUtf8("Temizlik (sweep) yapıldı."))) << swept.output.toStdString();
    Database db = Database::attach(params);
    EXPECT_EQ(contents(db), std::make_pair(kRows, std::int64_t{kRows}));
    EXPECT_EQ(transactionMarks(db).sweepInterval, 0) << "a restored file has no automatic sweep either";
}

// backup -> verify -> restore on the demo's two files: verify prints the
// books of the backup, the same as the file's, and the restored file holds
// the same.
TEST(Backup, VerifyShowsTheBooksAndTheRestoredFileHoldsThem) {
    QTemporaryDir folder(mrx::test::testTempRoot() + "/backup-XXXXXX");
    const QStringList where = {"--year", "2026", "--folder", folder.path()};
    const AdminRun made = runAdmin(QStringList{"create", "--demo"} + where);
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();

    struct Case {
        const char* file;
        bool accounting;
    };
    for (const Case& c : {Case{"MRX2026.GDB", false}, Case{"VORNIK.GDB", true}}) {
        SCOPED_TRACE(c.file);
        const QStringList which = c.accounting ? where + QStringList{"--accounting"} : where;
        ConnectParams params;
        params.database = QDir(folder.path()).filePath(c.file).toStdString();
        std::vector<mrx::tools::BookFigure> books;
        {
            Database db = Database::attach(params);
            books = mrx::tools::bookFigures(db, c.accounting);
        }
        ASSERT_GT(books.front().rows, 0) << "the demo has vouchers";

        const QString backup = QDir(folder.path()).filePath(QString(c.file) + ".FBK");
        const AdminRun saved = runAdmin(QStringList{"backup", "--to", backup} + which);
        ASSERT_EQ(saved.exitCode, 0) << saved.output.toStdString();
        const AdminRun verified = runAdmin(QStringList{"verify", "--from", backup} + which);
        ASSERT_EQ(verified.exitCode, 0) << verified.output.toStdString();
        EXPECT_TRUE(verified.output.contains(QString::fromUtf8("hata yok"))) << verified.output.toStdString();
        for (const mrx::tools::BookFigure& f : books) {
            EXPECT_TRUE(verified.output.contains(mrx::tools::figureLine(f)))
                << mrx::tools::figureLine(f).toStdString() << "\n" << verified.output.toStdString();
        }
        EXPECT_EQ(QDir(folder.path()).entryList({"DOGRULA-*"}), QStringList()) << "the temporary file is left";

        QTemporaryDir other(mrx::test::testTempRoot() + "/restored-XXXXXX");
        QStringList into = which;
        into[3] = other.path();
        const AdminRun restored = runAdmin(QStringList{"restore", "--from", backup} + into);
        ASSERT_EQ(restored.exitCode, 0) << restored.output.toStdString();
        const AdminRun again = runAdmin(QStringList{"restore", "--from", backup} + into);
        EXPECT_EQ(again.exitCode, 1) << "an existing file is kept without --replace";
        ConnectParams copy = params;
        copy.database = QDir(other.path()).filePath(c.file).toStdString();
        Database db = Database::attach(copy);
        EXPECT_EQ(mrx::tools::bookFigures(db, c.accounting), books);
        EXPECT_EQ(transactionMarks(db).sweepInterval, 0);
    }
}

