// A transfer through two private Firebird servers (the main database on one,
// the accounting database on the other) whose servers are killed between
// the two phases: the program's recovery and the operator's gfix procedure
// each leave the voucher and its dispatch row in both databases or in neither.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "accounting/accounting_database.h"
#include "accounting/accounting_schema.h"
#include "data/distributed.h"
#include "support/fb_server.h"
#include "support/test_db.h"

using namespace mrx;
using namespace mrx::accounting;
using mrx::data::Database;
using mrx::data::DistributedTransaction;
using mrx::data::Statement;
using mrx::data::Transaction;
using mrx::test::FirebirdServer;

namespace {

QString count(Database& db, const char* table) {
    Transaction tr(db);
    Statement st(tr, std::string("SELECT COUNT(*) N FROM ") + table);
    st.one();
    const QString n = QString::number(st.int64("N"));
    tr.commit();
    return n;
}

struct Served {
    QTemporaryDir mainDir{test::testTempRoot() + "/main-XXXXXX"};
    QTemporaryDir accDir{test::testTempRoot() + "/vornik-XXXXXX"};
    // One credential on both servers, as gfix reaches the other database
    // of a prepared transaction with the credential it was given.
    std::string password = QString::number(QRandomGenerator::global()->generate64(), 36).toStdString();
    FirebirdServer mainServer{mainDir.path(), password};
    FirebirdServer accServer{accDir.path(), password};
    QString mainFile = QDir(mainDir.path()).filePath("MRX2026.GDB");
    QString accFile = QDir(accDir.path()).filePath(kAccountingFileName);
    Database main;
    Database acc;

    Served() {
        main = Database::create(mainServer.params(mainFile));
        {
            Transaction tr(main);
            data::executeImmediate(tr, "CREATE TABLE IRSALIYE (IRSNO INTEGER NOT NULL PRIMARY KEY, YEVKAYNO INTEGER)");
            tr.commit();
        }
        acc = Database::create(accServer.params(accFile));
        createAccountingSchema(acc);
    }

    // A voucher and the dispatch row that books it, written on both sides.
    std::unique_ptr<DistributedTransaction> transfer(int kayno) {
        auto tr = std::make_unique<DistributedTransaction>(acc, main);
        Statement(tr->side(0), "INSERT INTO YEVMIYE (KAYNO, YEVNO, FISTUR, MTUR, TAH, YIL) VALUES (:K, 1, 'M', 'T', 10, '2026')")
            .bind("K", kayno)
            .execute();
        Statement(tr->side(1), "INSERT INTO IRSALIYE (IRSNO, YEVKAYNO) VALUES (:K, :K)").bind("K", kayno).execute();
        return tr;
    }

    // Both servers killed after the prepare: both sides in limbo.
    void cutAfterPrepare() {
        auto tr = transfer(1);
        tr->prepare();
        mainServer.kill();
        accServer.kill();
        tr.reset();
        restartBoth();
    }

    // The main side's server killed after the prepare: the accounting side
    // commits, the main side's commit fails and stays in limbo.
    void cutBetweenCommits() {
        auto tr = transfer(1);
        tr->prepare();
        mainServer.kill();
        EXPECT_THROW(tr->commit(), data::DbError);
        tr.reset();
        restartBoth();
    }

    void restartBoth() {
        for (FirebirdServer* s : {&mainServer, &accServer}) {
            s->kill();
            s->restart();
        }
        main = Database::attach(mainServer.params(mainFile));
        acc = Database::attach(accServer.params(accFile));
    }

    QString booked() { return count(acc, "YEVMIYE") + "/" + count(main, "IRSALIYE"); }

    // gfix on one database through its server, the credential in the
    // environment (never on the command line).
    QString gfix(FirebirdServer& server, const QString& file, QStringList args, const QByteArray& answer = {}) {
        const data::ConnectParams p = server.params(file);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ISC_USER", QString::fromStdString(p.user));
        env.insert("ISC_PASSWORD", QString::fromStdString(p.password));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        args << QString::fromStdString(p.database);
        process.start("gfix", args);
        EXPECT_TRUE(process.waitForStarted(10000));
        process.write(answer);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromLocal8Bit(process.readAll());
    }
};


}  // namespace

