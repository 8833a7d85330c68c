#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <string>
#include <vector>

#include "data/statement.h"
#include "desk/desk_test_support.h"
#include "reports/dispatch/collection_summary.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/dispatch_fixture.h"
#include "support/test_db.h"

namespace mrx::reports::dispatch {
namespace {

using desk::test::m;

class DispatchDay : public testing::Test {
protected:
    void SetUp() override { test::insertDispatchDay(db.db()); }

    static Selection day(int dayOfMonth = 13) {
        Selection s;
        s.date1 = QDate(2026, 12, dayOfMonth);
        s.year = 2026;
        return s;
    }

    mrx::test::TempDatabase db;
};

// "type code name | VAT surcharge total | earlier current | accounting code"
std::string shown(const SummaryRow& r) {
    return QStringList{r.TUR, r.YHKOD, r.YHADI, formatMoney(r.KDV), formatMoney(r.GEC), formatMoney(r.TOPTHS),
                       formatMoney(r.GECTHS), formatMoney(r.YILTHS()), r.MHKOD}
        .join(' ')
        .toStdString();
}

std::vector<std::string> shownRows(const CollectionSummary& summary) {
    std::vector<std::string> rows;
    for (const SummaryRow& r : summary.rows) rows.push_back(shown(r));
    return rows;
}

// "letter=amount" per payment type
std::string shown(const PaymentTotals& totals) {
    QStringList out;
    for (const auto& [letter, amount] : totals) out << letter + '=' + formatMoney(amount);
    return out.join(' ').toStdString();
}

TEST_F(DispatchDay, SummaryOfTheDay) {
    data::Transaction tr(db.db());
    const CollectionSummary summary = readSummary(tr, day());
    EXPECT_EQ(shownRows(summary), (std::vector<std::string>{
                                      // 100 of 2025 is earlier years; 50 + 30 + 20 of the working year.
                                      "1 01 Su Satis 12,00 2,00 214,00 100,00 100,00 600.01.01.01",
                                      "2 22 Emlak Vergisi 0,00 0,00 200,00 0,00 200,00 800.01.02",
                                  }));
    const SummaryTotals& t = summary.totals;
    EXPECT_EQ(t.STGECTOP, m("100"));
    EXPECT_EQ(t.STYILTOP, m("300"));
    EXPECT_EQ(t.STKDV, m("12"));
    EXPECT_EQ(t.STGEC, m("2"));
    EXPECT_EQ(t.STTAK, m("100"));  // both instalment collections
    EXPECT_EQ(t.STTHSTOP, m("514"));
    EXPECT_EQ(t.STIADE, m("25"));  // the day's refund only
    EXPECT_EQ(t.STNET, m("489"));
    // Postal cheque and collector each on their own; "W" counted, listed apart;
    // the instalments paid in cash (40 and 60) are cash, as "TOPLAM" counts
    // them: the payment types add up to it.
    EXPECT_EQ(shown(summary.payments), "N=264,00 P=200,00 T=30,00 W=20,00");
    // The list counts normal collections; the summary adds the instalments:
    // compared less instalments they agree.
    const Money listTotal = dispatchTotal(tr, day());
    EXPECT_EQ(listTotal, m("414"));
    EXPECT_TRUE(summary.agreesWith(listTotal));
    EXPECT_FALSE(summary.agreesWith(listTotal + m("0,01")));
}

TEST_F(DispatchDay, RevenueTypeNarrowsInstalmentsAndRefunds) {
    struct Case {
        const char* type;
        const char* instalments;
        const char* refunds;
        std::size_t rows;
    };
    const Case cases[] = {
        {"1", "40", "25", 1},  // water: its own instalments, refunds counted
        {"2", "60", "0", 1},   // property tax: no refunds
        {"6", "0", "0", 0},    // only a cancelled voucher: nothing
    };
    data::Transaction tr(db.db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Selection s = day();
        s.revenueType = c.type;
        const CollectionSummary summary = readSummary(tr, s);
        EXPECT_EQ(summary.totals.STTAK, m(c.instalments));
        EXPECT_EQ(summary.totals.STIADE, m(c.refunds));
        EXPECT_EQ(summary.rows.size(), c.rows);
    }
}

TEST_F(DispatchDay, RefundWindowAndBookedRefunds) {
    struct Case {
        const char* why;
        ReportType type;
        int first, last;
        bool laterToo, openOnly;
        const char* refunds;
    };
    const Case cases[] = {
        {"from the day before on", ReportType::Daily, 12, 0, true, false, "30"},
        {"open only: the booked refund of dispatch 5 left out", ReportType::Daily, 12, 0, true, true, "25"},
        // Receipts 499..506 run over the 12th and 13th.
        {"receipt range: window of its collections' dates", ReportType::ReceiptRange, 499, 506, false, false, "30"},
        // Receipt 499 is dispatched: the open ones are all of the 13th.
        {"receipt range, open only", ReportType::ReceiptRange, 499, 506, false, true, "25"},
        {"document range 69..70", ReportType::DocumentRange, 69, 70, false, false, "30"},
        {"a range selecting nothing counts no refund", ReportType::ReceiptRange, 900, 950, false, false, "0"},
    };
    data::Transaction tr(db.db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Selection s = day(c.type == ReportType::Daily ? c.first : 13);
        s.type = c.type;
        if (c.type != ReportType::Daily) {
            s.number1 = c.first;
            s.number2 = c.last;
        }
        s.laterToo = c.laterToo;
        s.openOnly = c.openOnly;
        EXPECT_EQ(refundTotal(tr, s), m(c.refunds));
    }
}

TEST_F(DispatchDay, RefundBookedOnceOnly) {
    desk::test::exec(db.db(), "INSERT INTO IADEIRS (ODENO,IRSNO) VALUES (1,6)");
    EXPECT_THROW(desk::test::exec(db.db(), "INSERT INTO IADEIRS (ODENO,IRSNO) VALUES (1,7)"), data::DbError);
    data::Transaction tr(db.db());
    Selection s = day();
    s.openOnly = true;
    EXPECT_EQ(refundTotal(tr, s), m("0"));
}

TEST_F(DispatchDay, ListRowsAndOrders) {
    data::Transaction tr(db.db());
    Selection s = day();
    const std::vector<DispatchRow> rows = dispatchRows(tr, s, ListOrder::Receipt);
    QStringList shownList;
    for (const DispatchRow& r : rows) {
        shownList << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(r.MAKNO)
                         .arg(r.PTUR, voucherKindText(r.THSTUR), r.ODTUR, r.BILGI().trimmed(), formatMoney(r.TOPTHS));
    }
    EXPECT_EQ(shownList.join('\n').toStdString(),
              "500 1 Tahs N Ali Veli 164,00\n"
              "501 2 Tahs P Deniz Ltd 200,00\n"
              "502 1 Tahs T Ali Veli 30,00\n"
              "503 1 Tahs W Ali Veli 20,00\n"
              "504 1 T N Ali Veli 40,00\n"
              "505 2 T N Deniz Ltd 60,00\n"
              // A general collection shows its description.
              "506 6 İpt N GENEL-Harç 15,00");
    // By registry number: the company's vouchers last.
    const std::vector<DispatchRow> byRegistry = dispatchRows(tr, s, ListOrder::Registry);
    ASSERT_EQ(byRegistry.size(), 7u);
    EXPECT_EQ(byRegistry.front().TEKSICNO, 9001);
    EXPECT_EQ(byRegistry.back().TEKSICNO, 9002);
    EXPECT_EQ(byRegistry.back().THSFISNO, 106);
}

TEST_F(DispatchDay, ReceiptRangeIgnoresDocumentNumbersAndDispatch) {
    data::Transaction tr(db.db());
    Selection s = day();
    s.type = ReportType::DocumentRange;
    s.number1 = 70;
    s.number2 = 71;
    s.openOnly = true;
    const ReceiptRange range = receiptRange(tr, s);
    // Every receipt, VEZ "H" (receipt 507) and dispatched 499 included.
    EXPECT_EQ(range.first, 499);
    EXPECT_EQ(range.last, 507);
    EXPECT_EQ(range.series, "A");
    EXPECT_EQ(range.firstDate, QDate(2026, 12, 12));
    EXPECT_EQ(range.lastDate, QDate(2026, 12, 13));
    // A daily selection keeps its day.
    const ReceiptRange daily = receiptRange(tr, day());
    EXPECT_EQ(daily.first, 500);
    EXPECT_EQ(daily.last, 507);
    EXPECT_EQ(daily.firstDate, QDate(2026, 12, 13));
}

TEST_F(DispatchDay, PaymentAndUserNarrowEveryFigure) {
    data::Transaction tr(db.db());
    Selection s = day();
    s.user = 2;  // the collector and internet vouchers
    EXPECT_EQ(dispatchTotal(tr, s), m("50"));
    const CollectionSummary summary = readSummary(tr, s);
    EXPECT_EQ(summary.totals.STTHSTOP, m("50"));
    EXPECT_EQ(summary.totals.STIADE, m("0"));  // the refund was made by user 1
    s.user = -1;
    s.paymentType = "P";
    EXPECT_EQ(readSummary(tr, s).totals.STTHSTOP, m("200"));
    s.paymentType.clear();
    s.deskMode = true;
    s.desk = 2;
    EXPECT_EQ(dispatchTotal(tr, s), m("20"));
    s.deskMode = false;  // without desk mode the desk choice does not count
    EXPECT_EQ(dispatchTotal(tr, s), m("414"));
}

TEST_F(DispatchDay, MarkingUpdateMarksTheOpenCollectionsOfTheSelection) {
    Selection s = day(12);
    s.laterToo = true;
    s.revenueType = "1";
    const SqlFragment update = markingUpdate(s);
    EXPECT_EQ(update.sql, "UPDATE TAHSIL SET IRSNO=:IR WHERE VEZ='E' AND TUR=:TU AND TARIH>=:TAR1"
                          " AND (IRSNO IS NULL OR IRSNO=0)");
    data::Transaction tr(db.db());
    data::Statement st(tr, update.sql);
    st.bind("IR", 8);
    update.bindTo(st);
    // Water at the desk from the 12th: 100, 102, 103 and the instalment 104;
    // 107 stays in dispatch 5, 108 is not a desk collection.
    EXPECT_EQ(st.execute(), 4);
    data::Statement marked(tr, "SELECT THSFISNO,IRSNO FROM TAHSIL WHERE IRSNO>0 ORDER BY THSFISNO");
    QStringList marks;
    while (marked.next()) marks << QStringLiteral("%1:%2").arg(marked.integer("THSFISNO")).arg(marked.integer("IRSNO"));
    EXPECT_EQ(marks.join(' ').toStdString(), "100:8 102:8 103:8 104:8 107:5");
    // A second run marks nothing.
    st.bind("IR", 9);
    EXPECT_EQ(st.execute(), 0);
}

// The instalments per revenue type, and a batch read back from its marks
// giving the same figures as the open selection before them.
TEST_F(DispatchDay, InstalmentsPerTypeAndTheMarkedBatchReadBack) {
    data::Transaction tr(db.db());
    Selection s = day();
    s.openOnly = true;
    const CollectionSummary open = readSummary(tr, s);
    EXPECT_EQ(open.instalments, (std::map<QString, Money>{{"1", m("40")}, {"2", m("60")}}));
    EXPECT_EQ(open.totals.STTAK, m("100"));
    EXPECT_EQ(instalmentTotal(tr, s), m("100"));
    const SqlFragment update = markingUpdate(s);
    data::Statement st(tr, update.sql);
    st.bind("IR", 8);
    update.bindTo(st);
    EXPECT_EQ(st.execute(), 7);
    Selection marked = s;
    marked.markedWith = 8;
    const CollectionSummary batch = readSummary(tr, marked);
    EXPECT_EQ(shownRows(batch), shownRows(open));
    EXPECT_EQ(batch.instalments, open.instalments);
    EXPECT_EQ(shown(batch.payments), shown(open.payments));
    EXPECT_EQ(batch.totals.STIADE, open.totals.STIADE);
    EXPECT_EQ(batch.totals.STTHSTOP, open.totals.STTHSTOP);
    // The open selection is empty now; another dispatch's marks are not this one's.
    EXPECT_TRUE(readSummary(tr, s).rows.empty());
    marked.markedWith = 5;
    EXPECT_EQ(readSummary(tr, marked).rows.size(), 0u);  // dispatch 5 holds only the day before
}

}  // namespace
}  // namespace mrx::reports::dispatch
