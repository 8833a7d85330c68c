// The debt lists on a real database (see debt_list_fixture.h): each filter
// and order, the balance bounds, the row surcharges read as one set, the
// totals against the rows, and the statements sent against the rows listed.

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

#include "data/statement.h"
#include "desk/desk_test_support.h"
#include "reports/debt_list_fixture.h"
#include "reports/debts/record_debts.h"
#include "reports/debts/taxpayer_debts.h"
#include "support/surcharge_oracle.h"
#include "support/test_db.h"

namespace mrx::reports::debts {
namespace {

using desk::test::exec;
using desk::test::m;

// The due limit is the end of December 2026. The other fields keep their defaults, under which
// every open line is listed.
DebtFilter every() {
    DebtFilter f;
    f.dueLimit = lastDayOfMonth(2026, 12);
    return f;
}

// Starting from every() means each case differs only in what it changes.
DebtFilter with(void (*change)(DebtFilter&)) {
    DebtFilter f = every();
    change(f);
    return f;
}

// "record/subscriber/type/account=balance" per row, in the list's order.
std::string shown(const std::vector<TaxpayerDebtRow>& rows) {
    QStringList out;
    for (const TaxpayerDebtRow& r : rows) {
        out << QStringLiteral("%1/%2/%3/%4=%5").arg(r.TEKSICNO).arg(r.MUKNO).arg(r.TUR1, r.YHKOD, formatMoney(r.BAKIYE));
    }
    return out.join(' ').toStdString();
}

std::string shown(const std::vector<RecordDebtRow>& rows) {
    QStringList out;
    for (const RecordDebtRow& r : rows) out << QStringLiteral("%1=%2").arg(r.TEKSICNO).arg(formatMoney(r.BAKIYE));
    return out.join(' ').toStdString();
}

// Works for either row type, as both carry BAKIYE.
template <typename Rows>
Money sumOfBalances(const Rows& rows) {
    Money sum;
    for (const auto& r : rows) sum += r.BAKIYE;
    return sum;
}

// Each test gets one database, one transaction and one list of each kind, all at the fixture's
// moment.
class DebtLists : public testing::Test {
protected:
    void SetUp() override { test::insertOpenDebts(db.db()); }

