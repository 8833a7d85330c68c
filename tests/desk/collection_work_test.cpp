/*
 * Checks a CollectionWork against the session from opening to closing. Constructing it with the
 * record and a pay time loads the fixture's debts under a fresh work number. Picking and adding a
 * free line go through its picker. Leaving the scope deletes the rows kept under that number in
 * GECTHK and GECTHS.
 */
#include <gtest/gtest.h>

#include "support/session_fixture.h"
#include "desk/debts/collection_work.h"
#include "desk/debt_fixture.h"
#include "desk/desk_test_support.h"

namespace mrx::desk {
namespace {

using test::m;

class CollectionWorkTest : public mrx::test::SessionTest {
protected:
    // Runs a one-row count in its own transaction with the work number bound to :G, so the SQL
    // must name that parameter and return one integer.
    int count(const char* sql, int gecno) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.bind("G", gecno).one();
        return st.integer(0);
    }
};

TEST_F(CollectionWorkTest, OpeningLoadsWithTheSessionsSettingsAndClosingEmptiesTheWork) {
    test::insertDebtRows(db.db());
    // The settings row must be written before TANIMOKU reads it, and the index names must be read
    // before the load; the assert below checks that.
    setTanim("GBHES='E', GBIND=0, GBSEK='A', KDVSEK='H'");
    session.TANIMOKU();
    session.readPrimaryKeyNames();
    ASSERT_FALSE(session.run.THKTHSPK.isEmpty());
    int gecno = 0;
    {
        CollectionWork work(session, {test::kRecord, 0, false}, DateTime::of(QDate(2026, 3, 15), QTime(10, 0)));
        gecno = work.GECNO();
        EXPECT_TRUE(work.load().error.isEmpty()) << work.load().error.toStdString();
        EXPECT_EQ(work.load().rows, 7);
        // GBHES "E": the whole voucher comes with its surcharge.
        ASSERT_TRUE(work.picker().pick(1).done);
        // 158,00 of open lines plus the 0,89 surcharge of the overdue 118,00.
        EXPECT_EQ(work.picker().pickedTotals().TOPLAM(), m("158,89"));
        ASSERT_TRUE(work.picker().addFreeLine("30", m("100,00")).done);
        // Line 1001's 18,00 and the free line's 18 % of 100,00.
        EXPECT_EQ(work.picker().pickedTotals().KDV, m("36,00"));
        // Commits so the count's separate transaction sees the seven offered rows.
        session.IBTransaction1().commitRetaining();
        EXPECT_EQ(count("SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G", gecno), 7);
    }
    // The work has left scope; only after this commit can a separate transaction see both tables
    // empty for the number.
    session.IBTransaction1().commitRetaining();
    EXPECT_EQ(count("SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G", gecno), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GECTHS WHERE USRNO=:G", gecno), 0);
}

}  // namespace
}  // namespace mrx::desk