TEST(TransferCutByACrash, AfterThePrepareTheProgramCompletesBothSides) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    Served s;
    s.cutAfterPrepare();
    EXPECT_EQ(data::limboTransactions(s.main).size(), 1u);
    EXPECT_EQ(data::limboTransactions(s.acc).size(), 1u);
    const PendingTransfers r = resolvePendingTransfers(s.main, s.acc);
    EXPECT_TRUE(r.resolved) << r.message.toStdString();
    EXPECT_EQ(r.message, kTransferCompleted);
    EXPECT_EQ(s.booked(), "1/1");
}

TEST(TransferCutByACrash, BetweenTheCommitsTheProgramCommitsTheMainSide) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    Served s;
    s.cutBetweenCommits();
    EXPECT_TRUE(data::limboTransactions(s.acc).empty());
    EXPECT_EQ(data::limboTransactions(s.main).size(), 1u);
    const PendingTransfers r = resolvePendingTransfers(s.main, s.acc);
    EXPECT_TRUE(r.resolved) << r.message.toStdString();
    EXPECT_EQ(r.committed, 1);
    EXPECT_EQ(s.booked(), "1/1");
    EXPECT_TRUE(data::limboTransactions(s.main).empty());
}

// The operator's procedure: gfix -list on both databases shows the
// transaction in limbo, gfix -two_phase on the main database resolves it,
// asking only when every side was prepared (answered "c").
TEST(TransferCutByACrash, TheGfixProcedureLeavesBothDatabasesConsistent) {
    if (!FirebirdServer::available() || QStandardPaths::findExecutable("gfix").isEmpty())
        GTEST_SKIP() << "the Firebird server package or gfix is missing";
    for (const bool bothPrepared : {true, false}) {
        SCOPED_TRACE(bothPrepared ? "cut after the prepare" : "cut between the commits");
        Served s;
        bothPrepared ? s.cutAfterPrepare() : s.cutBetweenCommits();
        const QString mainList = s.gfix(s.mainServer, s.mainFile, {"-list"});
        const QString accList = s.gfix(s.accServer, s.accFile, {"-list"});
        EXPECT_TRUE(mainList.contains("is in limbo")) << mainList.toStdString();
        EXPECT_EQ(accList.contains("is in limbo"), bothPrepared) << accList.toStdString();
        EXPECT_TRUE(mainList.contains(QString::fromStdString(s.accServer.connectionString(s.accFile))))
            << "the description names the other database";

        const QString recovery = s.gfix(s.mainServer, s.mainFile, {"-two_phase", "all"}, "c\n");
        EXPECT_EQ(recovery.contains("Commit, rollback, or neither"), bothPrepared) << recovery.toStdString();
        EXPECT_TRUE(data::limboTransactions(s.main).empty());
        EXPECT_TRUE(data::limboTransactions(s.acc).empty());
        EXPECT_EQ(s.booked(), "1/1");
        for (const QString& out : {mainList, accList, recovery})
            EXPECT_FALSE(out.contains(QString::fromStdString(s.password)));
    }
}

TEST(AccountingCredential, NeverInAMessage) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    Served s;
    QTemporaryDir dir(test::testTempRoot() + "/settings-XXXXXX");
    QSettings store(dir.filePath("MRX.conf"), QSettings::IniFormat);
    store.setValue("VORNIK/SRV", QString("127.0.0.1/%1").arg(s.accServer.port()));
    store.setValue("VORNIK/YOL", s.accDir.path());
    const std::string wrong = "yanlis-" + s.password;
    store.setValue("VORNIK/DBPASS", QString::fromStdString(wrong));
    try {
        (void)attachAccounting(store, "1");
        FAIL() << "a wrong password must be refused";
    } catch (const data::DbError& e) {
        EXPECT_EQ(std::string(e.what()).find(wrong), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("VORNIK.GDB"), std::string::npos) << e.what();
    }
    store.remove("VORNIK/DBPASS");
    qputenv("VORNIK_PASSWORD", QByteArray::fromStdString(s.password));
    Database acc = attachAccounting(store, "1");
    qunsetenv("VORNIK_PASSWORD");
    EXPECT_EQ(count(acc, "YEVMIYE"), "0");

    // A recovery that cannot reach the accounting server says so, and no more.
    s.accServer.kill();
    const PendingTransfers r = resolvePendingTransfers(s.main, acc);
    EXPECT_FALSE(r.resolved);
    EXPECT_TRUE(r.message.startsWith(kUnresolvedTransfer)) << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(QString::fromStdString(s.password)));
    store.sync();
    QFile written(dir.filePath("MRX.conf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains(QByteArray::fromStdString(s.password)));
    s.accServer.restart();
}
