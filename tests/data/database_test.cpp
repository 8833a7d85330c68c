// The data layer against a real embedded Firebird database.

#include <gtest/gtest.h>

#include <QByteArray>

#include "common/win1254.h"
#include "data/database.h"
#include "data/generators.h"
#include "data/schema.h"
#include "data/sql_params.h"
#include "support/test_db.h"

using namespace mrx;
using namespace mrx::data;
using mrx::test::TempDatabase;

namespace {

// A scratch table of every column kind the wrapper reads.
void createScratch(Database& db) {
    // The table is committed so that connections opened later by a test can see it.
    Transaction tr(db);
    executeImmediate(tr,
                     "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, B BIGINT, "
                     "D DOUBLE PRECISION, N NUMERIC(15,2), V VARCHAR(60), C CHAR(5), "
                     "DT DATE, TM TIME, TS TIMESTAMP, BL BLOB SUB_TYPE 0, TX BLOB SUB_TYPE 1)");
    tr.commit();
}

// These options skip the program's schema. The win1254 flag picks the connection's character set,
// which the charset test varies for its writer.
TempDatabase::Options bare(bool win1254 = true) {
    TempDatabase::Options o;
    o.schema = false;
    o.win1254 = win1254;
    return o;
}

// This reads through the caller's transaction, so the count includes rows that transaction has not
// yet committed.
std::int64_t count(Transaction& tr) {
    Statement st(tr, "SELECT COUNT(*) N FROM T");
    st.one();
    return st.int64("N");
}

}  // namespace

// Markers inside quotes, double quotes, line comments and block comments stay as text. Every other
// name becomes ? and is upper-cased, so :a is listed as A, and a repeated name is listed each
// time. SQL that already has a ? marker is refused.
TEST(SqlParams, NamesBecomeMarkersOutsideQuotesAndComments) {
    const auto p = detail::parseNamedParameters(
        "SELECT ':X', \":Y\" FROM T -- :Z\n WHERE A=:a AND B=:B_1 /* :W */ OR A=:A");
    EXPECT_EQ(p.sql, "SELECT ':X', \":Y\" FROM T -- :Z\n WHERE A=? AND B=? /* :W */ OR A=?");
    EXPECT_EQ(p.names, (std::vector<std::string>{"A", "B_1", "A"}));
    EXPECT_THROW((void)detail::parseNamedParameters("SELECT * FROM T WHERE A=?"), DbError);
}

// The stored text contains quotes, comment markers and a :ID marker. It must come back unchanged,
// and binding "id" must fill :ID in both places, because names match without regard to case.
TEST(Database, ParametersAreBoundByNameAndStoredVerbatim) {
    TempDatabase t(bare());
    createScratch(t.db());
    Transaction tr(t.db());
    const QString hostile = "x'); DROP TABLE T; -- \"SELECT\" :ID ' OR '1'='1";
    Statement ins(tr, "INSERT INTO T (ID, V, S) VALUES (:ID, :V, :ID)");
    ins.bind("V", hostile).bind("id", 7);
    EXPECT_EQ(ins.execute(), 1);

    Statement sel(tr, "SELECT V, S FROM T WHERE ID=:ID AND V=:V");
    sel.bind("ID", 7).bind("V", hostile);
    sel.one();
    EXPECT_EQ(sel.text("V"), hostile);
    EXPECT_EQ(sel.integer("S"), 7);  // one name, two places
    EXPECT_EQ(count(tr), 1);

    // An unknown name fails when it is bound, and a parameter left unbound fails when the query
    // runs.
    EXPECT_THROW(sel.bind("NOSUCH", 1), DbError);
    Statement unbound(tr, "SELECT V FROM T WHERE ID=:ID");
    EXPECT_THROW((void)unbound.next(), DbError);
}

TEST(Database, PreparedOnceExecutedManyTimes) {
    TempDatabase t(bare());
    createScratch(t.db());
    Transaction tr(t.db());
    Statement ins(tr, "INSERT INTO T (ID, V) VALUES (:ID, :V)");
    for (int i = 1; i <= 50; ++i) {
        // Text of changing length must not reuse a stale parameter layout.
        ins.bind("ID", i).bind("V", QString(i % 7 + 1, QChar(u'ş')));
        ins.execute();
    }
    Statement sel(tr, "SELECT ID, V FROM T WHERE ID > :FROM ORDER BY ID");
    sel.bind("FROM", 45);
    std::vector<int> ids;
    while (sel.next()) {
        ids.push_back(sel.integer("ID"));
        EXPECT_EQ(sel.text("V").size(), ids.back() % 7 + 1);
    }
    EXPECT_EQ(ids, (std::vector<int>{46, 47, 48, 49, 50}));
    EXPECT_FALSE(sel.next());  // stays at the end
    sel.bind("FROM", 48);      // a new binding runs the query afresh
    ASSERT_TRUE(sel.next());
    // Columns can also be read by their position, starting at 0.
    EXPECT_EQ(sel.integer(0), 49);
}

