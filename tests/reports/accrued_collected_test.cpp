// The accrued-against-collected list and its summary on a real database
// (see accrued_collected_fixture.h): every filter, both orders, the totals
// and the statements sent.

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "desk/desk_test_support.h"
#include "reports/accrued_collected_fixture.h"
#include "reports/debts/accrued_collected.h"
#include "support/test_db.h"

namespace mrx::reports::debts {
namespace {

using desk::test::exec;
using desk::test::m;

// "record name accrued collected surcharge remaining" per row.
std::string shown(const std::vector<AccruedCollectedRow>& rows) {
    // Each row becomes one space-separated text, and rows are joined with " | ", so an empty list
    // gives the empty string that the no-accrual case expects.
    QStringList out;
    for (const AccruedCollectedRow& r : rows) {
        // The first arg fills %1 with the record number, then the multi-argument arg fills %2 to
        // %6 in order. The last field is KALAN(), which the cases show is accrued minus collected
        // with the surcharge left out, e.g. 558,00 - 250,00 = 308,00 for 9101.
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(r.TEKSICNO)
                   .arg(r.BILGI, formatMoney(r.TAHAK), formatMoney(r.TAHSIL), formatMoney(r.GEC),
                        formatMoney(r.KALAN()));
    }
    return out.join(" | ").toStdString();
}

// A summary line is "type/code name accrued collected surcharge" with no remaining column, so 1/01
// and 6/01 print apart even though they share the code.
std::string shown(const std::vector<AccruedCollectedAccount>& rows) {
    QStringList out;
    for (const AccruedCollectedAccount& r : rows) {
        out << QStringLiteral("%1/%2 %3 %4 %5 %6")
                   .arg(r.TUR, r.YHKOD, r.ACIK, formatMoney(r.TOPTHK), formatMoney(r.TOPTHS), formatMoney(r.GEC));
    }
    return out.join(" | ").toStdString();
}

// Starts from a default-constructed filter, which the first case shows selects everything, and
// applies one change, so each case names only the fields it narrows.
AccruedCollectedFilter with(const std::function<void(AccruedCollectedFilter&)>& change) {
    AccruedCollectedFilter f;
    change(f);
    return f;
}

// Each test gets its own temporary database, filled in SetUp with the fixture rows; the member is
// built before SetUp runs.
class AccruedCollected : public testing::Test {
protected:
    void SetUp() override { test::insertAccruedCollected(db.db()); }
    mrx::test::TempDatabase db;
};

// why labels the failure trace; rows is the expected shown() text of the list under that filter.
struct ListCase {
    const char* why;
    AccruedCollectedFilter filter;
    const char* rows;
};

const QDate d(int y, int mo, int day) { return QDate(y, mo, day); }

TEST_F(AccruedCollected, EveryFilterOfTheList) {
    // The accrual window narrows only TAHAK: 9101 keeps its full 250,00 collected when its
    // accruals are cut to 158,00, so remaining can go negative (-92,00). Collection windows narrow
    // TAHSIL and GEC together and never drop a record that accrued.
    const ListCase cases[] = {
        {"everything: one row per record, both subscribers and both types of 9101 in one", {},
         "9101 Ali Veli 558,00 250,00 3,00 308,00 | 9102 Deniz Ltd 130,00 40,00 1,50 90,00 | "
         "9103 Boş Kayıt 20,00 0,00 0,00 20,00"},
        {"property tax: collections of that type only", with([](auto& f) { f.TUR = "2"; }),
         "9101 Ali Veli 400,00 200,00 0,00 200,00 | 9102 Deniz Ltd 80,00 0,00 0,00 80,00"},
        {"water account 01", with([](auto& f) {
             // Type and account code together pick one account: water 01 keeps 158,00 of 9101 and
             // all 20,00 of 9103.
             f.TUR = "1";
             f.YHKOD = "01";
         }),
         "9101 Ali Veli 158,00 50,00 3,00 108,00 | 9103 Boş Kayıt 20,00 0,00 0,00 20,00"},
        {"code 01 of the general type is another account", with([](auto& f) {
             // Under type 6 the same code 01 matches only 9102's 10,00, none of the water lines.
             f.TUR = "6";
             f.YHKOD = "01";
         }),
         "9102 Deniz Ltd 10,00 0,00 0,00 10,00"},
        {"accruals from 01.06.2026 on; collections of any day",
         with([](auto& f) { f.accrual1 = d(2026, 6, 1); }),
         "9101 Ali Veli 400,00 250,00 3,00 150,00 | 9102 Deniz Ltd 80,00 40,00 1,50 40,00"},
        {"accruals up to 10.03.2026", with([](auto& f) { f.accrual2 = d(2026, 3, 10); }),
         "9101 Ali Veli 158,00 250,00 3,00 -92,00 | 9102 Deniz Ltd 50,00 40,00 1,50 10,00 | "
         "9103 Boş Kayıt 20,00 0,00 0,00 20,00"},
        {"accruals between 01.02.2026 and 31.03.2026", with([](auto& f) {
             f.accrual1 = d(2026, 2, 1);
             f.accrual2 = d(2026, 3, 31);
         }),
         "9101 Ali Veli 158,00 250,00 3,00 -92,00 | 9102 Deniz Ltd 50,00 40,00 1,50 10,00"},
        {"collections from 01.06.2026 on", with([](auto& f) { f.collection1 = d(2026, 6, 1); }),
         "9101 Ali Veli 558,00 200,00 0,00 358,00 | 9102 Deniz Ltd 130,00 0,00 0,00 130,00 | "
         "9103 Boş Kayıt 20,00 0,00 0,00 20,00"},
        {"collections up to 31.03.2026", with([](auto& f) { f.collection2 = d(2026, 3, 31); }),
         "9101 Ali Veli 558,00 0,00 0,00 558,00 | 9102 Deniz Ltd 130,00 40,00 1,50 90,00 | "
         "9103 Boş Kayıt 20,00 0,00 0,00 20,00"},
        {"collections between 01.03.2026 and 31.05.2026", with([](auto& f) {
             // Of 9101's 250,00 collected, only the 50,00 with its 3,00 surcharge falls in March
             // to May; the 200,00 falls on or after 01.06.2026, as the collection1 case shows.
             f.collection1 = d(2026, 3, 1);
             f.collection2 = d(2026, 5, 31);
         }),
         "9101 Ali Veli 558,00 50,00 3,00 508,00 | 9102 Deniz Ltd 130,00 40,00 1,50 90,00 | "
         "9103 Boş Kayıt 20,00 0,00 0,00 20,00"},
        {"due by 10.12.2026: the line without a due date falls due on 01.06.2026; 25.12 is out",
         with([](auto& f) { f.MEVADE = d(2026, 12, 10); }),
         "9101 Ali Veli 558,00 250,00 3,00 308,00 | 9102 Deniz Ltd 50,00 40,00 1,50 10,00 | "
         "9103 Boş Kayıt 20,00 0,00 0,00 20,00"},
        {"due by 31.05.2026: the paid line due 30.11.2026 is out on both sides",
         with([](auto& f) { f.MEVADE = d(2026, 5, 31); }),
         "9101 Ali Veli 158,00 50,00 3,00 108,00 | 9102 Deniz Ltd 50,00 40,00 1,50 10,00 | "
         "9103 Boş Kayıt 20,00 0,00 0,00 20,00"},
        {"nothing accrued in the window: no row, whatever was collected", with([](auto& f) {
             // A start after every accrual leaves no record, so shown() yields "" even though
             // collections exist.
             f.accrual1 = d(2027, 1, 1);
         }),
         ""},
    };
    // All cases read through one transaction; nothing here writes, so one case cannot change the
    // data the next one sees.
    data::Transaction tr(db.db());
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The result is optional and is empty when the read was stopped (see
        // StoppedReadShowsNothing), so it is asserted before use.
        const auto rows = accruedCollectedRows(tr, c.filter, AccruedCollectedOrder::Registry);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(shown(*rows), c.rows);
        // The "x" totals are the rows' sums, and the summary by account
        // comes to the same accrued amount.
        const AccruedCollectedTotals totals = totalsOf(*rows);
        Money accrued, collected, surcharge;
        for (const AccruedCollectedRow& r : *rows) {
            accrued += r.TAHAK;
            collected += r.TAHSIL;
            surcharge += r.GEC;
        }
        EXPECT_EQ(totals.STTAHAK, accrued);
        EXPECT_EQ(totals.STTAHSIL, collected);
        EXPECT_EQ(totals.STGEC, surcharge);
        // STKALAN is checked against accrued minus collected only, the same rule KALAN() follows
        // per row.
        EXPECT_EQ(totals.STKALAN(), accrued - collected);
        const auto accounts = accruedCollectedAccounts(tr, c.filter);
        ASSERT_TRUE(accounts.has_value());
        // Only the accrued total is compared with the summary. Under accrual1 = 01.06.2026 the
        // list counts 290,00 collected (250,00 + 40,00), while the summary shows 200,00 because
        // the water collection has no account row.
        EXPECT_EQ(totalsOf(*accounts).STTAHAK, accrued);
    }
}

// Registry order sorts by record number. ProgramType order sorts records by the lowest revenue
// type they hold, with 9101 before 9103 when both have type 1.
TEST_F(AccruedCollected, OrdersByRecordOrByItsLowestRevenueType) {
    data::Transaction tr(db.db());
    const struct {
        AccruedCollectedOrder order;
        std::vector<int> records;
    } cases[] = {{AccruedCollectedOrder::Registry, {9101, 9102, 9103}},
                 // 9101 and 9103 have water ("1"), 9102 property tax at least ("2").
                 {AccruedCollectedOrder::ProgramType, {9101, 9103, 9102}}};
    for (const auto& c : cases) {
        std::vector<int> records;
        // An empty filter lists every record, so only the order differs between the two cases.
        const auto rows = accruedCollectedRows(tr, {}, c.order);
        ASSERT_TRUE(rows.has_value());
        for (const AccruedCollectedRow& r : *rows) records.push_back(r.TEKSICNO);
        EXPECT_EQ(records, c.records);
        // 9101 leads in both orders, so the first row's PTUR is "1" either way.
        EXPECT_EQ((*rows)[0].PTUR, "1");
    }
}

TEST_F(AccruedCollected, SummaryByAccountWithinRevenueType) {
    // 1/01 Su Satis 178,00 is 9101's 158,00 plus 9103's 20,00 of water account 01; 9102's 130,00
    // splits into 2/23 80,00, 6/01 10,00 and 6/40 40,00.
    const ListCase cases[] = {
        {"code 01 of water and of the general type stay apart", {},
         "1/01 Su Satis 178,00 50,00 3,00 | 2/22 Emlak Vergisi 400,00 200,00 0,00 | "
         "2/23 Arsa Vergisi 80,00 0,00 0,00 | 6/01 Genel Su 10,00 0,00 0,00 | 6/40 Harç 40,00 40,00 1,50"},
        {"property tax", with([](auto& f) { f.TUR = "2"; }),
         "2/22 Emlak Vergisi 400,00 200,00 0,00 | 2/23 Arsa Vergisi 80,00 0,00 0,00"},
        {"accounts accrued from 01.06.2026; water's collection has no row",
         with([](auto& f) { f.accrual1 = d(2026, 6, 1); }),
         "2/22 Emlak Vergisi 400,00 200,00 0,00 | 2/23 Arsa Vergisi 80,00 0,00 0,00"},
        {"collections between 01.03.2026 and 31.05.2026", with([](auto& f) {
             // Narrowing collections to March through May drops the 200,00 property-tax collection
             // but keeps every account, since each one still has accruals.
             f.collection1 = d(2026, 3, 1);
             f.collection2 = d(2026, 5, 31);
         }),
         "1/01 Su Satis 178,00 50,00 3,00 | 2/22 Emlak Vergisi 400,00 0,00 0,00 | "
         "2/23 Arsa Vergisi 80,00 0,00 0,00 | 6/01 Genel Su 10,00 0,00 0,00 | 6/40 Harç 40,00 40,00 1,50"},
    };
    data::Transaction tr(db.db());
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.why);
        const auto rows = accruedCollectedAccounts(tr, c.filter);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(shown(*rows), c.rows);
    }
    // Grand totals over every account: 708 = 178+400+80+10+40, 290 = 50+200+40, 4,5 = 3+1,5, and
    // remaining 418 = 708 - 290 without the surcharge.
    const auto all = accruedCollectedAccounts(tr, {});
    const AccruedCollectedTotals totals = totalsOf(*all);
    EXPECT_EQ(totals.STTAHAK, m("708"));
    EXPECT_EQ(totals.STTAHSIL, m("290"));
    EXPECT_EQ(totals.STGEC, m("4,5"));
    EXPECT_EQ(totals.STKALAN(), m("418"));
}

