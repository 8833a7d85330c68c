// The accounting database: its schema, where the settings put it, its
// credential, and the recovery a transfer screen runs when it opens.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <set>

#include "accounting/accounting_database.h"
#include "accounting/accounting_schema.h"
#include "data/distributed.h"
#include "support/schema_additions.h"
#include "support/test_db.h"

using namespace mrx;
using namespace mrx::accounting;
using mrx::data::Database;
using mrx::data::DistributedTransaction;
using mrx::data::Statement;
using mrx::data::Transaction;
using mrx::test::TempDatabase;

namespace {

// Gathers the trimmed column N of every row into a set, so the tests compare names without regard
// to order or duplicates; the trim drops the blank padding of Firebird's fixed-width system-table
// names.
std::set<QString> names(Database& db, const char* sql) {
    std::set<QString> found;
    Transaction tr(db);
    Statement st(tr, sql);
    while (st.next()) found.insert(st.text("N").trimmed());
    tr.commit();
    return found;
}

// Returns the first column of the query's one row as text, so counts and codes compare as plain
// strings such as "3" or "H".
QString scalar(Database& db, const char* sql) {
    Transaction tr(db);
    Statement st(tr, sql);
    st.one();
    QString value = st.text(0);
    tr.commit();
    return value;
}

// Options with the main schema turned off, so the temporary database holds only what
// createAccountingSchema puts in it and the table and generator lists below come out exact.
TempDatabase::Options bare() {
    TempDatabase::Options o;
    o.schema = false;
    return o;
}

// A settings store of its own in a temporary file.
struct Store {
    // Declared before `settings` so the folder exists when the settings file path is built from
    // it, and outlives the settings.
    QTemporaryDir dir{test::testTempRoot() + "/settings-XXXXXX"};
    QSettings settings{dir.filePath("MRX.conf"), QSettings::IniFormat};
};

}  // namespace

TEST(AccountingSchema, HoldsTheTablesAndGeneratorsOfTheTransfers) {
    TempDatabase acc(bare());
    createAccountingSchema(acc.db());
    // COALESCE keeps user tables whose system flag is NULL; any table added to the schema, or one
    // dropped, fails the exact set below.
    const std::set<QString> tables = names(
        acc.db(), "SELECT RDB$RELATION_NAME N FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    EXPECT_EQ(tables, (std::set<QString>{"YEVMIYE", "HYEVMIYE", "MUHHAR", "HMUHHAR", "TESMUZ", "BANKA", "BIRIM",
                                         "CARI", "TANIM"}));
    const std::set<QString> generators = names(
        acc.db(), "SELECT RDB$GENERATOR_NAME N FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    EXPECT_EQ(generators, (std::set<QString>{"GEN_YEVKAYNO", "GEN_HYEVKAYNO", "GEN_YEVNO", "GEN_TESNO"}));
    // A bare schema leaves TMDUR at "H"; loading the demo, or the admin tool's --demo, sets it to
    // "E".
    EXPECT_EQ(scalar(acc.db(), "SELECT TMDUR FROM TANIM"), "H");

    // Keys: a voucher line twice, a delivery note number twice.
    Transaction tr(acc.db());
    // Each statement runs twice with the same values, so the second run must hit a key and throw;
    // the rollback at the end leaves nothing behind.
    Statement line(tr, "INSERT INTO MUHHAR (KAYNO, HARNO, HKOD, BORC, ALACAK, YIL) VALUES (1, 1, '100', 5, 0, '2026')");
    line.execute();
    EXPECT_THROW(line.execute(), data::DbError);
    Statement note(tr, "INSERT INTO TESMUZ (TESNO, KAYNO) VALUES (1, 1)");
    note.execute();
    EXPECT_THROW(note.execute(), data::DbError);
    tr.rollback();
}

