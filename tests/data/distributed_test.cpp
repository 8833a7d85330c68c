// One transaction over two embedded databases, committed in two phases, and
// the recovery of one whose commit was cut off.

#include <gtest/gtest.h>

#include <QString>

#include <stdexcept>

#include "data/db_trouble.h"
#include "data/distributed.h"
#include "support/test_db.h"

using namespace mrx::data;
using mrx::test::TempDatabase;

namespace {

TempDatabase::Options bare() {
    TempDatabase::Options o;
    o.schema = false;
    return o;
}

// A table T on the database and a commit trigger that fails the commit (and
// so the prepare) of a transaction that set the context variable FAIL.
void createTable(Database& db) {
    Transaction tr(db);
    executeImmediate(tr, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))");
    executeImmediate(tr, "CREATE EXCEPTION E_FAIL 'commit refused'");
    executeImmediate(tr,
                     "CREATE TRIGGER T_FAIL ON TRANSACTION COMMIT AS BEGIN "
                     "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FAIL') = '1') THEN EXCEPTION E_FAIL; END");
    tr.commit();
}

void insert(Transaction& tr, int id) {
    Statement(tr, "INSERT INTO T (ID, V) VALUES (:ID, 'x')").bind("ID", id).execute();
}

std::int64_t rows(Database& db) {
    Transaction tr(db);
    Statement st(tr, "SELECT COUNT(*) N FROM T");
    st.one();
    const std::int64_t n = st.int64("N");
    tr.commit();
    return n;
}

struct Pair {
    TempDatabase accounting{bare()};
    TempDatabase main{bare()};
    Pair() {
        createTable(accounting.db());
        createTable(main.db());
    }
    // Detached and attached again: what a program started after a crash sees.
    void reopen() {
        accounting.db().detach();
        main.db().detach();
        accounting.db() = accounting.attachAgain();
        main.db() = main.attachAgain();
    }
};

}  // namespace

TEST(DistributedTransaction, CommitsBothSides) {
    Pair p;
    {
        DistributedTransaction tr(p.accounting.db(), p.main.db());
        insert(tr.side(0), 1);
        insert(tr.side(0), 2);
        insert(tr.side(1), 1);
        tr.commit();
        EXPECT_FALSE(tr.active());
    }
    EXPECT_EQ(rows(p.accounting.db()), 2);
    EXPECT_EQ(rows(p.main.db()), 1);
    EXPECT_TRUE(limboTransactions(p.accounting.db()).empty());
    EXPECT_TRUE(limboTransactions(p.main.db()).empty());
}

TEST(DistributedTransaction, AnErrorAfterTheAccountingInsertsLeavesNothing) {
    Pair p;
    try {
        DistributedTransaction tr(p.accounting.db(), p.main.db());
        insert(tr.side(0), 1);
        insert(tr.side(1), 1);
        throw std::runtime_error("injected");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "injected");
    }
    EXPECT_EQ(rows(p.accounting.db()), 0);
    EXPECT_EQ(rows(p.main.db()), 0);
}

