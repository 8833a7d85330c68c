// Rows inserted in blocks: full blocks, the partly filled last one, values
// of every kind, and a row that leaves a column out.

#include <gtest/gtest.h>

#include <QDate>

#include "data/bulk_insert.h"
#include "data/database.h"
#include "support/test_db.h"

using namespace mrx::data;
using mrx::Money;
using mrx::test::TempDatabase;

namespace {

// Each test gets a fresh temporary database without the program's schema. The constructor creates
// table T and commits it, so every BulkInsert below targets four columns of different kinds.
class BulkInsertTest : public ::testing::Test {
protected:
    BulkInsertTest() : temp_(TempDatabase::Options{.schema = false}) {
        Transaction ddl(temp_.db());
        executeImmediate(ddl, "CREATE TABLE T (ID INTEGER NOT NULL, AD VARCHAR(10), TAR DATE, TUT DOUBLE PRECISION)");
        ddl.commit();
    }
    Database& db() { return temp_.db(); }

private:
    TempDatabase temp_;
};

TEST_F(BulkInsertTest, SendsFullBlocksAndThePartlyFilledLastOne) {
    // The block holds 8 rows, so the counts cover no rows, less than one block, exactly one block,
    // one block plus one row, and two blocks plus one row.
    for (const int count : {0, 1, 7, 8, 9, 17}) {  // around a block of 8 rows
        SCOPED_TRACE(count);
        Transaction tr(db());
        executeImmediate(tr, "DELETE FROM T");
        // The last argument is the number of rows per block that the test asks for. The assertion
        // below checks that 8 is taken as given.
        BulkInsert rows(tr, "T", {"ID", "AD", "TAR", "TUT"}, 8);
        ASSERT_EQ(rows.rowsPerBlock(), 8);
        std::int64_t sent = 0;
        for (int i = 1; i <= count; ++i) {
            sent += rows.bind("ID", i).bind("AD", QString("Şık %1").arg(i)).bind("TAR", QDate(2026, 1, i))
                        .bind("TUT", Money::fromKurus(i * 101)).execute();
        }
        // execute returns only the rows it sent, and rows go to the server only as full blocks.
        // For 17 rows that is 17 / 8 * 8 = 16, and the last row waits for flush.
        EXPECT_EQ(sent, count / 8 * 8);
        sent += rows.flush();
        EXPECT_EQ(sent, count);
        EXPECT_EQ(rows.rows(), count);
        Statement st(tr, "SELECT COUNT(*) N, SUM(ID) S, SUM(TUT) T, MAX(TAR) D FROM T");
        st.one();
        EXPECT_EQ(st.integer("N"), count);
        // IDs run from 1 to count, so their sum is count(count+1)/2. For 9 rows that is 45, and
        // TUT, at i*101 kuruş, totals 101 * 45 = 4545 kuruş.
        EXPECT_EQ(st.integer("S"), count * (count + 1) / 2);
        EXPECT_EQ(st.money("T"), Money::fromKurus(101LL * count * (count + 1) / 2));
        // With no rows MAX(TAR) is NULL, so the date is checked only when there are rows.
        if (count > 0) {
            EXPECT_EQ(st.date("D"), QDate(2026, 1, count));
        }
        tr.commit();
    }
}

TEST_F(BulkInsertTest, KeepsTextNullAndDatesOfEachRow) {
    Transaction tr(db());
    BulkInsert rows(tr, "T", {"ID", "AD", "TAR", "TUT"}, 4);
    rows.bind("ID", 1).bind("AD", "Çağlar Öz").bind("TAR", QDate(2026, 2, 28)).bind("TUT", 1.5).execute();
    // A Null{} value and an invalid QDate both have to arrive as SQL NULL.
    rows.bind("ID", 2).bind("AD", Null{}).bind("TAR", QDate()).bind("TUT", Null{}).execute();
    rows.flush();
    Statement st(tr, "SELECT ID, AD, TAR, TUT FROM T ORDER BY ID");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text("AD"), QString::fromUtf8("Çağlar Öz"));
    EXPECT_EQ(st.date("TAR"), QDate(2026, 2, 28));
    EXPECT_EQ(st.real("TUT"), 1.5);
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.isNull("AD"));
    EXPECT_TRUE(st.isNull("TAR"));
    EXPECT_TRUE(st.isNull("TUT"));
    EXPECT_FALSE(st.next());
}

// A column left out would take the value an earlier row had in its slot.
TEST_F(BulkInsertTest, RefusesARowWithoutEveryColumn) {
    Transaction tr(db());
    BulkInsert rows(tr, "T", {"ID", "AD", "TAR", "TUT"}, 4);
    rows.bind("ID", 1).bind("AD", "a").bind("TAR", QDate(2026, 1, 1)).bind("TUT", 1.0).execute();
    // TAR is left out here. The failure is expected at execute and not at this bind, while an
    // unknown column name fails at bind itself.
    rows.bind("ID", 2).bind("AD", "b").bind("TUT", 2.0);
    EXPECT_THROW(rows.execute(), DbError);
    EXPECT_THROW(rows.bind("NOPE", 1), DbError);
}

// A block holds as many rows as its text allows.
TEST_F(BulkInsertTest, WideTablesGetFewerRowsPerBlock) {
    Transaction tr(db());
    // 1000 is an upper limit. The wide list of four columns must get fewer rows per block than the
    // narrow one, yet still more than 50.
    const BulkInsert narrow(tr, "T", {"ID"}, 1000);
    const BulkInsert wide(tr, "T", {"ID", "AD", "TAR", "TUT"}, 1000);
    EXPECT_GT(narrow.rowsPerBlock(), wide.rowsPerBlock());
    EXPECT_GT(wide.rowsPerBlock(), 50);
}

}  // namespace