TEST(AccountingSchema, DemoHasTheWorkYearsBanksUnitsAndAnOpenGate) {
    TempDatabase acc(bare());
    createAccountingSchema(acc.db());
    loadAccountingDemo(acc.db(), 2026);
    // Three demo banks of year '2026', each with a code and an account filled in; YIL is compared
    // as text.
    EXPECT_EQ(scalar(acc.db(), "SELECT COUNT(*) FROM BANKA WHERE YIL = '2026' AND BANKOD <> '' AND BANHES <> ''"), "3");
    EXPECT_EQ(scalar(acc.db(),
                     "SELECT COUNT(*) FROM BIRIM WHERE YIL = '2026' AND TADSOY <> '' AND TGOR <> '' "
                     "AND HADSOY <> '' AND HGOR <> ''"),
              "3");
    EXPECT_EQ(scalar(acc.db(), "SELECT COUNT(*) FROM CARI"), "4");
    // Joining the three TANIM columns with '|' checks the gate, the officer and the title in one
    // comparison.
    EXPECT_EQ(scalar(acc.db(), "SELECT TMDUR || '|' || SAY || '|' || SUNV FROM TANIM"),
              "E|Kemal YURT|Muhasebe Yetkilisi");
}

TEST(AccountingLocation, ReadFromTheVornikGroup) {
    struct Case {
        const char* server;
        const char* folder;
        const char* expected;  // "" when not configured
    };
    // Traced: empty server and folder "/data/muh" give the local path "/data/muh/VORNIK.GDB";
    // server "sunucu" adds the "sunucu:" prefix; a server without a folder gives no location, and
    // attaching then throws.
    for (const Case c : {Case{"", "/data/muh", "/data/muh/VORNIK.GDB"},
                         Case{"sunucu", "/data/muh", "sunucu:/data/muh/VORNIK.GDB"},
                         Case{"sunucu", "", ""}}) {
        Store s;
        s.settings.setValue("VORNIK/SRV", c.server);
        // The folder key is written only when non-empty, so the third case has no YOL entry at
        // all.
        if (*c.folder) s.settings.setValue("VORNIK/YOL", c.folder);
        const auto location = readAccountingLocation(s.settings);
        if (*c.expected == '\0') {
            EXPECT_FALSE(location) << c.server;
            EXPECT_THROW((void)attachAccounting(s.settings, "1"), data::DbError);
            continue;
        }
        ASSERT_TRUE(location);
        // Native separators are turned into slashes so the expected paths hold on every platform.
        EXPECT_EQ(QDir::fromNativeSeparators(accountingDatabaseName(*location)), c.expected);
    }
}

TEST(AccountingLocation, CredentialFromTheEnvironmentOverTheGroup) {
    Store s;
    // The variables are process-wide, so they are cleared first to keep the runner's own
    // environment out of the result.
    qunsetenv("VORNIK_USER");
    qunsetenv("VORNIK_PASSWORD");
    // The main database's credential is not the accounting one.
    s.settings.setValue("DBUSER", "ANA");
    s.settings.setValue("DBPASS", "ana-sifre");
    session::Credential c = readAccountingCredential(s.settings);
    // With neither the group's keys nor the variables set, the user falls back to SYSDBA with an
    // empty password, and the top-level DBUSER/DBPASS are not used.
    EXPECT_EQ(c.user, "SYSDBA");
    EXPECT_EQ(c.password, "");

    qputenv("VORNIK_USER", "MUHASEBE");
    qputenv("VORNIK_PASSWORD", "ortam-sifresi");
    c = readAccountingCredential(s.settings);
    EXPECT_EQ(c.user, "MUHASEBE");
    EXPECT_EQ(c.password, "ortam-sifresi");

    // The group's own (an older installation's, while no keychain takes it)
    // only without the variables: they override it.
    s.settings.setValue("VORNIK/DBUSER", "VORNIK");
    s.settings.setValue("VORNIK/DBPASS", "grup-sifresi");
    c = readAccountingCredential(s.settings);
    EXPECT_EQ(c.user, "MUHASEBE");
    EXPECT_EQ(c.password, "ortam-sifresi");
    // Clearing the variables again also leaves later tests in this process starting without them.
    qunsetenv("VORNIK_USER");
    qunsetenv("VORNIK_PASSWORD");
    c = readAccountingCredential(s.settings);
    EXPECT_EQ(c.user, "VORNIK");
    EXPECT_EQ(c.password, "grup-sifresi");
}

