// The demo's record 1 is where a cashier tries the statements: its debt
// statement shows every kind of row, on the day the demo is made.

#include <gtest/gtest.h>

#include <algorithm>

#include "data/statement.h"
#include "reports/debt_statement.h"
#include "session/accounts.h"
#include "support/test_db.h"

namespace mrx::reports {
namespace {

class DemoStatement : public ::testing::Test {
protected:
    std::vector<StatementRow> rows(const StatementFilter& filter) {
        data::Transaction tr(db.db());
        const SurchargeRules rules = session::loadSurchargeRules(tr, {"A", 0, {}});
        DebtStatement statement(tr, {1, 0, DateTime::of(QDate(2026, 12, 13), QTime(10, 0)), {}, {}}, rules);
        EXPECT_EQ(statement.load(filter), QString());
        std::vector<StatementRow> listed = statement.rows(SortOrder::Date);
        statement.leave();
        return listed;
    }

    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true}};
};

StatementFilter accruals() {
    StatementFilter f;
    f.state = ListState::Accruals;
    return f;
}

TEST_F(DemoStatement, RecordOneShowsEveryKindOfRow) {
    const std::vector<StatementRow> open = rows({});
    const auto any = [&open](const auto& test) { return std::any_of(open.begin(), open.end(), test); };
    // Lines of a line voucher: overdue with a surcharge, and not yet due.
    EXPECT_TRUE(any([](const StatementRow& r) { return r.isLine() && r.GEC > Money(); }));
    EXPECT_TRUE(any([](const StatementRow& r) { return r.isLine() && r.GEC == Money(); }));
    // Whole vouchers: the water bills of both subscriptions and the rent.
    for (int subscriber : {10001, 10002})
        EXPECT_TRUE(any([subscriber](const StatementRow& r) { return r.TUR == "1" && r.MUKNO == subscriber; }));
    EXPECT_TRUE(any([](const StatementRow& r) { return r.TUR == "3" && !r.isLine() && !r.isInstalment(); }));
    // The restructured debt's instalments, one row each.
    EXPECT_EQ(std::count_if(open.begin(), open.end(), [](const StatementRow& r) { return r.YFISNO > 0; }), 3);
    // "Tahakkuklar" adds the lines paid already.
    EXPECT_GT(rows(accruals()).size(), open.size());
}

}  // namespace
}  // namespace mrx::reports