    mrx::test::TempDatabase db;
    data::Transaction tr{db.db()};
    TaxpayerDebtList taxpayers{tr, SurchargeSettings{}, test::debtListNow()};
    DebtSummaryList summary{tr, SurchargeSettings{}, test::debtListNow()};
    RecordDebtList records{tr, SurchargeSettings{}, test::debtListNow()};
};

TEST(DebtFilterTexts, YearsAndAmountsTypedTheTurkishWay) {
    const struct {
        const char* text;
        int year;
        const char* amount;
    } cases[] = {
        {"2026", 2026, "2.026,00"}, {" 2025 ", 2025, "2.025,00"}, {"", 0, "0"}, {"abc", 0, "0"},
        {"20x6", 0, "0"},           {"12345", 0, "12.345,00"},   {"-1", 0, "-1,00"},
        // A full stop groups thousands; the decimal mark is the comma.
        {"1.234,56", 0, "1.234,56"}, {"100.5", 0, "0"}, {"'); DROP TABLE THKTHS; --", 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // yearOf trims blanks and gives 0 for letters, for "12345" and for "-1". amountOrZero
        // reads "12345" and "-1" as amounts, and gives 0 for every text that does not parse, the
        // SQL-like text included.
        EXPECT_EQ(yearOf(QString::fromUtf8(c.text)), c.year);
        EXPECT_EQ(amountOrZero(QString::fromUtf8(c.text)), m(c.amount));
    }
    EXPECT_EQ(lastDayOfMonth(2026, 12), QDate(2026, 12, 31));
    // 2028 is a leap year, so February ends on the 29th.
    EXPECT_EQ(lastDayOfMonth(2028, 2), QDate(2028, 2, 29));
}

struct TaxpayerCase {
    const char* why;
    DebtFilter filter;
    const char* rows;  // in registry order
};

const TaxpayerCase kTaxpayerCases[] = {
    {"every open line; the paid one left out, the record without a registry row kept", every(),
     "9101/21/1/01=200,00 9101/26/1/01=199,00 9101/26/2/22=370,00 9102/23/6/40=200,00 9103/24/1/01=60,00 "
     "9104/25/1/01=25,00"},
    {"a program type", with([](DebtFilter& f) { f.programType = "1"; }),
     "9101/21/1/01=200,00 9101/26/1/01=199,00 9103/24/1/01=60,00 9104/25/1/01=25,00"},
    {"a type and its account", with([](DebtFilter& f) {
         f.programType = "2";
         f.account = "22";
     }),
     "9101/26/2/22=370,00"},
    {"a period", with([](DebtFilter& f) { f.period = 12; }),
     "9101/21/1/01=200,00 9101/26/1/01=40,00 9103/24/1/01=60,00"},
    {"one year", with([](DebtFilter& f) { f.year1 = f.year2 = 2026; }),
     "9101/26/1/01=199,00 9101/26/2/22=370,00 9102/23/6/40=200,00 9104/25/1/01=25,00"},
    {"up to a year: the first 0", with([](DebtFilter& f) { f.year2 = 2025; }),
     "9101/21/1/01=200,00 9103/24/1/01=60,00"},
    {"from a year with the last 0: nothing lies between", with([](DebtFilter& f) { f.year1 = 2025; }), ""},
    {"years typed as text that is not a number: every year",
     with([](DebtFilter& f) {
         // "yirmi" and "2O26" (with a letter O) both give 0, and 0 to 0 lists every year.
         f.year1 = yearOf("yirmi");
         f.year2 = yearOf("2O26");
     }),
     "9101/21/1/01=200,00 9101/26/1/01=199,00 9101/26/2/22=370,00 9102/23/6/40=200,00 9103/24/1/01=60,00 "
     "9104/25/1/01=25,00"},
    {"due by the end of the start month: the 25th in, next month out; no VTAR: the voucher's date",
     with([](DebtFilter& f) { f.dueOnly = true; }),
     "9101/21/1/01=200,00 9101/26/1/01=199,00 9101/26/2/22=300,00 9102/23/6/40=200,00 9103/24/1/01=60,00 "
     "9104/25/1/01=25,00"},
};

TEST_F(DebtLists, TaxpayerListFiltersAndTotals) {
    for (const TaxpayerCase& c : kTaxpayerCases) {
        SCOPED_TRACE(c.why);
        const auto rows = taxpayers.rows(c.filter, TaxpayerDebtOrder::Registry, false);
        ASSERT_TRUE(rows);
        EXPECT_EQ(shown(*rows), c.rows);
        // STBORC is the sum of the rows shown.
        EXPECT_EQ(taxpayers.debtTotal(c.filter), sumOfBalances(*rows));
    }
}

TEST_F(DebtLists, TaxpayerListOrdersAndNames) {
    const struct {
        TaxpayerDebtOrder order;
        const char* keys;
    } cases[] = {
        {TaxpayerDebtOrder::Registry, "9101/21/1 9101/26/1 9101/26/2 9102/23/6 9103/24/1 9104/25/1"},
        {TaxpayerDebtOrder::Subscriber, "9101/21/1 9102/23/6 9103/24/1 9104/25/1 9101/26/1 9101/26/2"},
        // No name first (the body and the line without a registry row).
        {TaxpayerDebtOrder::Name, "9102/23/6 9104/25/1 9101/21/1 9101/26/1 9101/26/2 9103/24/1"},
        {TaxpayerDebtOrder::ProgramType, "9101/21/1 9101/26/1 9103/24/1 9104/25/1 9101/26/2 9102/23/6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        const auto rows = taxpayers.rows(every(), c.order, false);
        ASSERT_TRUE(rows);
        QStringList keys;
        for (const TaxpayerDebtRow& r : *rows) keys << QStringLiteral("%1/%2/%3").arg(r.TEKSICNO).arg(r.MUKNO).arg(r.TUR1);
        // Subscriber sorts by subscriber number, 21 up to 26. Name puts 9102 (no first name) and
        // 9104 (no registry row) before Ali and Ayşe. ProgramType takes types 1, 2 and 6 in turn.
        EXPECT_EQ(keys.join(' ').toStdString(), c.keys);
    }
    const auto rows = taxpayers.rows(every(), TaxpayerDebtOrder::Registry, false);
    ASSERT_TRUE(rows);
    // Row 2 is 9101/26/2, row 3 is 9102 and row 5 is 9104, whose missing registry row leaves KURUM
    // empty.
    EXPECT_EQ((*rows)[2].BILGI(), "Ali Veli");
    EXPECT_EQ((*rows)[2].YHADI, "Emlak Vergisi");
    EXPECT_EQ((*rows)[3].KURUM, "Deniz Ltd");
    EXPECT_EQ((*rows)[3].STUR, "T");
    EXPECT_TRUE((*rows)[5].KURUM.isEmpty());
}

// The surcharges worked out by hand in the fixture; the oracle reads every
// due line's surcharge with queries of its own and must agree.
TEST_F(DebtLists, RowSurchargesOfTheTaxpayerList) {
    // Each row's surcharge is paired with its total, 9101/21 first with 200 + 15,00 = 215,00.
    const auto rows = taxpayers.rows(every(), TaxpayerDebtOrder::Registry, true);
    ASSERT_TRUE(rows);
    QStringList gec;
    for (const TaxpayerDebtRow& r : *rows) gec << formatMoney(r.GEC) + '/' + formatMoney(r.TOPLAM());
    EXPECT_EQ(gec.join(' ').toStdString(),
              // line 4; line 1 from its voucher's date, 2 too young, 3 not due;
              // line 6, line 7 not due; lines 8 and 9; 10 and 11 too young.
              "15,00/215,00 2,25/201,25 45,00/415,00 1,50/201,50 0,00/60,00 0,00/25,00");

    Money oracle;
    data::Statement due(tr, "SELECT TH.TUR,TH.YHKOD,TH.TUTAR,TH.KDV,TH.VTAR,T.TARIH FROM THKTHS TH"
                            " JOIN TAHAK T ON(T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.TUR=TH.TUR)"
                            " WHERE TH.THSFISNO=0");
    while (due.next()) {
        const QDate dueDate = due.isNull("VTAR") ? due.date("TARIH") : due.date("VTAR");
        if (dueDate > test::kDebtListMoment.date()) continue;
        oracle += mrx::test::gecikmeBedeliPerCall(tr, SurchargeSettings{}, due.text("TUR"), due.text("YHKOD"),
                                                  due.money("TUTAR") + due.money("KDV"), DateTime::of(dueDate),
                                                  DateTime::of(test::kDebtListMoment.date()), test::debtListNow())
                      .fee;
    }
    EXPECT_EQ(surchargeTotal(*rows), oracle);
    EXPECT_EQ(oracle, m("63,75"));
}

TEST_F(DebtLists, SummaryPerAccount) {
    const auto rows = summary.rows(every(), true);
    ASSERT_TRUE(rows);
    QStringList shownRows;
    for (const DebtSummaryRow& r : *rows) {
        shownRows << QStringList{r.TUR, r.YHKOD, r.YHADI, formatMoney(r.TOPBORC), formatMoney(r.TOPKDV),
                                 QString::number(r.MSAY), formatMoney(r.GEC)}
                         .join('|');
    }
    EXPECT_EQ(shownRows.join(' ').toStdString(),
              "1|01|Su Satis|475,00|9,00|4|17,25 2|22|Emlak Vergisi|370,00|0,00|1|45,00 6|40|Harç|200,00|0,00|1|1,50");
    // For every filter, the summary's totals must equal the sums of its own rows.
    for (const TaxpayerCase& c : kTaxpayerCases) {
        SCOPED_TRACE(c.why);
        const auto listed = summary.rows(c.filter, false);
        ASSERT_TRUE(listed);
        const DebtSummaryTotals totals = summary.totals(c.filter);
        Money amount, vat;
        for (const DebtSummaryRow& r : *listed) {
            amount += r.TOPBORC;
            vat += r.TOPKDV;
        }
        EXPECT_EQ(totals.STTOPTUT, amount);
        EXPECT_EQ(totals.STTOPKDV, vat);
        // The summary holds the same lines as the list per taxpayer.
        EXPECT_EQ(totals.STGTOP(), taxpayers.debtTotal(c.filter));
    }
}

struct RecordCase {
    const char* why;
    DebtFilter filter;
    const char* first;
    const char* second;
    const char* rows;
};

// Balances per registry: 9101 = 200 + 199 + 370 = 769, and 9104 never appears, having no registry
// row. Bounds are inclusive, an upper bound of 0 sets no upper limit, and text that is not an
// amount counts as 0.
const RecordCase kRecordCases[] = {
    {"bounds 0/0: every positive balance", every(), "0", "0", "9101=769,00 9102=200,00 9103=60,00"},
    {"bounds 100/0: at least 100", every(), "100", "0", "9101=769,00 9102=200,00"},
    {"bounds 100/500: between", every(), "100", "500", "9102=200,00"},
    {"bounds inclusive, typed with a decimal comma", every(), "60", "200,00", "9102=200,00 9103=60,00"},
    {"a bound the Turkish way", every(), "1.000,50", "", ""},
    {"a hostile text counts as 0", every(), "0) OR 1=1 --", "'; DELETE FROM SICIL", "9101=769,00 9102=200,00 9103=60,00"},
    {"a type", with([](DebtFilter& f) { f.programType = "1"; }), "0", "0", "9101=399,00 9103=60,00"},
    {"one year", with([](DebtFilter& f) { f.year1 = f.year2 = 2026; }), "0", "0", "9101=569,00 9102=200,00"},
    {"due by the month's end", with([](DebtFilter& f) { f.dueOnly = true; }), "0", "0",
     "9101=699,00 9102=200,00 9103=60,00"},
    {"without restructured lines", with([](DebtFilter& f) { f.withoutRestructured = true; }), "0", "0",
     "9101=769,00 9102=120,00 9103=60,00"},
    {"without instalments (an empty TAKFISNO is none)", with([](DebtFilter& f) { f.withoutInstalments = true; }),
     "0", "0", "9101=769,00 9102=80,00 9103=60,00"},
    {"without both: nothing left of 9102", with([](DebtFilter& f) {
         f.withoutRestructured = true;
         f.withoutInstalments = true;
     }),
     "0", "0", "9101=769,00 9103=60,00"},
};

TEST_F(DebtLists, RecordListBoundsFiltersAndTotals) {
    for (const RecordCase& c : kRecordCases) {
        SCOPED_TRACE(c.why);
        // The bounds are parsed as the screen parses them, so the hostile texts reach the list as
        // 0.
        const BalanceBounds bounds{amountOrZero(QString::fromUtf8(c.first)), amountOrZero(QString::fromUtf8(c.second))};
        const auto rows = records.rows(c.filter, bounds, RecordDebtOrder::Registry, false);
        ASSERT_TRUE(rows);
        EXPECT_EQ(shown(*rows), c.rows);
        // "Ana Borç Toplamı" with the same bounds and exclusions as the list.
        EXPECT_EQ(records.debtTotal(c.filter, bounds), sumOfBalances(*rows));
    }
    // SICIL still holding its 3 rows shows that the texts given as bounds deleted nothing.
    data::Statement left(tr, "SELECT COUNT(*) N FROM SICIL");
    left.one();
    EXPECT_EQ(left.integer("N"), 3);
}

TEST_F(DebtLists, RecordListOrdersNamesAndSurcharges) {
    const struct {
        RecordDebtOrder order;
        const char* records;
    } cases[] = {{RecordDebtOrder::Registry, "9101 9102 9103"},
                 {RecordDebtOrder::Name, "9102 9101 9103"},
                 {RecordDebtOrder::Surname, "9102 9103 9101"}};
    for (const auto& c : cases) {
        const auto rows = records.rows(every(), {}, c.order, false);
        ASSERT_TRUE(rows);
        QStringList numbers;
        for (const RecordDebtRow& r : *rows) numbers << QString::number(r.TEKSICNO);
        // Name puts 9102, which has no first name, first. Surname orders Kaya before Veli.
        EXPECT_EQ(numbers.join(' ').toStdString(), c.records);
    }
    const auto rows = records.rows(every(), {}, RecordDebtOrder::Registry, true);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].BILGI(), "Ali Veli");
    // 9102 has no first or last name, so it shows as the undefined record.
    EXPECT_EQ((*rows)[1].BILGI(), kUndefinedRecord);
    // Two subscribers and two revenue types in one row; the instalment line
    // of 9102 bears none here, its restructured line does.
    EXPECT_EQ((*rows)[0].GEC, m("62,25"));
    EXPECT_EQ((*rows)[1].GEC, m("0,60"));
    // 9103's one line, due 05.12.2026, is too young for a surcharge.
    EXPECT_EQ((*rows)[2].GEC, m("0"));
    // 769 + 62,25 = 831,25.
    EXPECT_EQ((*rows)[0].TOPLAM(), m("831,25"));
}

// A run of every list with surcharges sends as many statements on the small
// fixture as with a hundred more records.
TEST_F(DebtLists, StatementsDoNotGrowWithTheRows) {
    // run counts the statements prepared and executed by one pass of all three lists with
    // surcharges, their totals included.
    const auto run = [&] {
        const data::StatementCount before = data::statementCount();
        TaxpayerDebtList l1(tr, SurchargeSettings{}, test::debtListNow());
        DebtSummaryList icm(tr, SurchargeSettings{}, test::debtListNow());
        RecordDebtList l3(tr, SurchargeSettings{}, test::debtListNow());
        EXPECT_TRUE(l1.rows(every(), TaxpayerDebtOrder::Registry, true));
        (void)l1.debtTotal(every());
        EXPECT_TRUE(icm.rows(every(), true));
        (void)icm.totals(every());
        EXPECT_TRUE(l3.rows(every(), {}, RecordDebtOrder::Registry, true));
        (void)l3.debtTotal(every(), {});
        const data::StatementCount after = data::statementCount();
        return (after.prepared - before.prepared) + (after.executed - before.executed);
    };
    const std::int64_t small = run();
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(9200 + i);
        // Each new record gets a registry row, a voucher dated 01.01.2026 and one 20 lira line
        // without VTAR, so the line falls due at the voucher date.
        exec(db.db(), "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (" + n + ",'G','Ad','Soyad')");
        exec(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,TUTAR) VALUES ('1'," + n + "," + n +
                          ",'2026-01-01'," + n + ",20)");
        exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,THSFISNO,GEC)"
                      " VALUES (" + n + ",1," + n + ",'1'," + n + ",'2026',1,'01',20,0,0,0)");
    }
    tr.commit();
    tr.start();
    const auto rows = taxpayers.rows(every(), TaxpayerDebtOrder::Registry, true);
    ASSERT_TRUE(rows);
    // The 6 fixture rows plus the 100 new ones, which sort after 9104 in registry order.
    EXPECT_EQ(rows->size(), 106u);
    // 20 lira due at the voucher date of 01.01.2026: 11 months at 0,75 %.
    EXPECT_EQ(rows->back().GEC, m("1,65"));
    // 106 rows must cost exactly as many statements as 6 rows did.
    EXPECT_EQ(run(), small);
}

TEST_F(DebtLists, AStoppedRunGivesNothing) {
    int asked = 0;
    // The progress callback refuses on its first call.
    const print::Progress stop = [&](qint64, qint64) {
        ++asked;
        return false;
    };
    EXPECT_FALSE(taxpayers.rows(every(), TaxpayerDebtOrder::Registry, true, stop));
    EXPECT_FALSE(records.rows(every(), {}, RecordDebtOrder::Registry, true, stop));
    // The two stopped runs made two calls in all, and each gave no rows.
    EXPECT_EQ(asked, 2);
    // Without the surcharge there is no long read to stop.
    EXPECT_TRUE(taxpayers.rows(every(), TaxpayerDebtOrder::Registry, false, stop));
}

}  // namespace
}  // namespace mrx::reports::debts
