// Database trouble in the cashier's words: real failures of the engine and
// of a private server sorted into their kinds, Firebird's text kept below.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "data/database.h"
#include "data/db_trouble.h"
#include "support/fb_server.h"
#include "support/small_disk.h"
#include "support/test_db.h"

using namespace mrx::data;
using mrx::test::FirebirdServer;
using mrx::test::TempDatabase;

namespace {

// The error `step` throws; a step that throws none fails the test.
DbError failureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const DbError& e) {
        return e;
    }
    ADD_FAILURE() << "the step must fail";
    return DbError("", "");
}

void expectWords(const DbError& e, Trouble kind, const char* firstLine) {
    EXPECT_EQ(troubleOf(e), kind) << e.what();
    const QString text = troubleText(e);
    EXPECT_EQ(text.section('\n', 0, 0), QString::fromUtf8(firstLine)) << text.toStdString();
    // The database's own text stays below for the administrator.
    EXPECT_TRUE(text.section('\n', 1).contains(QString::fromStdString(e.message()))) << text.toStdString();
}

TEST(DbTrouble, EngineFailuresInTheCashiersWords) {
    TempDatabase t({.schema = false});
    {
        Transaction ddl(t.db());
        executeImmediate(ddl, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(3))");
        ddl.commit();
        Transaction fill(t.db());
        executeImmediate(fill, "INSERT INTO T VALUES (1, 'a')");
        fill.commit();
    }
    Transaction tr(t.db());
    expectWords(failureOf([&] { Statement(tr, "UPDATE T SET V=:V").bind("V", QString("uzun")).execute(); }),
                Trouble::TooLong, "DİKKAT! Girilen Değer Alanına Sığmıyor..");
    // Another desk holds the row: a lock conflict once its wait is over.
    Database other = t.attachAgain();
    Transaction holder(other);
    executeImmediate(holder, "UPDATE T SET V='b' WHERE ID=1");
    Transaction waiting(t.db(), {.readOnly = false, .lockTimeoutSeconds = 1});
    expectWords(failureOf([&] { executeImmediate(waiting, "UPDATE T SET V='c' WHERE ID=1"); }), Trouble::Conflict,
                "DİKKAT! Kayıt Başka Bir Veznede Değiştiriliyor. Lütfen Tekrar Deneyiniz..");
    holder.rollback();
    // Anything else stays "unknown", with Firebird's text.
    expectWords(failureOf([&] { Statement(tr, "SELECT X FROM NOSUCHTABLE"); }), Trouble::Other,
                "DİKKAT! Bilinmeyen Hata Oluştu");
    const DbError none = notConnected();
    EXPECT_TRUE(connectionGone(none));
    expectWords(none, Trouble::NotConnected, kConnectionLostMessage);
}

struct ConflictKind {
    bool lock;
    bool update;
    bool duplicate;
};

void expectKind(const DbError& e, ConflictKind kind) {
    EXPECT_EQ(e.isLockConflict(), kind.lock) << e.what();
    EXPECT_EQ(e.isUpdateConflict(), kind.update) << e.what();
    EXPECT_EQ(e.isDuplicateKey(), kind.duplicate) << e.what();
}