TEST(AccountingLocation, AttachesTheEmbeddedFileTheGroupNames) {
    // The inner block ends the creating connection before the file is reached again through the
    // settings.
    QTemporaryDir folder(test::testTempRoot() + "/vornik-XXXXXX");
    {
        data::ConnectParams p;
        p.database = QDir(folder.path()).filePath(kAccountingFileName).toStdString();
        Database created = Database::create(p);
        createAccountingSchema(created);
    }
    Store s;
    // An empty server names a local embedded file in the YOL folder, as in the first location
    // case.
    s.settings.setValue("VORNIK/SRV", "");
    s.settings.setValue("VORNIK/YOL", folder.path());
    Database acc = attachAccounting(s.settings, "1");
    EXPECT_EQ(scalar(acc, "SELECT TMDUR FROM TANIM"), "H");
}

namespace {

struct TransferPair {
    TempDatabase main;  // the whole main schema
    // Declared after `main`, so the main database with its full schema exists first; only this one
    // gets the accounting schema.
    TempDatabase accounting{bare()};
    TransferPair() { createAccountingSchema(accounting.db()); }

    // A voucher and the dispatch row that books it, in both or neither.
    void prepareTransfer(int kayno) {
        // Sides are numbered in constructor order: side 0 is the accounting database, side 1 the
        // main one.
        DistributedTransaction tr(accounting.db(), main.db());
        Statement(tr.side(0), "INSERT INTO YEVMIYE (KAYNO, YEVNO, FISTUR, MTUR, TAH, YIL) VALUES (:K, 1, 'M', 'T', 10, '2026')")
            .bind("K", kayno)
            .execute();
        // YEVKAYNO carries the voucher's KAYNO, linking the dispatch row to the voucher on the
        // other side.
        Statement(tr.side(1), "INSERT INTO IRSALIYE (IRSNO, YIL, IRTUR, TUTAR, YEVKAYNO) VALUES (:K, '2026', '2', 10, :K)")
            .bind("K", kayno)
            .execute();
        // The method returns after the prepare with no commit, so the transaction is left for the
        // reopened connections to find in limbo.
        tr.prepare();
    }
    // Both connections are detached and attached anew, so recovery runs on fresh attachments, as a
    // program started after a cut would.
    void reopen() {
        accounting.db().detach();
        main.db().detach();
        accounting.db() = accounting.attachAgain();
        main.db() = main.attachAgain();
    }
    // "1/1" means the transfer landed on both sides, "0/0" on neither.
    QString booked() {
        return scalar(accounting.db(), "SELECT COUNT(*) FROM YEVMIYE") + "/" +
               scalar(main.db(), "SELECT COUNT(*) FROM IRSALIYE");
    }
};

}  // namespace

TEST(PendingTransfers, NothingToDoSaysNothing) {
    TransferPair p;
    // With nothing in limbo the result is resolved and the message stays empty.
    const PendingTransfers r = resolvePendingTransfers(p.main.db(), p.accounting.db());
    EXPECT_TRUE(r.resolved);
    EXPECT_TRUE(r.message.isEmpty());
}

TEST(PendingTransfers, ATransferCutAfterItsPrepareIsCompleted) {
    TransferPair p;
    p.prepareTransfer(5);
    p.reopen();
    const PendingTransfers r = resolvePendingTransfers(p.main.db(), p.accounting.db());
    EXPECT_TRUE(r.resolved);
    // Both sides were prepared and uncommitted, so recovery commits two; when a cut falls between
    // the commits, only the main side is left to commit.
    EXPECT_EQ(r.committed, 2);
    EXPECT_EQ(r.message, kTransferCompleted);
    EXPECT_EQ(p.booked(), "1/1");
}

