// A main and an accounting database without this program's additions, as the
// suite's other modules make them: the day's summary fails until the
// operator's upgrade, then the summary, the dispatch list, the transfer and
// the dispatch register work as on databases this program made.

#include <gtest/gtest.h>

#include "accounting/register/dispatch_register.h"
#include "data/schema.h"
#include "support/schema_additions.h"
#include "transfer_checks.h"
#include "transfer_fixture.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;

TEST(UpgradedDatabases, TheDaysSummaryTransferAndListsWorkOnceUpgraded) {
    TransferDatabases d;
    mrx::test::dropAdditions(d.main.db());
    mrx::test::dropAdditions(d.accounting.db(), accountingAdditions());

    // Without them the summary of the open collections fails in the middle.
    try {
        (void)summaryOf(d.main.db(), openDay());
        ADD_FAILURE() << "the summary ran without IADEIRS";
    } catch (const data::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("IADEIRS"), std::string::npos) << e.what();
    }

    EXPECT_EQ(data::upgradeSchema(d.main.db()).levelAfter, data::kSchemaLevel);
    EXPECT_EQ(upgradeAccountingSchema(d.accounting.db()), std::vector<std::string>{"XTESMUZ1"});

    const reports::dispatch::CollectionSummary summary = summaryOf(d.main.db(), openDay());
    EXPECT_EQ(summary.totals.STTHSTOP, m("414"));
    EXPECT_EQ(summary.totals.STIADE, m("20"));
    {
        data::Transaction tr(d.main.db(), {.readOnly = true});
        const auto rows = reports::dispatch::dispatchRows(tr, openDay(), reports::dispatch::ListOrder::Receipt);
        EXPECT_EQ(rows.size(), 4u);  // the day's four vouchers
    }

    // A preparatory voucher: the dispatch records it in IRSALIYE.HYEVKAYNO.
    TransferRequest request = requestFor(d.main.db(), openDay());
    request.preparatory = true;
    const TransferOutcome out = transferCollections(d.main.db(), d.accounting.db(), request);
    EXPECT_EQ(out.marked, 4);
    EXPECT_EQ(out.refundsBooked, 1);
    EXPECT_EQ(out.SIRNO, 1);
    expectConsistent(d);

    {
        data::Transaction main(d.main.db(), {.readOnly = true});
        data::Transaction acc(d.accounting.db(), {.readOnly = true});
        const std::vector<RegisterRow> listed = readRegister(main, &acc, kYear, "2");
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].IRSNO, out.IRSNO);
        EXPECT_EQ(listed[0].HYEVKAYNO, out.KAYNO);
    }
    const DeletionOutcome deleted = deleteDispatch(d.main.db(), &d.accounting.db(), {kYear, "2", out.IRSNO, true, false});
    EXPECT_EQ(deleted.result, DeletionResult::Deleted);
    EXPECT_EQ(deleted.HYEVKAYNO, out.KAYNO);
    EXPECT_EQ(deleted.refundsReleased, 1);
    EXPECT_EQ(summaryOf(d.main.db(), openDay()).totals.STTHSTOP, m("414"));  // open again
}

}  // namespace
}  // namespace mrx::accounting::test
