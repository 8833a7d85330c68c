// Rows sent packed in one blob: every kind of value, NULLs and the edges of
// each field arrive as a plain statement per row writes them, over both
// connection character sets; an update reports the rows it changed; what a
// field cannot hold is refused before anything is sent.

#include <gtest/gtest.h>

#include <QDate>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/packed_rows.h"
#include "data/database.h"
#include "support/rows_text.h"
#include "support/hostile.h"
#include "support/test_db.h"

using namespace mrx::data;
using mrx::Money;
using mrx::test::TempDatabase;

namespace {

// One row's values: std::nullopt, a null QString and an invalid QDate each stand for NULL.
struct Value {
    std::optional<std::int64_t> id;
    QString text;  // a null QString is NULL
    QDate date;    // an invalid date is NULL
    std::optional<Money> amount;
};

// Edge rows: quotes and a '|' inside text, the lowest 32-bit integer, the largest int64, an empty
// but non-null string, 99 'ğ' filling AD's 99 characters, the first and last dates the tests use,
// a leap day and the largest whole amount.
std::vector<Value> values() {
    std::vector<Value> v = {
        {1, QStringLiteral("Şükrü'nün \"kirası\" | ğİıÖç"), QDate(2026, 12, 13), Money::fromKurus(123456)},
        {-2147483648LL, QString(), QDate(), std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), QStringLiteral(""), QDate(1, 1, 1), Money::fromUnits(-1)},
        {std::nullopt, QString(99, QChar(u'ğ')), QDate(9999, 12, 31),
         Money::fromUnits(std::numeric_limits<std::int64_t>::max() / 10000)},
        {0, QStringLiteral("  boşluklu  "), QDate(2024, 2, 29), Money::fromUnits(1)},
    };
    // Values longer than AD's 99 characters are left out, since bind would refuse them.
    for (const QString& hostile : mrx::test::hostileValues()) {
        if (hostile.size() <= 99) v.push_back({7, hostile, QDate(2026, 1, 1), Money::fromKurus(1)});
    }
    return v;
}

// The rows of T in order, each column as the database writes it in text.
QStringList rowsOf(Transaction& tr) {
    // Casting to VARCHAR in SQL gives the database's own text for each value; ordering by N gives
    // the order of values().
    Statement st(tr, "SELECT CAST(ID AS VARCHAR(30)),AD,CAST(TAR AS VARCHAR(20)),CAST(TUT AS VARCHAR(40))"
                     " FROM T ORDER BY N");
    return mrx::test::rowsAsText(st);
}

// Writes every value through the same PackedInsert, packed or row by row, then reads the rows back
// and rolls back, so two calls on one database compare the two ways over identical input.
QStringList written(Database& db, bool rowByRow) {
    setRowByRowWrites(rowByRow);
    Transaction tr(db);
    executeImmediate(tr, "DELETE FROM T");
    PackedInsert rows(tr, "T",
                      {{"N", PackedType::Integer},
                       {"ID", PackedType::Integer},
                       {"AD", PackedType::Text, 99},
                       {"TAR", PackedType::Date},
                       {"TUT", PackedType::Amount}});
    // N counts from 1, so flush must report exactly as many rows as were executed.
    int n = 0;
    for (const Value& v : values()) {
        rows.bind("N", ++n).bind("ID", v.id).bind("AD", v.text).bind("TAR", v.date).bind("TUT", v.amount).execute();
    }
    EXPECT_EQ(rows.flush(), n);
    // The switch is turned off again before reading, so the rest of the test writes packed.
    setRowByRowWrites(false);
    QStringList out = rowsOf(tr);
    tr.rollback();
    return out;
}

class PackedRowsTest : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the connection character set: true is WIN1254, false is NONE.
    PackedRowsTest() : temp_(TempDatabase::Options{.schema = false, .demo = false, .win1254 = GetParam()}) {
        Transaction ddl(temp_.db());
        executeImmediate(ddl, "CREATE TABLE T (N INTEGER NOT NULL, ID BIGINT, AD VARCHAR(99), TAR DATE,"
                              " TUT DOUBLE PRECISION)");
        ddl.commit();
    }
    // Turns row-by-row writes off even when an assertion ended a test early, so the next test does
    // not inherit them.
    ~PackedRowsTest() override { setRowByRowWrites(false); }
    Database& db() { return temp_.db(); }

