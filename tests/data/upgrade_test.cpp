// Bringing an existing work year's database up to what this program needs:
// the operator's tool on the demo municipality without the program's
// additions, and the upgrade beside what a database has of its own.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>

#include "data/database.h"
#include "data/schema.h"
#include "data/upgrade.h"
#include "support/rows_text.h"
#include "support/schema_additions.h"
#include "support/test_db.h"

using namespace mrx::data;
using mrx::test::TempDatabase;

namespace {

QStringList sortedRows(Transaction& tr, const std::string& sql) {
    Statement st(tr, sql);
    QStringList rows = mrx::test::rowsAsText(st);
    rows.sort();
    return rows;
}

constexpr const char* kUserColumns =
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE "
    "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=RF.RDB$RELATION_NAME WHERE COALESCE(R.RDB$SYSTEM_FLAG,0)=0 ";

// The objects of the catalogue as text: every column with its type, width
// and null flag, every index with its table, uniqueness and columns (a
// primary key, whose index the server names, as PK), every generator.
QStringList catalogue(Database& db) {
    Transaction tr(db, {.readOnly = true});
    QStringList objects = sortedRows(
        tr, std::string("SELECT 'C '||TRIM(RF.RDB$RELATION_NAME)||'.'||TRIM(RF.RDB$FIELD_NAME)||' '||"
                        "F.RDB$FIELD_TYPE||' '||COALESCE(F.RDB$CHARACTER_LENGTH,0)||' '||"
                        "COALESCE(RF.RDB$NULL_FLAG,0) ") + kUserColumns);
    objects += sortedRows(
        tr, "SELECT 'I '||TRIM(I.RDB$RELATION_NAME)||' '||"
            "IIF(I.RDB$INDEX_NAME STARTING WITH 'RDB$','PK',TRIM(I.RDB$INDEX_NAME))||' '||"
            "COALESCE(I.RDB$UNIQUE_FLAG,0)||' '||(SELECT LIST(S.RDB$FIELD_POSITION||':'||TRIM(S.RDB$FIELD_NAME)) "
            "FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME=I.RDB$INDEX_NAME) "
            "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG,0)=0");
    objects += sortedRows(
        tr, "SELECT 'G '||TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0");
    return objects;
}

// table -> "C1,C2,..." for every user table.
std::map<std::string, std::string> tableColumns(Database& db) {
    Transaction tr(db, {.readOnly = true});
    Statement st(tr, std::string("SELECT TRIM(RF.RDB$RELATION_NAME) T, TRIM(RF.RDB$FIELD_NAME) C ") + kUserColumns);
    std::map<std::string, std::string> columns;
    while (st.next()) {
        std::string& list = columns[st.text("T").toStdString()];
        list += (list.empty() ? "" : ",") + st.text("C").toStdString();
    }
    return columns;
}

// Every row of every table by the given columns.
std::map<std::string, QStringList> contents(Database& db, const std::map<std::string, std::string>& columns) {
    Transaction tr(db, {.readOnly = true});
    std::map<std::string, QStringList> rows;
    for (const auto& [table, list] : columns) rows[table] = sortedRows(tr, "SELECT " + list + " FROM " + table);
    return rows;
}

int levelOf(Database& db) {
    Transaction tr(db, {.readOnly = true});
    return schemaLevel(tr);
}

struct AdminRun {
    int exitCode = -1;
    QString output;
};

AdminRun runAdmin(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(MRX_ADMIN_PATH, arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

QStringList addedLines(const QString& output) {
    return output.split('\n').filter(QRegularExpression("^eklendi: "));
}

TEST(SchemaUpgrade, TheToolBringsTheDemoWithoutTheAdditionsUpOnceAndKeepsItsData) {
    const QStringList current = catalogue(TempDatabase().db());
    TempDatabase demo(mrx::test::demoTemplate());
    ASSERT_EQ(levelOf(demo.db()), kSchemaLevel);  // as made
    EXPECT_EQ(catalogue(demo.db()), current);
    mrx::test::dropAdditions(demo.db());
    EXPECT_EQ(levelOf(demo.db()), 0);
    const std::map<std::string, std::string> columns = tableColumns(demo.db());
    ASSERT_EQ(columns.count("IADEIRS"), 0u);
    const std::map<std::string, QStringList> before = contents(demo.db(), columns);
    const ConnectParams params = demo.db().params();
    demo.db().detach();  // the embedded engine lets one process have the file

    const QStringList upgrade = {"upgrade", "--year", "2026", "--folder", demo.folder()};
    const AdminRun first = runAdmin(upgrade);
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    QStringList expected;
    for (const SchemaAddition& a : programAdditions()) expected << "eklendi: " + QString::fromStdString(a.shownName());
    EXPECT_EQ(addedLines(first.output), expected);
    EXPECT_TRUE(first.output.contains(QString::fromUtf8("program düzeyi 0 -> %1").arg(kSchemaLevel)))
        << first.output.toStdString();

    const AdminRun second = runAdmin(upgrade);
    ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(addedLines(second.output).isEmpty()) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QString::fromUtf8("eklenecek bir şey yoktu"))) << second.output.toStdString();

    demo.db() = Database::attach(params);
    EXPECT_EQ(levelOf(demo.db()), kSchemaLevel);
    // The same objects as a new database, and every row as it was.
    EXPECT_EQ(catalogue(demo.db()), current);
    EXPECT_EQ(contents(demo.db(), columns), before);
}

// What a database has of its own stays as it is: a table of the suite with
// its rows and columns, and a level a later program recorded.
TEST(SchemaUpgrade, KeepsWhatIsThere) {
    TempDatabase db;
    mrx::test::dropAdditions(db.db());
    const auto execute = [&db](const std::string& sql) {
        Transaction tr(db.db());
        executeImmediate(tr, sql);
        tr.commit();
    };
    execute("CREATE TABLE ICRA (ICRANO INTEGER NOT NULL PRIMARY KEY, TUR VARCHAR(1), TEKSICNO INTEGER, "
            "MUKNO INTEGER, TARIH DATE, DURUM VARCHAR(1), KACIK VARCHAR(50), KTARIH DATE, DAIRE VARCHAR(40))");
    execute("INSERT INTO ICRA (ICRANO, TUR, TEKSICNO, DURUM, DAIRE) VALUES (7, '2', 31, 'A', '3. İcra Dairesi')");
    execute(std::string("ALTER TABLE TANIM ADD ") + kSchemaLevelColumn + " INTEGER");
    execute(std::string("UPDATE TANIM SET ") + kSchemaLevelColumn + "=" + std::to_string(kSchemaLevel + 4));

    std::vector<std::string> told;
    const SchemaUpgrade done = upgradeSchema(db.db(), [&told](const std::string& name) { told.push_back(name); });
    EXPECT_EQ(done.added, told);
    EXPECT_EQ(done.added.size(), programAdditions().size() - 2);  // all but the level column and ICRA
    EXPECT_EQ(std::count(done.added.begin(), done.added.end(), "ICRA"), 0);
    EXPECT_EQ(done.levelBefore, kSchemaLevel + 4);
    EXPECT_EQ(done.levelAfter, kSchemaLevel + 4);
    EXPECT_EQ(levelOf(db.db()), kSchemaLevel + 4);
    Transaction tr(db.db(), {.readOnly = true});
    Statement st(tr, "SELECT ICRANO||'|'||TUR||'|'||TEKSICNO||'|'||DURUM||'|'||DAIRE FROM ICRA");
    EXPECT_EQ(mrx::test::rowsAsText(st), QStringList{QString::fromUtf8("7|2|31|A|3. İcra Dairesi|")});
}

// A statement that fails names its object; what came before it is kept and
// the level is not recorded, so that a second run after the cause is mended
// takes up the rest.
TEST(SchemaUpgrade, AFailedAdditionIsNamedAndTheLevelWaits) {
    TempDatabase db;
    mrx::test::dropAdditions(db.db());
    {
        Transaction tr(db.db());
        // A database without the water module's credits: their index cannot be made.
        executeImmediate(tr, "DROP TABLE KREDI");
        tr.commit();
    }
    try {
        (void)upgradeSchema(db.db());
        ADD_FAILURE() << "no failure";
    } catch (const DbError& e) {
        EXPECT_EQ(e.context(), "XKREDI1 eklenemedi");
    }
    EXPECT_EQ(levelOf(db.db()), 0);
    Transaction tr(db.db(), {.readOnly = true});
    EXPECT_TRUE(isPresent(tr, SchemaAddition::newTable("IADEIRS", "")));
    EXPECT_FALSE(isPresent(tr, SchemaAddition::newIndex("XKSISLEM1", "KSISLEM", "ABONENO")));
}

}  // namespace
