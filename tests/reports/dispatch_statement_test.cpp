/*
 * Tests the period summary of unpaid THKTHS lines and the record and subscriber collection
 * statements, using the dispatch-day fixture in a temporary database. Each test reads inside its
 * own transaction and compares the rows, shown as text, together with the totals from
 * statementTotal or the summary.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "desk/desk_test_support.h"
#include "reports/dispatch/collection_statement.h"
#include "reports/dispatch/period_summary.h"
#include "reports/dispatch_fixture.h"
#include "support/test_db.h"

namespace mrx::reports::dispatch {
namespace {

using desk::test::exec;
using desk::test::m;

class CollectionReports : public testing::Test {
protected:
    void SetUp() override {
        test::insertDispatchDay(db.db());
        // Every fixture line takes its own line number as its period, so DONEM is filled in before
        // any test reads it.
        exec(db.db(), "UPDATE THKTHS SET DONEM=HARNO");
    }
    mrx::test::TempDatabase db;
};

TEST_F(CollectionReports, PeriodSummaryOfOpenDebts) {
    // TEKSICNO, HARNO, TUR, MUKNO, YIL, YHKOD, TUTAR, KDV
    for (const char* values : {"9001,20,'1',11,'2025','01',50,9", "9001,21,'1',11,'2025','01',10,0",
                               "9002,22,'2',12,'2026','22',100,0",
                               // A line whose record is missing from the registry still counts.
                               "9003,23,'6',13,'2026','12',5,0"}) {
        // The trailing ",0,0" gives each inserted line no surcharge and no voucher number.
        exec(db.db(), std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                                  " VALUES (") + values + ",0,0)");
    }
    data::Transaction tr(db.db());
    const PeriodSummary summary = readPeriodSummary(tr);
    QStringList rows;
    for (const PeriodRow& r : summary.rows) {
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(r.TEKSICNO)
                    .arg(r.BILGI(), periodTypeText(r.TUR), r.YIL, formatMoney(r.BORC));
    }
    // Record 9001 adds up both of its 2025 lines with their VAT: 50+9+10+0 = 69. Record 9003 has
    // no registry entry, so its name shows as empty.
    EXPECT_EQ(rows.join('\n').toStdString(),
              "9001|Ali Veli|Su|2025|69,00\n"
              "9002|Deniz Ltd|Emlak|2026|100,00\n"
              "9003||Gtt|2026|5,00");
    // 69 + 100 + 5 = 174.
    EXPECT_EQ(summary.STTOPTUT, m("174"));
}

TEST_F(CollectionReports, RecordStatementFilters) {
    struct Case {
        const char* type;
        std::optional<int> year;
        const char* vouchers;
        const char* total;
    };
    // Type "0" with no year gives the same five vouchers as type "1" with 2026. Type "2" and year
    // 2025 match nothing and total 0,00.
    const Case cases[] = {
        // Every desk voucher of the record (not 108, not a desk collection), latest first.
        {"0", std::nullopt, "107 104 103 102 100", "264,00"},
        {"1", 2026, "107 104 103 102 100", "264,00"},
        {"2", std::nullopt, "", "0,00"},
        {"0", 2025, "", "0,00"},
    };
    data::Transaction tr(db.db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto rows = recordCollections(tr, 9001, {c.type, c.year});
        QStringList vouchers;
        for (const RecordCollection& r : rows) vouchers << QString::number(r.THSFISNO);
        EXPECT_EQ(vouchers.join(' ').toStdString(), c.vouchers);
        EXPECT_EQ(formatMoney(statementTotal(rows)).toStdString(), c.total);
    }
}

TEST_F(CollectionReports, SubscriberStatementWithPeriodsPaid) {
    data::Transaction tr(db.db());
    SubscriberStatementFilter filter;
    filter.teksicno = 9001;
    filter.subscriber = 11;
    filter.year = 2026;
    const auto rows = subscriberCollections(tr, filter);
    QStringList shown;
    for (const SubscriberCollection& r : rows) {
        shown << QStringLiteral("%1 %2 %3 %4 [%5]")
                     .arg(r.THSFISNO)
                     .arg(r.TARIH.toString("dd.MM"), r.ODTUR, formatMoney(r.TUTAR), r.THKACIK);
    }
    // Rows come newest date first, then by voucher number descending within a date. The brackets
    // list the year/period pairs each voucher paid.
    EXPECT_EQ(shown.join('\n').toStdString(),
              "108 13.12 N 999,00 [2026/7 ]\n"
              "103 13.12 W 20,00 [2026/5 ]\n"
              "102 13.12 T 30,00 [2026/4 ]\n"
              // Two periods of two years, in order; VAT and surcharge included.
              "100 13.12 N 164,00 [2025/1 2026/2 ]\n"
              "107 12.12 N 10,00 [2026/6 ]");
    // 999 + 20 + 30 + 164 + 10 = 1223.
    EXPECT_EQ(statementTotal(rows), m("1223"));
    // Another subscriber of no record of the fixture: nothing; all records
    // and subscribers: the same water vouchers.
    filter.subscriber = 12;
    EXPECT_TRUE(subscriberCollections(tr, filter).empty());
    filter.allRecords = true;
    filter.allSubscribers = true;
    // With every record and every subscriber, the result is the same five vouchers as record 9001
    // with subscriber 11.
    EXPECT_EQ(subscriberCollections(tr, filter).size(), 5u);
}

}  // namespace
}  // namespace mrx::reports::dispatch