private:
    TempDatabase temp_;
};

// Packed and row-by-row writes must give the same text in every row; 123456 kuruş reads 1234.56,
// and a NULL reads "<null>" in every column of the second row.
TEST_P(PackedRowsTest, EveryValueArrivesAsAPlainInsertWritesIt) {
    const QStringList packed = written(db(), false);
    ASSERT_EQ(packed.size(), static_cast<qsizetype>(values().size()));
    EXPECT_EQ(packed, written(db(), true));
    EXPECT_TRUE(packed[0].startsWith(QStringLiteral("1|Şükrü'nün \"kirası\" | ğİıÖç|2026-12-13|1234.56")))
        << packed[0].toStdString();
    EXPECT_TRUE(packed[1].startsWith(QStringLiteral("-2147483648|<null>|<null>|<null>|"))) << packed[1].toStdString();
}

// N takes the relation IDs of RDB$RELATIONS, each row with AD 'açık'; AD and TUT are bound once
// and serve every row, their types taken from T's columns. Of the four keys 1, 2, 1, 999999 all
// are pending, but only two rows change: the second 1 no longer has AD 'açık' and 999999 matches
// nothing.
TEST_P(PackedRowsTest, AnUpdateReportsTheRowsItChangedAndSharedValuesServeEveryRow) {
    for (const bool rowByRow : {false, true}) {
        SCOPED_TRACE(rowByRow ? "row by row" : "packed");
        Transaction tr(db());
        executeImmediate(tr, "DELETE FROM T");
        executeImmediate(tr, "INSERT INTO T (N, AD) SELECT RDB$RELATION_ID, 'açık' FROM RDB$RELATIONS");
        setRowByRowWrites(rowByRow);
        PackedRows stamp(tr, "UPDATE T SET AD=:AD, TUT=:TUT WHERE N=:N AND AD='açık'", {{"N", PackedType::Integer}},
                         PackedRows::typedAs("T", {{"AD", "AD"}, {"TUT", "TUT"}}));
        stamp.bind("AD", QStringLiteral("ödendi")).bind("TUT", Money::fromKurus(5));
        // Rows 1 and 2 exist and are open; 1 a second time is no longer open; 999999 does not exist.
        for (const int n : {1, 2, 1, 999999}) stamp.bind("N", n).execute();
        EXPECT_EQ(stamp.pending(), 4);
        EXPECT_EQ(stamp.flush(), 2);
        setRowByRowWrites(false);
        // Five kuruş is stored as 0.05 in TUT.
        Statement st(tr, "SELECT COUNT(*) FROM T WHERE AD='ödendi' AND TUT=0.05");
        st.one();
        EXPECT_EQ(st.integer(0), 2);
        tr.rollback();
    }
}

// "beş" fits AD's five characters but "altılı" does not, and text does not fit an integer; those
// refused binds leave the new row's columns unbound, so its execute throws too. The last insert is
// refused as soon as it is built.
TEST_P(PackedRowsTest, WhatAFieldCannotHoldIsRefusedBeforeAnythingIsSent) {
    Transaction tr(db());
    PackedInsert rows(tr, "T", {{"N", PackedType::Integer}, {"AD", PackedType::Text, 5}});
    rows.bind("N", 1).bind("AD", QStringLiteral("beş")).execute();
    EXPECT_THROW(rows.bind("AD", QStringLiteral("altılı")), DbError);
    EXPECT_THROW(rows.bind("N", QStringLiteral("metin")), DbError);
    EXPECT_THROW(rows.execute(), DbError);  // the row misses a column
    EXPECT_THROW(PackedInsert(tr, "T", {{"AD", PackedType::Text, 100}}), DbError);
}

// Runs every test once per character set, named WIN1254 and NONE.
INSTANTIATE_TEST_SUITE_P(Charsets, PackedRowsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "WIN1254" : "NONE"; });

}  // namespace