// Two grouped statements whatever the number of records.
TEST_F(AccruedCollected, StatementsDoNotGrowWithTheRows) {
    // Each call opens a fresh transaction, counts the statements executed by one list read and one
    // summary read, and returns that count with the list's row count.
    const auto executedFor = [this] {
        data::Transaction tr(db.db());
        const data::StatementCount before = data::statementCount();
        const auto rows = accruedCollectedRows(tr, {}, AccruedCollectedOrder::ProgramType);
        const auto accounts = accruedCollectedAccounts(tr, {});
        EXPECT_TRUE(rows && accounts);
        // A stopped or failed read counts as zero rows, so the size comparison below still runs.
        return std::make_pair(data::statementCount().executed - before.executed, rows ? rows->size() : 0);
    };
    const auto [few, fewRows] = executedFor();
    // Forty more records, each with a single line of type 3 and account 30 for 5,00; every other
    // line carries a collection voucher number 8<record>, and the rest carry 0.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(9200 + i);
        exec(db.db(), "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (" + n + ",'T','Kurum " + n + "')");
        exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,THSFISNO,GEC) VALUES (" +
                          n + ",1,7" + n + ",'3',1,'30',5,0," + (i % 2 ? "0" : "8" + n) + ",0)");
    }
    const auto [many, manyRows] = executedFor();
    // There are 3 rows from the fixture and 43 after the inserts, so each new record gives one
    // row.
    EXPECT_EQ(fewRows, 3u);
    EXPECT_EQ(manyRows, 43u);
    // Both reads together execute 4 statements, and still 4 after 40 more records, so the
    // statement count does not depend on the row count.
    EXPECT_EQ(few, 4);
    EXPECT_EQ(many, few);
}