TEST(PendingTransfers, ASideRolledBackByTheOperatorRollsTheOtherBack) {
    TransferPair p;
    p.prepareTransfer(6);
    p.reopen();
    const auto limbo = data::limboTransactions(p.main.db());
    ASSERT_EQ(limbo.size(), 1u);
    // Rolling back the main side's limbo transaction by hand stands for the operator; recovery
    // must then roll back the accounting side too, giving one rollback and "0/0".
    data::endLimbo(p.main.db(), limbo[0].id, false);
    const PendingTransfers r = resolvePendingTransfers(p.main.db(), p.accounting.db());
    EXPECT_TRUE(r.resolved);
    EXPECT_EQ(r.rolledBack, 1);
    EXPECT_EQ(r.message, kTransferUndone);
    EXPECT_EQ(p.booked(), "0/0");
}

// A desk starting (or connecting again) with the accounting database
// configured finishes a transfer cut after its prepare, as the transfer
// screens do; without it configured it leaves the limbo to them.
TEST(PendingTransfers, TheNextStartOfADeskSettlesACutTransfer) {
    QTemporaryDir folder(test::testTempRoot() + "/vornik-XXXXXX");
    TempDatabase main;
    {
        data::ConnectParams p;
        p.database = QDir(folder.path()).filePath(kAccountingFileName).toStdString();
        p.win1254 = true;
        Database accounting = Database::create(p);
        createAccountingSchema(accounting);
        DistributedTransaction tr(accounting, main.db());
        Statement(tr.side(0), "INSERT INTO YEVMIYE (KAYNO, YEVNO, FISTUR, MTUR, TAH, YIL) VALUES (7, 1, 'M', 'T', 10, '2026')")
            .execute();
        Statement(tr.side(1), "INSERT INTO IRSALIYE (IRSNO, YIL, IRTUR, TUTAR, YEVKAYNO) VALUES (7, '2026', '2', 10, 7)")
            .execute();
        tr.prepare();
    }  // the transferring program is gone after its prepare
    // Only the main database is reopened; the accounting connection ended with the block above.
    main.db().detach();
    main.db() = main.attachAgain();
    Store s;
    // With an empty settings store no accounting database is configured, so the limbo transaction
    // must stay.
    settleCutTransfers(main.db(), s.settings, "1");
    EXPECT_EQ(data::limboTransactions(main.db()).size(), 1u) << "no accounting database configured";
    s.settings.setValue("VORNIK/SRV", "");
    s.settings.setValue("VORNIK/YOL", folder.path());
    // Once the group names the folder, the same call finds the accounting file and commits both
    // sides, leaving the one dispatch row.
    settleCutTransfers(main.db(), s.settings, "1");
    EXPECT_TRUE(data::limboTransactions(main.db()).empty());
    EXPECT_EQ(scalar(main.db(), "SELECT COUNT(*) FROM IRSALIYE"), "1");
}

namespace {

// Runs the admin tool built at MRX_ADMIN_PATH with stdout and stderr merged, waits up to 180
// seconds and returns its exit code; output is copied only when a pointer is given.
int admin(const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(MRX_ADMIN_PATH), arguments);
    process.waitForFinished(180000);
    if (output) *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}

}  // namespace

