// The accrual selection, list, summary and the per-taxpayer list on a real
// database (see accrual_fixture.h).

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

#include "desk/desk_test_support.h"
#include "reports/accrual_fixture.h"
#include "reports/dispatch/accrual_list.h"
#include "reports/dispatch/taxpayer_accruals.h"
#include "support/test_db.h"

namespace mrx::reports::dispatch {
namespace {

using desk::test::exec;
using desk::test::m;

// "NAME=value" per parameter in binding order, dates as yyyy-MM-dd.
std::string shownParameters(const SqlFragment& f) {
    // Each variant is shown by its kind: an int as its number, a QString between single quotes and
    // a QDate in ISO form, so that a value bound with the wrong type fails the comparison even
    // when its digits match. Exactly one of the three branches fills `text`.
    QStringList out;
    for (const auto& [name, value] : f.parameters) {
        QString text;
        if (const int* i = std::get_if<int>(&value)) text = QString::number(*i);
        if (const QString* s = std::get_if<QString>(&value)) text = '\'' + *s + '\'';
        if (const QDate* d = std::get_if<QDate>(&value)) text = d->toString(Qt::ISODate);
        out << QString::fromStdString(name) + '=' + text;
    }
    return out.join(' ').toStdString();
}

// The default selection is the fixture's main day, 13.12.2026, in working year 2026. Its type is
// left as constructed, and the daily case shows that default gives "HK.TARIH=:TAR1".
Selection day(int dayOfMonth = 13) {
    Selection s;
    s.date1 = QDate(2026, 12, dayOfMonth);
    s.year = 2026;
    return s;
}

// Takes a plain function pointer so that the captureless lambdas in the table convert to it. Each
// case starts from `day()` and changes only what it names.
Selection with(void (*change)(Selection&)) {
    Selection s = day();
    change(s);
    return s;
}

// A case is checked twice: once for the SQL and its parameters without a database, and once for
// the vouchers and total it yields on the fixture.
struct SelectionCase {
    const char* why;
    Selection selection;
    const char* sql;          // the conditions on alias HK
    const char* parameters;   // in binding order
    const char* vouchers;     // THKFISNO listed, by number
    const char* total;        // STTOPTHK
};

// The totals follow from the headers (200=108, 201=200, 202=45, 203=30, 204=10 on the 12th, 205=20
// in 2025). For example, the closed voucher range 201..205 keeps 201+202+203+204 = 285, because
// TAR1 is 1 January of the working year and that leaves out 205 of 2025.
const SelectionCase kSelections[] = {
    {"daily", day(), "WHERE HK.TARIH=:TAR1", "TAR1=2026-12-13", "200 201 202 203", "383"},
    {"daily and later days", with([](Selection& s) {
         s.date1 = QDate(2026, 12, 12);
         s.laterToo = true;
     }),
     "WHERE HK.TARIH>=:TAR1", "TAR1=2026-12-12", "200 201 202 203 204", "393"},
    {"date range closed", with([](Selection& s) {
         s.type = ReportType::DateRange;
         s.date1 = QDate(2025, 12, 1);
         s.date2 = QDate(2026, 12, 12);
     }),
     "WHERE HK.TARIH BETWEEN :TAR AND :TAR1", "TAR=2025-12-01 TAR1=2026-12-12", "204 205", "30"},
    {"date range without an end: from the start on", with([](Selection& s) {
         s.type = ReportType::DateRange;
         s.date1 = QDate(2026, 12, 12);
     }),
     "WHERE HK.TARIH>=:TAR1", "TAR1=2026-12-12", "200 201 202 203 204", "393"},
    {"voucher range closed, within the working year", with([](Selection& s) {
         s.type = ReportType::VoucherRange;
         s.number1 = 201;
         s.number2 = 205;
     }),
     "WHERE HK.THKFISNO BETWEEN :TFN1 AND :TFN2 AND HK.TARIH>=:TAR1", "TFN1=201 TFN2=205 TAR1=2026-01-01",
     "201 202 203 204", "285"},
    {"voucher range with an empty or 0 second number: from the first on", with([](Selection& s) {
         s.type = ReportType::VoucherRange;
         s.number1 = 203;
     }),
     "WHERE HK.THKFISNO>=:TFN AND HK.TARIH>=:TAR1", "TFN=203 TAR1=2026-01-01", "203 204", "40"},
    {"voucher range over all years", with([](Selection& s) {
         s.type = ReportType::VoucherRange;
         s.number1 = 203;
         s.allYears = true;
     }),
     "WHERE HK.THKFISNO>=:TFN", "TFN=203", "203 204 205", "60"},
    {"every narrowing in its order; payment type and desk have no say", with([](Selection& s) {
         s.revenueType = "6";
         s.user = 1;
         s.openOnly = true;
         s.internetOnly = true;
         s.paymentType = "N";
         s.deskMode = true;
         s.desk = 1;
     }),
     "WHERE HK.TUR=:TU AND HK.TARIH=:TAR1 AND HK.USRNO=:UN AND (HK.IRSNO IS NULL OR HK.IRSNO=0)"
     " AND (HK.THKTUR='6')",
     "TU='6' TAR1=2026-12-13 UN=1", "202", "45"},
    {"Internet alone", with([](Selection& s) { s.internetOnly = true; }),
     "WHERE HK.TARIH=:TAR1 AND (HK.THKTUR='6')", "TAR1=2026-12-13", "202", "45"},
    {"a user", with([](Selection& s) { s.user = 2; }), "WHERE HK.TARIH=:TAR1 AND HK.USRNO=:UN",
     "TAR1=2026-12-13 UN=2", "201", "200"},
    {"open only: IRSNO null or 0; the dispatched one left out", with([](Selection& s) {
         s.date1 = QDate(2026, 12, 12);
         s.laterToo = true;
         s.openOnly = true;
     }),
     "WHERE HK.TARIH>=:TAR1 AND (HK.IRSNO IS NULL OR HK.IRSNO=0)", "TAR1=2026-12-12", "200 201 202 203", "383"},
    {"a revenue type", with([](Selection& s) { s.revenueType = "1"; }), "WHERE HK.TUR=:TU AND HK.TARIH=:TAR1",
     "TU='1' TAR1=2026-12-13", "200 203", "138"},
};

TEST(AccrualSelection, ConditionsAndParameterOrder) {
    for (const SelectionCase& c : kSelections) {
        SCOPED_TRACE(c.why);
        // The alias comes from `Target{"HK"}`, and `AccrualNarrowing` picks the conditions that
        // apply to the accrual list. The narrowing case shows that payment type and desk add
        // nothing under it.
        const SqlFragment f = selectionConditions(c.selection, Target{"HK"}, AccrualNarrowing);
        EXPECT_EQ(f.asWhere(), c.sql);
        EXPECT_EQ(shownParameters(f), c.parameters);
    }
}

TEST(AccrualSelection, ReportTypesOfTheAccrualList) {
    // The argument is the index of the chosen report kind. Any index outside 0..2, as -1 is, falls
    // back to the daily list.
    EXPECT_EQ(accrualReportType(0), ReportType::Daily);
    EXPECT_EQ(accrualReportType(1), ReportType::DateRange);
    EXPECT_EQ(accrualReportType(2), ReportType::VoucherRange);
    EXPECT_EQ(accrualReportType(-1), ReportType::Daily);  // nothing chosen
    // The collection lists never meet the Internet condition.
    Selection s = day();
    s.internetOnly = true;
    // Under target TH with scope `All`, the VEZ='E' condition comes before the date, and
    // `internetOnly` adds no THKTUR condition.
    EXPECT_EQ(selectionConditions(s, Target{"TH"}, All).asWhere(), "WHERE TH.VEZ='E' AND TH.TARIH=:TAR1");
}

class AccrualDay : public testing::Test {
protected:
    // Each test gets its own temporary database filled with the fixture, so inserts and updates in
    // one test never reach another.
    void SetUp() override { test::insertAccrualDay(db.db()); }
    mrx::test::TempDatabase db;
};

TEST_F(AccrualDay, SelectionListsTheVouchersAndTheirTotal) {
    data::Transaction tr(db.db());
    for (const SelectionCase& c : kSelections) {
        SCOPED_TRACE(c.why);
        QStringList listed;
        // `AccrualOrder::Voucher` lists the vouchers by ascending THKFISNO, which is the order the
        // expected strings are written in.
        for (const AccrualRow& r : accrualRows(tr, c.selection, AccrualOrder::Voucher)) listed << QString::number(r.THKFISNO);
        EXPECT_EQ(listed.join(' ').toStdString(), c.vouchers);
        // The list total is summed from the headers and the summary total from the lines. The
        // fixture's lines add up to their headers, so both equal the case total; the mismatch test
        // breaks that on purpose.
        EXPECT_EQ(accrualTotal(tr, c.selection), m(c.total));
        // Every line of the listed vouchers is in the summary.
        EXPECT_EQ(readAccrualSummary(tr, c.selection).STTHKTOP, m(c.total));
    }
}

TEST_F(AccrualDay, ListRowsTextsAndOrders) {
    data::Transaction tr(db.db());
    QStringList shown;
    // Registry order sorts by TEKSICNO and then by voucher, so 203 comes right after 200 and
    // before 9002's vouchers.
    for (const AccrualRow& r : accrualRows(tr, day(), AccrualOrder::Registry)) {
        shown << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(r.TEKSICNO)
                     .arg(r.MUKNO)
                     .arg(r.THKFISNO)
                     .arg(accrualTypeText(r.PTUR), r.BILGI().trimmed(), formatMoney(r.TOPTHK));
    }
    EXPECT_EQ(shown.join('\n').toStdString(),
              "9001 11 200 1 Ali Veli 108,00\n"
              "9001 11 203 1 Ali Veli 30,00\n"
              "9002 12 201 2 Deniz Ltd 200,00\n"
              // A general accrual shows its description.
              "9002 13 202 G.T.T GENEL-Harç 45,00");
    std::vector<int> bySubscriber;
    // Subscriber order uses the header's MUKNO, so voucher 203 counts as subscriber 11 even though
    // its only line carries 14.
    for (const AccrualRow& r : accrualRows(tr, day(), AccrualOrder::Subscriber)) bySubscriber.push_back(r.MUKNO);
    EXPECT_EQ(bySubscriber, (std::vector<int>{11, 11, 12, 13}));
    const struct {
        const char* code;
        const char* list;
        const char* summary;
    } texts[] = {{"1", "1", "Su"},      {"2", "2", "Eml"},       {"3", "Kira", "Kir"}, {"4", "Reklam", "İln"},
                 {"5", "Ç.T.V", "Çtv"}, {"6", "G.T.T", "Gen"}, {"7", "Sulama", "7"}};
    for (const auto& t : texts) {
        EXPECT_EQ(accrualTypeText(t.code), t.list);
        EXPECT_EQ(summaryTypeText(t.code), t.summary);
    }
}

// "type code name accounting | amount VAT total"
std::vector<std::string> shownRows(const AccrualSummary& summary) {
    // `TOPTHK()` is the row's amount plus its VAT: for account 01, 130 + 8 = 138.
    std::vector<std::string> rows;
    for (const AccrualSummaryRow& r : summary.rows) {
        rows.push_back(QStringList{r.TUR, r.YHKOD, r.YHADI, r.HKOD, formatMoney(r.TUTAR), formatMoney(r.KDV),
                                   formatMoney(r.TOPTHK())}
                           .join(' ')
                           .toStdString());
    }
    return rows;
}

TEST_F(AccrualDay, SummaryTakesEveryLineOfTheSelectedAccruals) {
    data::Transaction tr(db.db());
    const AccrualSummary summary = readAccrualSummary(tr, day());
    EXPECT_EQ(shownRows(summary), (std::vector<std::string>{
                                      // 100 + VAT 8 and the line of subscriber 14 (30).
                                      "1 01 Su Satis 120.01.01 130,00 8,00 138,00",
                                      // Paid and open lines alike.
                                      "2 22 Emlak Vergisi 120.05.02 200,00 0,00 200,00",
                                      "6 40 Harç 600.01.02 40,00 0,00 40,00",
                                      // No account row: counted, unnamed.
                                      "6 41   5,00 0,00 5,00",
                                  }));
    // STTUTAR is 130 + 200 + 40 + 5 = 375. With VAT 8 this gives 383, the list's daily total, so
    // `agreesWith` holds.
    EXPECT_EQ(summary.STTUTAR, m("375"));
    EXPECT_EQ(summary.STKDV, m("8"));
    EXPECT_EQ(summary.STTHKTOP, m("383"));
    EXPECT_TRUE(summary.agreesWith(accrualTotal(tr, day())));
}

TEST_F(AccrualDay, NamesComeFromTheAccountOfTheSameRevenueType) {
    // Code 01 also exists for property tax under another name.
    exec(db.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('2','01','Arsa','120.05.09')");
    // The added line is on property-tax voucher 201 with code 01 and no DONEM. The daily selection
    // filters on the header date, so the line is still counted.
    exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                  " VALUES (9002,9,201,'2',12,'2026','01',7,0,0,0)");
    data::Transaction tr(db.db());
    Selection s = day();
    s.revenueType = "2";
    // Only the type-2 row for 01 ("Arsa") names the line, so the join matches on both TUR and
    // YHKOD. Rows come ordered by code within the type.
    EXPECT_EQ(shownRows(readAccrualSummary(tr, s)),
              (std::vector<std::string>{"2 01 Arsa 120.05.09 7,00 0,00 7,00",
                                        "2 22 Emlak Vergisi 120.05.02 200,00 0,00 200,00"}));
}

TEST_F(AccrualDay, MismatchBetweenTheListAndTheSummary) {
    struct Case {
        const char* why;
        const char* sql;
        const char* list;
        const char* summary;
        bool agrees;
    };
    // The first case cuts header 200 to 100, so the list sums 100+200+45+30 = 375 while the lines
    // still give 383. The second adds 0.01 to voucher 203's lines, giving 383.01 against 383. The
    // third leaves a gap of 0.001, which is under one kuruş, so the two totals still agree.
    const Case cases[] = {
        {"a header without its VAT", "UPDATE TAHAK SET TUTAR=100 WHERE THKFISNO=200", "375", "383", false},
        {"a line beyond its header", "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,"
                                     "THSFISNO) VALUES (9001,10,203,'1',11,'2026','01',0.01,0,0,0)",
         "383", "383,01", false},
        {"a difference below the kuruş is no mismatch", "UPDATE TAHAK SET TUTAR=29.999 WHERE THKFISNO=203",
         "382,999", "383", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from its own freshly filled database, so the UPDATE or INSERT of one
        // case never stacks onto the next.
        mrx::test::TempDatabase fresh;
        test::insertAccrualDay(fresh.db());
        exec(fresh.db(), c.sql);
        data::Transaction tr(fresh.db());
        const Money list = accrualTotal(tr, day());
        const AccrualSummary summary = readAccrualSummary(tr, day());
        EXPECT_EQ(list, m(c.list));
        EXPECT_EQ(summary.STTHKTOP, m(c.summary));
        EXPECT_EQ(summary.agreesWith(list), c.agrees);
    }
    // This is the warning text the summary screen shows when `agreesWith` fails.
    EXPECT_EQ(kAccrualMismatch, "DİKKAT! İrsaliye ile İcmal birbirini tutmamaktadır..");
}

// "registry subscriber type name total" per row.
std::string shown(const std::vector<TaxpayerRow>& rows) {
    // Rows are keyed by registry and the line's subscriber, so 9001 shows up twice, as 11 and as
    // 14.
    QStringList out;
    for (const TaxpayerRow& r : rows) {
        out << QStringLiteral("%1/%2 %3 %4 %5")
                   .arg(r.TEKSICNO)
                   .arg(r.MUKNO)
                   .arg(programTypeText(r.PRGTUR), r.BILGI().trimmed(), formatMoney(r.TOPTHK));
    }
    return out.join(" | ").toStdString();
}

TEST_F(AccrualDay, PerTaxpayerListWithPaidAndOpenLines) {
    struct Case {
        const char* why;
        TaxpayerFilter filter;
        const char* rows;
        const char* total;
        const char* accounts;  // "code name total" per account row
    };
    // Totals here are taken from the lines with their VAT. With no filter, 9001/11 gets 108 + 10 +
    // 20 = 138, and the four rows sum to 413. For period 12 of 2026, the period-11 line (10) and
    // the period-6 property-tax lines drop out, leaving 108 + 30 + 45 = 183. Record 9003 has no
    // lines and never appears.
    const Case cases[] = {
        {"every line of every year; a record without lines is not listed", {},
         "9001/11 Su Ali Veli 138,00 | 9001/14 Su Ali Veli 30,00 | 9002/12 Emlak Deniz Ltd 200,00 | "
         "9002/13 Genel Tahakkuk Deniz Ltd 45,00",
         "413", "01 Su Satis 168,00 | 22 Emlak Vergisi 200,00 | 40 Harç 40,00 | 41  5,00"},
        {"the working year", {.year = 2026},
         "9001/11 Su Ali Veli 118,00 | 9001/14 Su Ali Veli 30,00 | 9002/12 Emlak Deniz Ltd 200,00 | "
         "9002/13 Genel Tahakkuk Deniz Ltd 45,00",
         "393", "01 Su Satis 148,00 | 22 Emlak Vergisi 200,00 | 40 Harç 40,00 | 41  5,00"},
        {"period 12 of 2026", {.period = 12, .year = 2026},
         "9001/11 Su Ali Veli 108,00 | 9001/14 Su Ali Veli 30,00 | 9002/13 Genel Tahakkuk Deniz Ltd 45,00", "183",
         "01 Su Satis 138,00 | 40 Harç 40,00 | 41  5,00"},
        {"property tax: the paid line counts", {.programType = "2"}, "9002/12 Emlak Deniz Ltd 200,00", "200",
         "22 Emlak Vergisi 200,00"},
        {"an account of a type", {.programType = "6", .account = "41"}, "9002/13 Genel Tahakkuk Deniz Ltd 5,00", "5",
         "41  5,00"},
        {"a year without lines", {.year = 2024}, "", "0", ""},
    };
    data::Transaction tr(db.db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(shown(taxpayerRows(tr, c.filter, TaxpayerOrder::Registry)), c.rows);
        EXPECT_EQ(taxpayerTotal(tr, c.filter), m(c.total));
        const AccountTotals totals = accountTotals(tr, c.filter);
        QStringList accounts;
        // `TOPLAM()` includes VAT, so account 01 comes to 100 + 8 + 30 + 10 + 20 = 168 over all
        // years.
        for (const AccountTotalRow& r : totals.rows) accounts << r.YHKOD + ' ' + r.YHADI + ' ' + formatMoney(r.TOPLAM());
        EXPECT_EQ(accounts.join(" | ").toStdString(), c.accounts);
        // The summary's totals are the list's.
        EXPECT_EQ(totals.STGTOP(), m(c.total));
    }
}

TEST_F(AccrualDay, PerTaxpayerSummaryTotalsAndOrders) {
    data::Transaction tr(db.db());
    const AccountTotals totals = accountTotals(tr, {.year = 2026});
    // The 2026 line amounts are 100 + 150 + 50 + 40 + 5 + 30 + 10 = 385. With VAT 8 the grand
    // total is 393, the same as the list's working-year case.
    EXPECT_EQ(totals.STTOPTUT, m("385"));
    EXPECT_EQ(totals.STTOPKDV, m("8"));
    EXPECT_EQ(totals.STGTOP(), m("393"));
    std::vector<int> byName;
    for (const TaxpayerRow& r : taxpayerRows(tr, {}, TaxpayerOrder::Name)) byName.push_back(r.TEKSICNO);
    // The company has no first name: it comes first (no name sorts first).
    EXPECT_EQ(byName.front(), 9002);
    std::vector<QString> byType;
    // With no filter, lines of every year are listed, ordered by program type: the two water rows,
    // then property tax, then general.
    for (const TaxpayerRow& r : taxpayerRows(tr, {}, TaxpayerOrder::ProgramType)) byType.push_back(r.PRGTUR);
    EXPECT_EQ(byType, (std::vector<QString>{"1", "1", "2", "6"}));
}

TEST_F(AccrualDay, ChoiceListsOfThePerTaxpayerList) {
    // An account of type 3 without an accounting code. It is still offered, and it shows that the
    // "every type" choice reaches rent accounts.
    exec(db.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('3','30','Dükkan Kirası')");
    data::Transaction tr(db.db());
    const auto codes = [&](const char* type) {
        QStringList out;
        // Each account is shown as its code and name. With type "1", only water's 01 is offered.
        for (const RevenueAccount& a : revenueAccounts(tr, type)) out << a.YHKOD + ' ' + a.YHADI;
        return out.join('|').toStdString();
    };
    EXPECT_EQ(codes("1"), "01 Su Satis");
    // Every type: the accounts of the types after property tax.
    EXPECT_EQ(codes("0"), "30 Dükkan Kirası|40 Harç");
    // The distinct years found in the accruals, ascending: 2025 from voucher 205's line and 2026
    // from the rest.
    EXPECT_EQ(accrualYears(tr), (std::vector<int>{2025, 2026}));
    const TaxpayerFilter all{.programType = "3", .account = "30", .period = 4, .year = 2026};
    const SqlFragment f = taxpayerConditions(all, "H");
    // Conditions are added in the order type, account, period, year, under the given alias. The
    // year is bound as a string while the period is bound as an int, as the parameter text shows.
    EXPECT_EQ(f.asWhere(), "WHERE H.TUR=:TU AND H.YHKOD=:ST AND H.DONEM=:DN AND H.YIL=:YL");
    EXPECT_EQ(shownParameters(f), "TU='3' ST='30' DN=4 YL='2026'");
}

}  // namespace
}  // namespace mrx::reports::dispatch