// A stop at either stage leaves nothing; letting it run gives every row.
TEST_F(AccruedCollected, StoppedReadShowsNothing) {
    data::Transaction tr(db.db());
    // stopAt 0 stops at the first report, 1 after one record, and 3 at the report of the last
    // record, so even a stop at the very end must give no result.
    for (const qint64 stopAt : {0, 1, 3}) {
        SCOPED_TRACE(stopAt);
        std::vector<qint64> seen;
        // Both reads report done out of a total of 3 and go on only while the callback returns
        // true; returning done < stopAt asks for a stop at the call whose done equals stopAt.
        const print::Progress progress = [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, 3);
            seen.push_back(done);
            return done < stopAt;
        };
        EXPECT_FALSE(accruedCollectedRows(tr, {}, AccruedCollectedOrder::Registry, progress).has_value());
        EXPECT_FALSE(accruedCollectedAccounts(tr, {}, progress).has_value());
        // seen collects the calls of both reads; its last value being stopAt shows that the
        // summary read made no further call after being told to stop.
        EXPECT_EQ(seen.back(), stopAt);
    }
    // A callback that never stops gives the whole list of three records.
    const print::Progress always = [](qint64, qint64) { return true; };
    const auto rows = accruedCollectedRows(tr, {}, AccruedCollectedOrder::Registry, always);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 3u);
}

}  // namespace
}  // namespace mrx::reports::debts