TEST(DistributedTransaction, AFailedPrepareOfTheMainSideRollsBothBack) {
    Pair p;
    {
        DistributedTransaction tr(p.accounting.db(), p.main.db());
        insert(tr.side(0), 1);
        insert(tr.side(1), 1);
        Statement(tr.side(1), "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FAIL', '1') R FROM RDB$DATABASE").one();
        try {
            tr.commit();
            FAIL() << "the main side's commit trigger must refuse the prepare";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("commit refused"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(tr.active());
        EXPECT_FALSE(tr.prepared());
    }
    EXPECT_EQ(rows(p.accounting.db()), 0);
    EXPECT_EQ(rows(p.main.db()), 0);
    EXPECT_TRUE(limboTransactions(p.accounting.db()).empty());
    EXPECT_TRUE(limboTransactions(p.main.db()).empty());
}

TEST(DistributedTransaction, AViewOfASideCannotEndTheWhole) {
    Pair p;
    DistributedTransaction tr(p.accounting.db(), p.main.db());
    EXPECT_THROW(tr.side(0).commit(), DbError);
    EXPECT_THROW(tr.side(1).rollback(), DbError);
    EXPECT_THROW((void)tr.side(2), DbError);
    EXPECT_TRUE(tr.active());
    tr.rollback();
}

TEST(LimboRecovery, ThePreparedDescriptionNamesBothDatabases) {
    Pair p;
    {
        DistributedTransaction tr(p.accounting.db(), p.main.db());
        insert(tr.side(0), 1);
        insert(tr.side(1), 1);
        tr.prepare();
    }  // cut off after the prepare
    p.reopen();
    const auto limbo = limboTransactions(p.main.db());
    ASSERT_EQ(limbo.size(), 1u);
    ASSERT_EQ(limbo[0].partners.size(), 2u) << limbo[0].description.toHex().toStdString();
    EXPECT_EQ(limbo[0].partners[0].database, serverFileName(p.accounting.db()));
    EXPECT_EQ(limbo[0].partners[1].database, serverFileName(p.main.db()));
    EXPECT_EQ(limbo[0].partners[1].transaction, limbo[0].id);
    EXPECT_EQ(transactionFate(p.accounting.db(), limbo[0].partners[0].transaction), TransactionFate::Limbo);
    (void)resolveLimbo(p.accounting.db(), p.main.db());
}

// The fate of the first side decided before the program looks (as an
// operator, or the commit of one side before a crash, decides it).
TEST(LimboRecovery, ResolvesAsTheTwoPhaseRecoveryDoes) {
    enum class First { Left, Committed, RolledBack };
    struct Case {
        First first;
        int rowsEach;
        int committed;
        int rolledBack;
    };
    for (const Case c : {Case{First::Left, 1, 2, 0}, Case{First::Committed, 1, 1, 0},
                         Case{First::RolledBack, 0, 0, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.first));
        Pair p;
        {
            DistributedTransaction tr(p.accounting.db(), p.main.db());
            insert(tr.side(0), 7);
            insert(tr.side(1), 7);
            tr.prepare();
        }
        p.reopen();
        const auto accountingLimbo = limboTransactions(p.accounting.db());
        ASSERT_EQ(accountingLimbo.size(), 1u);
        ASSERT_EQ(limboTransactions(p.main.db()).size(), 1u);
        if (c.first != First::Left)
            endLimbo(p.accounting.db(), accountingLimbo[0].id, c.first == First::Committed);

        const LimboOutcome outcome = resolveLimbo(p.accounting.db(), p.main.db());
        EXPECT_TRUE(outcome.clean());
        EXPECT_EQ(outcome.committed, c.committed);
        EXPECT_EQ(outcome.rolledBack, c.rolledBack);
        EXPECT_EQ(rows(p.accounting.db()), c.rowsEach);
        EXPECT_EQ(rows(p.main.db()), c.rowsEach);
        EXPECT_TRUE(limboTransactions(p.accounting.db()).empty());
        EXPECT_TRUE(limboTransactions(p.main.db()).empty());
        // A second look finds nothing left to do.
        const LimboOutcome again = resolveLimbo(p.accounting.db(), p.main.db());
        EXPECT_EQ(again.committed + again.rolledBack + again.unresolved, 0);
    }
}

TEST(LimboRecovery, AnUnreadableDescriptionIsLeftUnresolved) {
    EXPECT_TRUE(parseLimboDescription(QByteArray()).empty());
    EXPECT_TRUE(parseLimboDescription(QByteArray("\x07garbage", 8)).empty());
    // A length that runs past the end.
    EXPECT_TRUE(parseLimboDescription(QByteArray("\x01\x02\x30/a", 5)).empty());
}

// A desk between its prepare and its commit is not a cut transfer: another
// desk opening a transfer screen at that moment leaves it to its owner.
TEST(LimboRecovery, LeavesATransferStillBetweenItsTwoPhases) {
    Pair p;
    DistributedTransaction tr(p.accounting.db(), p.main.db());
    insert(tr.side(0), 7);
    insert(tr.side(1), 7);
    tr.prepare();

    Database otherAccounting = p.accounting.attachAgain();
    Database otherMain = p.main.attachAgain();
    ASSERT_EQ(limboTransactions(otherAccounting).size(), 1u);
    const LimboOutcome outcome = resolveLimbo(otherAccounting, otherMain);
    EXPECT_EQ(outcome.committed + outcome.rolledBack + outcome.unresolved, 0);

    tr.commit();
    EXPECT_EQ(rows(p.accounting.db()), 1);
    EXPECT_EQ(rows(p.main.db()), 1);
}

// A row a transfer cut between its two phases changed: every other desk
// reads the row as it was last committed and goes on; only a write to it
// meets the limbo, and says so in the cashier's words.
TEST(LimboRecovery, ADeskReadsPastALimboRowAndOnlyAWriteMeetsIt) {
    Pair p;
    {
        Transaction tr(p.main.db());
        insert(tr, 1);
        tr.commit();
    }
    {
        DistributedTransaction tr(p.accounting.db(), p.main.db());
        insert(tr.side(0), 1);
        Statement(tr.side(1), "UPDATE T SET V='transfer' WHERE ID=1").execute();
        tr.prepare();
    }  // cut off after the prepare
    p.reopen();
    ASSERT_EQ(limboTransactions(p.main.db()).size(), 1u);
    {
        Transaction look(p.main.db(), {.readOnly = true});
        Statement st(look, "SELECT V FROM T WHERE ID=1");
        st.one();
        EXPECT_EQ(st.text("V"), "x");
        st.close();
        look.commit();
    }
    Transaction write(p.main.db(), {.lockTimeoutSeconds = 0});
    try {
        Statement(write, "UPDATE T SET V='desk' WHERE ID=1").execute();
        ADD_FAILURE() << "wrote over a row in limbo";
    } catch (const DbError& e) {
        EXPECT_EQ(troubleOf(e), Trouble::InLimbo) << e.what();
        EXPECT_TRUE(troubleText(e).startsWith(QString::fromUtf8(kInLimboMessage))) << troubleText(e).toStdString();
    }
    write.rollback();
    (void)resolveLimbo(p.accounting.db(), p.main.db());
}