TEST(Database, TypedGettersAndNulls) {
    TempDatabase t(bare());
    createScratch(t.db());
    Transaction tr(t.db());
    QByteArray blob;
    // The blob is 100000 bytes whose values cycle from 0 to 250. A byte lost or reordered anywhere
    // would break the comparison below.
    for (int i = 0; i < 100000; ++i) blob.append(static_cast<char>(i % 251));
    Statement ins(tr,
                  "INSERT INTO T (ID, S, B, D, N, V, C, DT, TM, TS, BL, TX) VALUES "
                  "(1, :S, :B, :D, :N, :V, :C, :DT, :TM, :TS, :BL, :TX)");
    ins.bind("S", -12)
        .bind("B", std::int64_t{9'000'000'000'123})
        .bind("D", 0.1 + 0.2)
        .bind("N", Money::fromUnits(1234567'8900))  // 1234567.89
        .bind("V", QString("Çağrı Öztürk"))
        .bind("C", QString("ab"))
        .bind("DT", QDate(2024, 2, 29))
        .bind("TM", QTime(23, 59, 58, 120))
        .bind("TS", QDateTime(QDate(2023, 11, 14), QTime(8, 30), Qt::UTC))
        .bindBytes("BL", blob)
        .bind("TX", QString("İzmir ılık"));
    ins.execute();
    // Only ID is set here, so every other column of row 2 is NULL.
    Statement nul(tr, "INSERT INTO T (ID) VALUES (2)");
    nul.execute();

    Statement sel(tr, "SELECT * FROM T ORDER BY ID");
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.integer("S"), -12);
    EXPECT_EQ(sel.int64("B"), 9'000'000'000'123);
    EXPECT_DOUBLE_EQ(sel.real("D"), 0.1 + 0.2);
    EXPECT_EQ(sel.money("N"), Money::fromUnits(1234567'8900));
    EXPECT_DOUBLE_EQ(sel.real("N"), 1234567.89);
    EXPECT_EQ(sel.text("V"), "Çağrı Öztürk");
    EXPECT_EQ(sel.text("C"), "ab   ");  // CHAR keeps its padding
    EXPECT_EQ(sel.date("DT"), QDate(2024, 2, 29));
    EXPECT_EQ(sel.time("TM"), QTime(23, 59, 58, 120));
    EXPECT_EQ(sel.timestamp("TS"), QDateTime(QDate(2023, 11, 14), QTime(8, 30), Qt::UTC));
    EXPECT_EQ(sel.blob("BL"), blob);
    EXPECT_EQ(sel.text("TX"), "İzmir ılık");
    EXPECT_FALSE(sel.isNull("V"));

    ASSERT_TRUE(sel.next());
    for (const char* col : {"S", "B", "D", "N", "V", "C", "DT", "TM", "TS", "BL", "TX"})
        EXPECT_TRUE(sel.isNull(col)) << col;
    // On NULL the getters do not throw. They return a zero, an empty text or an invalid date.
    EXPECT_EQ(sel.integer("S"), 0);
    EXPECT_EQ(sel.money("N"), Money());
    EXPECT_TRUE(sel.text("V").isEmpty());
    EXPECT_FALSE(sel.date("DT").isValid());
    EXPECT_FALSE(sel.next());
    EXPECT_THROW((void)sel.integer("S"), DbError);  // no current row
}

TEST(Database, NullsAreBoundExplicitly) {
    TempDatabase t(bare());
    createScratch(t.db());
    Transaction tr(t.db());
    Statement ins(tr, "INSERT INTO T (ID, V, DT, N) VALUES (:ID, :V, :DT, :N)");
    // These are three ways of binding NULL: Null{}, an invalid QDate and an empty std::optional.
    ins.bind("ID", 1).bind("V", Null{}).bind("DT", QDate()).bind("N", std::optional<double>{});
    ins.execute();
    Statement sel(tr, "SELECT COUNT(*) FROM T WHERE V IS NULL AND DT IS NULL AND N IS NULL");
    sel.one();
    EXPECT_EQ(sel.integer(0), 1);
}

// one() requires exactly one row and throws on none. atMostOne() returns false on none and throws
// on two or more, and a single row found by either stays current.
TEST(Database, ExpectedRowCountsAreChecked) {
    TempDatabase t(bare());
    createScratch(t.db());
    Transaction tr(t.db());
    Statement ins(tr, "INSERT INTO T (ID) VALUES (:ID)");
    for (int i : {1, 2}) ins.bind("ID", i).execute();

    Statement none(tr, "SELECT ID FROM T WHERE ID = 99");
    EXPECT_FALSE(none.atMostOne());
    EXPECT_THROW(none.one(), DbError);
    Statement two(tr, "SELECT ID FROM T");
    EXPECT_THROW((void)two.atMostOne(), DbError);
    Statement single(tr, "SELECT ID FROM T WHERE ID = 2");
    single.one();
    EXPECT_EQ(single.integer("ID"), 2);  // the row stays readable
}

// Row 1 is committed while the transaction stays open. Row 2 is discarded by the retaining
// rollback and row 3 is committed at the end. The second connection must therefore see exactly 1
// and 3.
TEST(Database, CommitRetainingKeepsTheTransactionRollbackRetainingDiscards) {
    TempDatabase t(bare());
    createScratch(t.db());
    Database other = t.attachAgain();
    Transaction tr(t.db());
    Statement ins(tr, "INSERT INTO T (ID) VALUES (:ID)");
    ins.bind("ID", 1).execute();
    tr.commitRetaining();
    ASSERT_TRUE(tr.active());
    ins.bind("ID", 2).execute();  // the same transaction and statement go on
    tr.rollbackRetaining();
    ASSERT_TRUE(tr.active());
    ins.bind("ID", 3).execute();
    tr.commit();
    EXPECT_FALSE(tr.active());

    Transaction check(other);
    Statement sel(check, "SELECT LIST(ID, ',') L FROM T");
    sel.one();
    EXPECT_EQ(sel.text("L"), "1,3");
}

// A Transaction destroyed without a commit rolls back its work, so the row inserted in the block
// is gone.
TEST(Database, UncommittedWorkRollsBackWhenTheTransactionEnds) {
    TempDatabase t(bare());
    createScratch(t.db());
    {
        Transaction tr(t.db());
        Statement ins(tr, "INSERT INTO T (ID) VALUES (1)");
        ins.execute();
    }  // destroyed without commit
    Transaction tr(t.db());
    EXPECT_EQ(count(tr), 0);
    tr.rollback();
    tr.start();  // a transaction object can start again
    EXPECT_EQ(count(tr), 0);
}

// The first desk holds an uncommitted update of row 1. The second desk, with a 1-second lock
// timeout, must wait for that row and then fail rather than hang.
TEST(Database, LockConflictFailsAfterTheLockTimeout) {
    TempDatabase t(bare());
    createScratch(t.db());
    {
        Transaction tr(t.db());
        Statement(tr, "INSERT INTO T (ID, V) VALUES (1, 'a')").execute();
        tr.commit();
    }
    Database other = t.attachAgain();
    Transaction first(t.db());
    Statement(first, "UPDATE T SET V='b' WHERE ID=1").execute();
    Transaction second(other, TransactionOptions{.readOnly = false, .lockTimeoutSeconds = 1});
    Statement upd(second, "UPDATE T SET V='c' WHERE ID=1");
    try {
        upd.execute();
        FAIL() << "the second desk's update must wait and fail";
    } catch (const DbError& e) {
        EXPECT_NE(e.code(), 0);
        EXPECT_EQ(e.sqlCode(), -913);  // deadlock / update conflict
    }
    // Read committed, record version: the other desk still reads the old value.
    Statement sel(second, "SELECT V FROM T WHERE ID=1");
    sel.one();
    EXPECT_EQ(sel.text("V"), "a");
}

// A bad statement already fails when it is prepared, inside the Statement constructor. The error
// carries Firebird's status code, its SQL code, the server's message and the wrapper's own text.
TEST(Database, ErrorsCarryFirebirdsCodeAndMessage) {
    TempDatabase t(bare());
    Transaction tr(t.db());
    try {
        Statement st(tr, "SELECT NOSUCHCOLUMN FROM NOSUCHTABLE");
        FAIL() << "preparing a bad statement must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), 335544569);  // isc_dsql_error
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_NE(e.message().find("NOSUCHTABLE"), std::string::npos) << e.message();
        EXPECT_NE(std::string(e.what()).find("SQL hazırlanamadı"), std::string::npos);
    }
    // Texts of the database (an exception with Turkish letters) arrive as UTF-8.
    {
        Transaction ddl(t.db());
        executeImmediate(ddl, "CREATE EXCEPTION E_KILIT 'Şifreler kilitli'");
        ddl.commit();
    }
    try {
        executeImmediate(tr, "EXECUTE BLOCK AS BEGIN EXCEPTION E_KILIT; END");
        FAIL() << "the exception must reach the caller";
    } catch (const DbError& e) {
        EXPECT_NE(e.message().find("Şifreler kilitli"), std::string::npos) << e.message();
    }
    // Attaching to a file that does not exist must fail with DbError.
    ConnectParams missing;
    missing.database = t.folder().toStdString() + "/YOK.GDB";
    EXPECT_THROW((void)Database::attach(missing), DbError);
}

// Text round-trips byte-exact in code page 1254, whichever character set the
// connection declares: the bytes other modules of the suite read and write.
TEST(Database, TurkishTextRoundTripsByteExactWithBothConnectionCharsets) {
    const QString letters = "ğüşıöç ĞÜŞİÖÇ";
    const QByteArray expected("\xF0\xFC\xFE\xFD\xF6\xE7 \xD0\xDC\xDE\xDD\xD6\xC7");
    // The assertion pins the conversion to the expected bytes before any database is involved, so
    // a later failure points at the connection and not at the converter.
    ASSERT_EQ(toWin1254(letters), expected);

    struct Case {
        bool writeWin1254;
        bool readWin1254;
    };
    // All four pairings of the writer's and the reader's connection character set are tried. Each
    // must read back the same text and the same stored bytes.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "write " << c.writeWin1254 << " read " << c.readWin1254);
        TempDatabase t(bare(c.writeWin1254));
        createScratch(t.db());
        {
            Transaction tr(t.db());
            Statement(tr, "INSERT INTO T (ID, V, TX) VALUES (1, :V, :V)").bind("V", letters).execute();
            tr.commit();
        }
        Database reader = t.attachAgain(c.readWin1254);
        Transaction tr(reader);
        Statement sel(tr, "SELECT V, TX, OCTET_LENGTH(V) L, CAST(V AS VARCHAR(60) CHARACTER SET OCTETS) RAW "
                          "FROM T WHERE V = :V");
        sel.bind("V", letters);
        sel.one();
        EXPECT_EQ(sel.text("V"), letters);
        EXPECT_EQ(sel.text("TX"), letters);
        // OCTET_LENGTH counts stored bytes, and the OCTETS cast returns them without conversion.
        // Together they show that the bytes on disk are the code-page bytes, whichever charset
        // wrote them.
        EXPECT_EQ(sel.integer("L"), expected.size());
        EXPECT_EQ(sel.bytes("RAW"), expected);
    }
}

TEST(Win1254, EveryByteSurvivesTheRoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    // Every byte from 0 to 255 goes to QString and back unchanged. A character outside the code
    // page becomes '?'.
    EXPECT_EQ(toWin1254(fromWin1254(all)), all);
    EXPECT_EQ(fromWin1254(QByteArray("\x80\xD0\xDD\xDE\xFE")), QString::fromUtf8("€ĞİŞş"));
    EXPECT_EQ(toWin1254(QString::fromUtf8("Ж")), QByteArray("?"));  // not in the code page
}

// currentId only reads the generator, while each nextId advances it by 1. setGenerator sets the
// value directly, so after setting 5000 the next id is 5001.
TEST(Generators, NextAdvancesAndStepZeroReads) {
    TempDatabase t;  // with the schema: every generator exists
    Transaction tr(t.db());
    for (Generator g : allGenerators()) {
        SCOPED_TRACE(std::string(generatorName(g)));
        const std::int64_t before = currentId(tr, g);
        EXPECT_EQ(currentId(tr, g), before);
        EXPECT_EQ(nextId(tr, g), before + 1);
        EXPECT_EQ(nextId(tr, g), before + 2);
        EXPECT_EQ(currentId(tr, g), before + 2);
    }
    setGenerator(tr, Generator::MAKNO, 5000);
    EXPECT_EQ(nextId(tr, Generator::MAKNO), 5001);
}
