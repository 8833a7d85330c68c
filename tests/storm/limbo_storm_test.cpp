// A transfer to accounting cut between its two phases while desks record on
// the same server: the desks read past the rows it holds, and the next desk
// that starts with the accounting database finishes it.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <cstdio>

#include "accounting/accounting_schema.h"
#include "data/distributed.h"
#include "data/db_trouble.h"
#include "storm_run.h"
#include "support/test_db.h"

namespace mrx::test {
namespace {

// Reads the first column of a one-row query in its own read-only transaction, so each count sees
// only committed rows.
int countOf(data::Database& db, const std::string& sql) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    st.one();
    return st.integer(0);
}

// Every open collection of the demo marked with dispatch 77, its voucher in
// accounting, both sides prepared and the transferring program gone.
void cutTransfer(data::Database& main, data::Database& accounting) {
    // side(0) is the accounting database and side(1) the main one, in the order given to the
    // constructor.
    data::DistributedTransaction cut(accounting, main);
    data::executeImmediate(cut.side(0), "INSERT INTO YEVMIYE (KAYNO,YEVNO,FISTUR,MTUR,TAH,YIL) "
                                        "VALUES (77,1,'M','T',10,'2026')");
    // Marks every collection whose IRSNO is 0 or NULL with 77, the number that the IRSALIYE row
    // and the YEVMIYE KAYNO also carry.
    data::executeImmediate(cut.side(1), "UPDATE TAHSIL SET IRSNO=77 WHERE COALESCE(IRSNO,0)=0");
    data::executeImmediate(cut.side(1), "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR,YEVKAYNO) "
                                        "VALUES (77,'2026','2',10,77)");
    // Prepared but not committed. The object leaves scope with both sides prepared, and the main
    // database is then expected to hold one limbo transaction.
    cut.prepare();
}

TEST(StormLimbo, TwoDesksRecordPastACutTransferAndTheNextStartSettlesIt) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    const StormSize size = stormSize({.desks = 2, .payments = 15, .records = 40});
    Storm storm;
    storm.prepare(size, "V");
    // Beside the work year's database: the server opens files of its folder only.
    const QString accountingFolder = QDir(storm.folder()).filePath("VORNIK");
    ASSERT_TRUE(QDir().mkpath(accountingFolder));
    const data::ConnectParams accountingParams =
        storm.server().params(QDir(accountingFolder).filePath(accounting::kAccountingFileName));
    {
        data::Database acc = data::Database::create(accountingParams);
        accounting::createAccountingSchema(acc);
        cutTransfer(storm.db(), acc);
    }
    // The rows touched by the prepared update still read as unmarked here. This count is therefore
    // the number that should carry 77 once the transfer is settled.
    const int marked = countOf(storm.db(), "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO=0 OR IRSNO IS NULL");
    ASSERT_EQ(data::limboTransactions(storm.db()).size(), 1u);

    // The fixed seed makes the run's random choices repeatable.
    const StormOutcome outcome = storm.run(size, 20261214u);
    std::printf("[storm limbo] desks=%d payments/desk=%d acknowledged=%zu refused=%d marked-by-the-cut=%d\n",
                size.desks, size.payments, outcome.acknowledged.size(), outcome.refused, marked);
    for (const auto& [message, count] : outcome.refusals) std::printf("  refused %dx: %s\n", count, qPrintable(message));
    EXPECT_TRUE(outcome.broken.isEmpty()) << outcome.broken.join('\n').toStdString();
    for (const auto& [message, count] : outcome.refusals) {
        // No refusal may mention limbo, either in words or as the data layer's limbo message.
        EXPECT_FALSE(message.contains("limbo", Qt::CaseInsensitive) ||
                     message == QString::fromUtf8(data::kInLimboMessage))
            << count << "x " << message.toStdString();
    }
    for (int desk = 1; desk <= size.desks; ++desk) {
        int recorded = 0;
        for (const tools::Acknowledged& a : outcome.acknowledged) recorded += a.desk == desk ? 1 : 0;
        // Each desk must record more than half of its payments, more than 7 of 15 at the default
        // size.
        EXPECT_GT(recorded, size.payments / 2) << "desk " << desk;
    }
    EXPECT_EQ(data::limboTransactions(storm.db()).size(), 1u) << "no desk had the accounting database";

    // A desk started with the accounting database settles the transfer.
    storm.db().detach();
    QProcess desk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The desk gets the same user and password for the main server and, through the VORNIK
    // variables, for the accounting database.
    env.insert("ISC_USER", QString::fromStdString(accountingParams.user));
    env.insert("ISC_PASSWORD", QString::fromStdString(accountingParams.password));
    env.insert("VORNIK_USER", QString::fromStdString(accountingParams.user));
    env.insert("VORNIK_PASSWORD", QString::fromStdString(accountingParams.password));
    desk.setProcessEnvironment(env);
    desk.start(QStringLiteral(MRX_DESK_PATH),
               {"--server", QStringLiteral("127.0.0.1/%1").arg(storm.server().port()), "--folder", storm.folder(),
                "--year", "2026", "--desk", "1", "--user", "AYILMAZ", "--count", "0", "--accounting",
                accountingFolder});
    ASSERT_TRUE(desk.waitForStarted());
    // The password line for the desk's login; closing the channel tells the desk no more input
    // follows.
    desk.write("1234\n");
    desk.closeWriteChannel();
    // Gives the desk up to 60 seconds to settle the transfer and exit.
    ASSERT_TRUE(desk.waitForFinished(60000));
    EXPECT_EQ(desk.exitCode(), 0) << desk.readAllStandardError().toStdString();
    // Settled means committed: no limbo transaction is left, and the marks, the IRSALIYE row and
    // the YEVMIYE row are all visible.
    EXPECT_TRUE(data::limboTransactions(storm.db()).empty());
    EXPECT_EQ(countOf(storm.db(), "SELECT COUNT(*) FROM IRSALIYE WHERE IRSNO=77"), 1);
    EXPECT_EQ(countOf(storm.db(), "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO=77"), marked);
    data::Database acc = data::Database::attach(accountingParams);
    EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM YEVMIYE WHERE KAYNO=77"), 1);
}

}  // namespace
}  // namespace mrx::test