// The kinds of conflict the error answers for, each provoked for real.
TEST(DbTrouble, ConflictKindsOfRealFailures) {
    TempDatabase t({.schema = false});
    {
        Transaction ddl(t.db());
        executeImmediate(ddl, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(3))");
        executeImmediate(ddl, "CREATE TABLE U (K INTEGER NOT NULL, CONSTRAINT U_K UNIQUE (K))");
        ddl.commit();
        Transaction fill(t.db());
        executeImmediate(fill, "INSERT INTO T VALUES (1, 'a')");
        executeImmediate(fill, "INSERT INTO U VALUES (7)");
        fill.commit();
    }
    const auto noWait = TransactionOptions{.readOnly = false, .lockTimeoutSeconds = 0};
    Transaction tr(t.db());
    expectKind(failureOf([&] { executeImmediate(tr, "INSERT INTO T VALUES (1, 'b')"); }), {false, false, true});
    expectKind(failureOf([&] { executeImmediate(tr, "INSERT INTO U VALUES (7)"); }), {false, false, true});
    expectKind(failureOf([&] { Statement(tr, "SELECT X FROM NOSUCHTABLE"); }), {false, false, false});
    tr.rollback();

    Database other = t.attachAgain();
    Transaction holder(other);
    executeImmediate(holder, "UPDATE T SET V='b' WHERE ID=1");
    executeImmediate(holder, "INSERT INTO T VALUES (2, 'x')");
    // A row another desk holds, met without waiting; its key, not yet committed.
    Transaction meeting(t.db(), noWait);
    expectKind(failureOf([&] { executeImmediate(meeting, "UPDATE T SET V='c' WHERE ID=1"); }), {false, true, false});
    expectKind(failureOf([&] { executeImmediate(meeting, "INSERT INTO T VALUES (2, 'y')"); }), {false, false, true});
    meeting.rollback();
    // A waiting update finds the row changed when the holder commits.
    Transaction waiting(t.db(), {.readOnly = false, .lockTimeoutSeconds = 30});
    std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.commit();
    });
    const DbError changed = failureOf([&] { executeImmediate(waiting, "UPDATE T SET V='d' WHERE ID=1"); });
    commitLater.join();
    expectKind(changed, {false, true, false});
}

TEST(DbTrouble, ServerFailuresInTheCashiersWords) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    QTemporaryDir data(mrx::test::testTempRoot() + "/trouble-XXXXXX");
    FirebirdServer server(data.path());
    const QString file = QDir(data.path()).filePath("MRX2026.GDB");
    Database db = Database::create(server.params(file));

    ConnectParams wrong = server.params(file);
    wrong.password = "yanlis";
    expectWords(failureOf([&] { (void)Database::attach(wrong); }), Trouble::WrongLogin,
                "DİKKAT! Kullanıcı Adı veya Şifre Hatalı..");

    Transaction tr(db);
    server.kill();
    const DbError lost = failureOf([&] { executeImmediate(tr, "SELECT 1 FROM RDB$DATABASE"); });
    EXPECT_TRUE(connectionGone(lost)) << lost.what();
    expectWords(lost, Trouble::ConnectionLost, kConnectionLostMessage);
    const DbError away = failureOf([&] { (void)Database::attach(server.params(file)); });
    EXPECT_TRUE(connectionGone(away)) << away.what();
    expectWords(away, Trouble::Unreachable,
                "DİKKAT! Veritabanına Ulaşılamıyor. Sunucu ve Veritabanı Yolunu Kontrol Ediniz..");
    tr.abandon();
    server.restart();
}

// A disk that fills up while the desk writes is said as a full disk, not as
// a database that cannot be reached.
TEST(DbTrouble, AFullDiskInTheCashiersWords) {
    mrx::test::SmallDisk disk(2 * 1024 * 1024);
    if (!disk.ready()) GTEST_SKIP() << disk.trouble().toStdString();
    ConnectParams params;
    params.database = QDir(disk.path()).filePath("MRX2026.GDB").toStdString();
    Database db = Database::create(params);
    {
        Transaction ddl(db);
        executeImmediate(ddl, "CREATE TABLE T (V VARCHAR(8000))");
        ddl.commit();
    }
    const DbError full = failureOf([&] {
        // Far more than the disk holds, in rows the engine cannot pack (it
        // packs runs of one character); every row is written at its commit.
        const QString row = QStringLiteral("0123456789").repeated(800);
        for (int i = 0; i < 2000; ++i) {
            Transaction tr(db);
            Statement(tr, "INSERT INTO T VALUES (:V)").bind("V", row).execute();
            tr.commit();
        }
    });
    EXPECT_FALSE(connectionGone(full)) << full.what();
    expectWords(full, Trouble::DiskFull, "DİKKAT! Disk dolu. İşlem yapılamadı..");
}

}  // namespace