TEST(AdminTool, CreatesTheAccountingDatabaseOnceAndBesideTheDemo) {
    QTemporaryDir folder(test::testTempRoot() + "/admin-XXXXXX");
    const QString accounting = QDir(folder.path()).filePath("acc");
    QString output;
    ASSERT_EQ(admin({"create-accounting", "--year", "2026", "--folder", accounting, "--demo"}, &output), 0)
        << output.toStdString();
    {
        data::ConnectParams p;
        p.database = QDir(accounting).filePath(kAccountingFileName).toStdString();
        Database acc = Database::attach(p);
        EXPECT_EQ(scalar(acc, "SELECT TMDUR FROM TANIM"), "E");
        EXPECT_EQ(scalar(acc, "SELECT COUNT(*) FROM BIRIM WHERE YIL = '2026'"), "3");
    }
    // A second create-accounting on the same folder must fail with exit code 1 and the tool's
    // message about the existing file.
    EXPECT_EQ(admin({"create-accounting", "--year", "2026", "--folder", accounting}, &output), 1);
    EXPECT_TRUE(output.contains("zaten var")) << output.toStdString();

    const QString demo = QDir(folder.path()).filePath("demo");
    // A plain create with --demo also writes VORNIK.GDB into the same folder as MRX2026.GDB.
    ASSERT_EQ(admin({"create", "--year", "2026", "--folder", demo, "--demo"}, &output), 0) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(demo).filePath("MRX2026.GDB")));
    data::ConnectParams p;
    p.database = QDir(demo).filePath(kAccountingFileName).toStdString();
    Database acc = Database::attach(p);
    EXPECT_EQ(scalar(acc, "SELECT COUNT(*) FROM BANKA WHERE YIL = '2026'"), "3");
    // The demo's two dispatches: one final voucher with its journal number,
    // one preparatory voucher, each recorded with its dispatch.
    EXPECT_TRUE(output.contains("Muhasebeye aktarılmış irsaliyeler")) << output.toStdString();
    // YEVNO above zero marks the final voucher; the preparatory one lives in HYEVMIYE.
    EXPECT_EQ(scalar(acc, "SELECT COUNT(*) FROM YEVMIYE WHERE YEVNO>0"), "1");
    EXPECT_EQ(scalar(acc, "SELECT COUNT(*) FROM HYEVMIYE"), "1");
    data::ConnectParams mainParams;
    mainParams.database = QDir(demo).filePath("MRX2026.GDB").toStdString();
    Database main = Database::attach(mainParams);
    // Of the demo's dispatches, the one booked to a final voucher is the one with a matching
    // IADEIRS row; the other carries HYEVKAYNO instead.
    EXPECT_EQ(scalar(main, "SELECT COUNT(*) FROM IRSALIYE I WHERE I.YEVKAYNO>0 AND EXISTS"
                           "(SELECT 1 FROM IADEIRS R WHERE R.IRSNO=I.IRSNO)"),
              "1");
    EXPECT_EQ(scalar(main, "SELECT COUNT(*) FROM IRSALIYE WHERE HYEVKAYNO>0"), "1");
}

namespace {

// An accounting database without what this program adds to it: the tool
// adds it once, and the rows there stay.
TEST(AdminTool, UpgradesTheAccountingDatabaseOnce) {
    QTemporaryDir folder(test::testTempRoot() + "/admin-XXXXXX");
    QString output;
    ASSERT_EQ(admin({"create-accounting", "--year", "2026", "--folder", folder.path(), "--demo"}, &output), 0)
        << output.toStdString();
    data::ConnectParams p;
    p.database = QDir(folder.path()).filePath(kAccountingFileName).toStdString();
    {
        Database acc = Database::attach(p);
        // Dropping the program's additions makes the file look like an accounting database the
        // program has not yet extended.
        mrx::test::dropAdditions(acc, accountingAdditions());
    }
    const QStringList upgrade = {"upgrade-accounting", "--year", "2026", "--folder", folder.path()};
    ASSERT_EQ(admin(upgrade, &output), 0) << output.toStdString();
    // The first upgrade reports each object it adds, XTESMUZ1 among them; the second finds nothing
    // to add and says so.
    EXPECT_TRUE(output.contains("eklendi: XTESMUZ1\n")) << output.toStdString();
    ASSERT_EQ(admin(upgrade, &output), 0) << output.toStdString();
    EXPECT_FALSE(output.contains("eklendi:")) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromUtf8("eklenecek bir şey yoktu"))) << output.toStdString();
    Database acc = Database::attach(p);
    // The index exists exactly once and the demo's three units of 2026 survive both upgrades.
    EXPECT_EQ(scalar(acc, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='XTESMUZ1'"), "1");
    EXPECT_EQ(scalar(acc, "SELECT COUNT(*) FROM BIRIM WHERE YIL = '2026'"), "3");
}

}  // namespace
