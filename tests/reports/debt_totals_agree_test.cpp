// The three places that tell a cashier what a record owes: the entry screen's
// debt total, the collection screen's offered debts and the printed debt
// statement. On a record whose rent voucher repeats a water voucher's number
// and whose whole voucher carries a correction credit, they name one sum.

#include <gtest/gtest.h>

#include "desk/debts/debt_load.h"
#include "desk/debts/work_area.h"
#include "desk/entry/entry_queries.h"
#include "reports/statement_fixture.h"

namespace mrx::reports {
namespace {

using test::m;
using test::StatementFixture;

TEST_F(StatementFixture, EntryCollectionAndStatementOweTheSame) {
    // A correction of 20,00 credited to whole voucher 100.
    desk::test::exec(db.db(),
                     "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
                     "VALUES (8101,1006,100,'6',55,'2026-01-14','2026',1,'12',-20,0,0,0)");
    desk::test::exec(db.db(), "UPDATE TAHAK SET TUTAR=TUTAR-20 WHERE TEKSICNO=8101 AND TUR='6' AND THKFISNO=100");
    // Open: voucher 100 118 + 118 + 118 + 50 - 20, water 45 and 30, rent 10,
    // property line 118, the two instalments 118 and 40.
    const Money owed = m("745,00");

    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    const StatementContext c = context();

    desk::WorkArea work(tr);
    desk::LoadRequest rq;
    rq.TEKSICNO = test::kRecord;
    rq.ETAR = c.now.date();
    rq.now = c.now;
    rq.THKTHSPK = c.THKTHSPK;
    rq.TAHAKPK = c.TAHAKPK;
    ASSERT_TRUE(desk::THKDOLDUR(tr, work.GECNO(), rq, r).error.isEmpty());
    data::Statement offered(tr, "SELECT SUM(TUTAR+KDV) FROM GECTHK WHERE USRNO=:G");
    offered.bind("G", work.GECNO()).one();
    EXPECT_EQ(offered.money(0), owed) << "offered at the collection screen";
    offered.close();

    DebtStatement statement(tr, c, r);
    ASSERT_EQ(statement.load({"0", ListState::Open, 0, {}, false}), "");
    EXPECT_EQ(statement.totals().STTHK(), owed) << "printed on the statement";

    desk::EntryQueries entry(tr, {"0", "H", c.THKTHSPK, c.TAHAKPK, false}, r);
    EXPECT_EQ(entry.debtTotals(test::kRecord, 0, c.now).STTHK, owed) << "shown at the entry screen";
    EXPECT_EQ(entry.debtTotals(test::kRecord, 0, c.now, true).STTHK, owed) << "with surcharges";
}

}  // namespace
}  // namespace mrx::reports
