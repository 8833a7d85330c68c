/*
 * Tests AccountSummary and AccountExtract on record 8201 of the account fixture: the summary rows
 * per type and year with their totals, the details of a chosen row, the extract's accrual and
 * collection lists, and the print::Report objects built from them. Each fixture test gets a fresh
 * database filled by insertAccountRows, opens a transaction, calls load(), and only then reads
 * rows, totals or details. Rows and reports are turned into strings, so a whole list is compared
 * in one expectation. Two tests count the SQL statements sent to show that loading does not grow
 * with years or lines, and a plain test checks the revenue-type names.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

#include "data/statement.h"
#include "desk/desk_test_support.h"
#include "print/report_pages.h"
#include "reports/account_statement.h"
#include "reports/account_statement_report.h"
#include "reports/account_fixture.h"
#include "reports/record_panel.h"
#include "support/test_db.h"

namespace mrx::reports {
namespace {

using desk::test::m;

using test::kAccountRecord;
constexpr int kRecord = kAccountRecord;

// SetUp runs once per test, so each test starts from a new database holding only the fixture rows.
class AccountFixture : public testing::Test {
protected:
    void SetUp() override { test::insertAccountRows(db.db()); }
    mrx::test::TempDatabase db;
};

// "type year accrued collected balance no-accrual surcharge"
std::string shown(const AccountRow& r) {
    // Accrued is line amount plus KDV: for 2024, 100 + 18 + 50 = 168,00; BAKIYE() is derived as
    // accrued minus collected.
    return QStringList{r.TUR, r.YIL, formatMoney(r.THKTUT), formatMoney(r.THSTUT), formatMoney(r.BAKIYE()),
                       formatMoney(r.LTHS), formatMoney(r.LGEC)}
        .join(' ')
        .toStdString();
}

QString shownValue(const print::ReportValue& value) { return print::formatValue(value); }

// A report row as its printed values, separated by "|".
std::string shown(const print::ReportRow& row, std::size_t columns) {
    QStringList cells;
    // Cells are read by column index up to the report's column count and printed with the report's
    // own formatting.
    for (std::size_t c = 0; c < columns; ++c) cells << shownValue(print::valueAt(row, c));
    return cells.join('|').toStdString();
}

std::vector<std::string> shownRows(const print::Report& report) {
    std::vector<std::string> out;
    for (const print::ReportRow& row : report.rows) out.push_back(shown(row, report.columns.size()));
    return out;
}

// The printed sums of the summed columns, "|" between columns.
std::string shownSums(const print::Report& report) {
    // Sums cover rows 0 to the end; columns that are not summed print empty, hence the leading "|"
    // in the expected strings.
    print::ReportRow sums{print::columnSums(report.columns, report.rows, 0, report.rows.size()), {}};
    return shown(sums, report.columns.size());
}

// The institution here differs from the screens' definitions, so title checks show the report
// takes it from the frame.
const ReportFrame kFrame{"Ornek Belediyesi", {}, "veznedar", QDateTime(QDate(2026, 3, 15), QTime(10, 0))};

TEST_F(AccountFixture, SummaryPerTypeAndYear) {
    data::Transaction tr(db.db());
    AccountSummary summary(tr, kRecord);
    summary.load();
    std::vector<std::string> rows;
    for (const AccountRow& r : summary.rows()) rows.push_back(shown(r));
    // For type 6, 2025: (80 + 14,40) + (20 + 3,60) = 118,00, fully paid; the 1,20 surcharge goes
    // only to the last column, and the three TAHSIL rows of receipt 5001 are not counted three
    // times.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        // Accrued and nothing paid: collected 0,00, balance the whole accrual.
                        "2 2024 168,00 0,00 168,00 0,00 0,00",
                        // 40,00 without accrual only beside, 4,50 surcharge only beside.
                        "2 2025 354,00 236,00 118,00 40,00 4,50",
                        // Paid with a receipt over two types and two subscribers: counted once.
                        "6 2025 118,00 118,00 0,00 0,00 1,20",
                        "6 2026 10,00 0,00 10,00 0,00 0,00",
                    }));
    const AccountTotals totals = summary.totals();
    EXPECT_EQ(totals.STTHK, m("650,00"));
    EXPECT_EQ(totals.STTHS, m("354,00"));
    EXPECT_EQ(totals.STBAK(), m("296,00"));
    Money balances;
    for (const AccountRow& r : summary.rows()) {
        // Each balance is accrued minus collected, and the row balances add up to the total
        // balance.
        EXPECT_EQ(r.BAKIYE(), r.THKTUT - r.THSTUT);
        balances += r.BAKIYE();
    }
    EXPECT_EQ(totals.STBAK(), balances);
}

TEST_F(AccountFixture, SummaryOfARecordWithoutLinesIsZero) {
    // A record with a SICIL row but no THKTHS lines.
    desk::test::exec(db.db(), "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (8203,'G','Bos','Hesap')");
    data::Transaction tr(db.db());
    AccountSummary summary(tr, 8203);
    summary.load();
    EXPECT_TRUE(summary.rows().empty());
    EXPECT_EQ(formatMoney(summary.totals().STTHK), "0,00");
    EXPECT_EQ(formatMoney(summary.totals().STBAK()), "0,00");
    // With no chosen row (nullptr) the two summary values print 0,00 and the empty report still
    // has one page.
    const print::Report report = TQRHESDOK(summary.rows(), nullptr, accountPanel(tr, 8203), kFrame);
    EXPECT_EQ(shownSums(report), "||0,00|0,00|0,00");
    ASSERT_EQ(report.summary.size(), 2U);
    EXPECT_EQ(report.summary[0].value, "0,00");
    EXPECT_EQ(report.summary[1].value, "0,00");
    EXPECT_EQ(print::ReportPages(report).pageCount(), 1);
}

TEST_F(AccountFixture, DetailsOfTheChosenYear) {
    data::Transaction tr(db.db());
    AccountSummary summary(tr, kRecord);
    summary.load();
    ASSERT_EQ(summary.rows().size(), 4U);
    std::vector<std::string> lines;
    // Row 1 is property tax 2025; its details put the line without accrual (voucher 0, no accrual
    // date) first.
    for (const AccountDetail& d : summary.details(summary.rows()[1])) {
        lines.push_back(QStringList{QString::number(d.THKFISNO), d.THKTAR.toString("dd.MM.yyyy"),
                                    QString::number(d.DONEM), d.YHADI, formatMoney(d.THKTUT),
                                    QString::number(d.MAKNO), d.THSTAR.toString("dd.MM.yyyy"), formatMoney(d.THSTUT)}
                            .join('|')
                            .toStdString());
    }
    // 236,00 = 200 + 36 paid with 5001, shown with that receipt's 240,50 including the 4,50
    // surcharge; the open 118,00 line has receipt 0 and no collection date.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0||1|Emlak Vergisi|40,00|5002|01.07.2025|40,00",
                         "11|01.03.2025|1|Emlak Vergisi|236,00|5001|10.06.2025|240,50",
                         "11|01.03.2025|1|Emlak Vergisi|118,00|0||0,00",
                     }));
    // The receipt over two types: each line once, with its own type's collection date.
    const std::vector<AccountDetail> general = summary.details(summary.rows()[2]);
    ASSERT_EQ(general.size(), 2U);
    // 119,20 = 95,60 + 23,60, the two type 6 TAHSIL rows of voucher 900.
    EXPECT_EQ(general[0].THSTUT + general[1].THSTUT, m("119,20"));
    EXPECT_EQ(general[0].THSTAR, QDate(2025, 6, 10));
    // The detail's name comes from HESKOD through the line's YHKOD 12.
    EXPECT_EQ(general[0].YHADI, "Cevre Temizlik");
}

TEST_F(AccountFixture, ExtractLists) {
    data::Transaction tr(db.db());
    AccountExtract extract(tr, kRecord);
    extract.load();
    std::vector<std::string> accruals;
    // The amounts are the TAHAK vouchers' totals (168, 354, 94,40, 23,60, 10), not the THKTHS
    // lines.
    for (const ExtractAccrual& a : extract.accruals()) {
        accruals.push_back(QStringList{QString::number(a.THKFISNO), a.TUR, a.YIL, QString::number(a.DONEM),
                                       a.TARIH.toString("dd.MM.yyyy"), formatMoney(a.TUTAR)}
                               .join(' ')
                               .toStdString());
    }
    // Voucher number 10 of two types stays two vouchers; the other record's 10 is not here.
    EXPECT_EQ(accruals, (std::vector<std::string>{
                            "10 6 2026 1 05.01.2026 10,00",
                            "20 6 2025 1 01.02.2025 94,40",
                            "21 6 2025 1 01.02.2025 23,60",
                            "11 2 2025 1 01.03.2025 354,00",
                            "10 2 2024 1 01.03.2024 168,00",
                        }));
    std::vector<std::string> collections;
    for (const ExtractCollection& c : extract.collections()) {
        collections.push_back(QStringList{c.TUR, c.YIL, QString::number(c.DONEM), QString::number(c.MAKNO),
                                          c.TARIH.toString("dd.MM.yyyy"), formatMoney(c.TUTAR)}
                                  .join(' ')
                                  .toStdString());
    }
    // Receipt 5001 has three TAHSIL rows: its lines are counted once, surcharges included.
    EXPECT_EQ(collections, (std::vector<std::string>{
                               "2 2025 1 5001 10.06.2025 240,50",
                               "2 2025 1 5002 01.07.2025 40,00",
                               "6 2025 1 5001 10.06.2025 119,20",
                           }));
    // 650,00 is the five vouchers' sum; 399,70 = 240,50 + 40,00 + 119,20.
    EXPECT_EQ(extract.STTHK(), m("650,00"));
    EXPECT_EQ(extract.STTHS(), m("399,70"));
}

TEST_F(AccountFixture, SummaryPrintout) {
    data::Transaction tr(db.db());
    AccountSummary summary(tr, kRecord);
    summary.load();
    // Row 1 is passed as the chosen row, so its 40,00 without accrual and 4,50 surcharge fill the
    // report's summary.
    const print::Report report = TQRHESDOK(summary.rows(), &summary.rows()[1], accountPanel(tr, kRecord), kFrame);
    EXPECT_EQ(report.title, "MÜKELLEF HESAP ÖZETİ LİSTESİ");
    EXPECT_EQ(report.institution, "Ornek Belediyesi");
    EXPECT_EQ(report.totalCaption, "Genel Toplam");
    ASSERT_EQ(report.header.size(), 3U);
    EXPECT_EQ(report.header[0].label, "Mükellef No/ Sicil No:");
    EXPECT_EQ(report.header[0].value, "8201");
    EXPECT_EQ(report.header[1].value, "Ayse Hesap");
    EXPECT_EQ(report.header[2].value, "Cumhuriyet Lale Sok. Kapı No:7 Daire No:2");
    EXPECT_EQ(shownRows(report), (std::vector<std::string>{
                                     "Emlak Geliri|2024|168,00|0,00|168,00",
                                     "Emlak Geliri|2025|354,00|236,00|118,00",
                                     "Genel Tahakkuk|2025|118,00|118,00|0,00",
                                     "Genel Tahakkuk|2026|10,00|0,00|10,00",
                                 }));
    // Only accrued, collected and balance are summed; type and year print empty.
    EXPECT_EQ(shownSums(report), "||650,00|354,00|296,00");
    ASSERT_EQ(report.summary.size(), 2U);
    EXPECT_EQ(report.summary[0].label, "Tahakkuksuz Tahsilat :");
    EXPECT_EQ(report.summary[0].value, "40,00");
    EXPECT_EQ(report.summary[1].value, "4,50");
    // Four rows fit on one page.
    const print::ReportPages pages(report);
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.rowsOn(0).size(), 4U);
}

TEST_F(AccountFixture, ExtractPrintouts) {
    data::Transaction tr(db.db());
    AccountExtract extract(tr, kRecord);
    extract.load();
    const RecordPanel panel = accountPanel(tr, kRecord);
    // TQRHESEXT prints type name, year, period, date and amount; the voucher number is not
    // printed.
    const print::Report accruals = TQRHESEXT(extract.accruals(), panel, kFrame);
    EXPECT_EQ(accruals.title, "MÜKELLEF HESAP ÖZETİ LİSTESİ (TAHAKKUK)");
    EXPECT_EQ(accruals.totalCaption, "Toplam");
    ASSERT_EQ(accruals.rows.size(), 5U);
    EXPECT_EQ(shown(accruals.rows[0], accruals.columns.size()), "Genel Tahakkuk|2026|1|05.01.2026|10,00");
    // Only the amount column is summed, the fifth.
    EXPECT_EQ(shownSums(accruals), "||||650,00");
    const print::Report collections = TQRHESEXT1(extract.collections(), panel, kFrame);
    EXPECT_EQ(collections.title, "MÜKELLEF HESAP ÖZETİ LİSTESİ (TAHSİLAT)");
    EXPECT_EQ(shownRows(collections), (std::vector<std::string>{
                                          "Emlak Geliri|2025|1|5001|10.06.2025|240,50",
                                          "Emlak Geliri|2025|1|5002|01.07.2025|40,00",
                                          "Genel Tahakkuk|2025|1|5001|10.06.2025|119,20",
                                      }));
    // The collections report's sum is in its sixth column.
    EXPECT_EQ(shownSums(collections), "|||||399,70");
    EXPECT_EQ(collections.header[1].value, "Ayse Hesap");
}

// `years` years of general accruals from 2000 on, each with a paid line, a
// collection without accrual and an open line.
void insertYears(data::Database& db, int teksicno, int years) {
    // For year V: voucher 100+V of 30,00; a paid line of 10 with surcharge 1, a line of 5 without
    // accrual, and an open line of 20 in period 2.
    const std::string r = std::to_string(teksicno);
    desk::test::exec(db, "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (" + r + ",'G','Cok','Yil')");
    desk::test::exec(db, "EXECUTE BLOCK AS DECLARE V INTEGER = 0; BEGIN WHILE (V < " + std::to_string(years) +
                             ") DO BEGIN "
                             "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('6'," + r +
                             ",100+:V,'A',DATEADD(:V YEAR TO DATE '2000-01-01'),55,30); "
                             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,"
                             "THSFISNO,MAKNO) VALUES (" + r + ",3*:V,100+:V,'6',55,2000+:V,1,'12',10,0,1,700+:V,:V); "
                             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,"
                             "THSFISNO,MAKNO) VALUES (" + r + ",3*:V+1,0,'6',55,2000+:V,1,'12',5,0,0,700+:V,:V); "
                             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,"
                             "THSFISNO,MAKNO) VALUES (" + r + ",3*:V+2,100+:V,'6',55,2000+:V,2,'12',20,0,0,0,NULL); "
                             "V = V + 1; END END");
}

// Statements prepared and run by `work`, given a transaction of its own.
template <typename Work>
std::int64_t statementsSent(data::Database& db, Work work) {
    // The transaction is opened before the first count, so only what `work` sends is counted.
    data::Transaction tr(db);
    const data::StatementCount before = data::statementCount();
    work(tr);
    const data::StatementCount after = data::statementCount();
    // Prepared and executed statements are added, so a statement prepared once and run many times
    // still counts each run.
    return (after.prepared - before.prepared) + (after.executed - before.executed);
}

TEST_F(AccountFixture, StatementsSentDoNotGrowWithTheYears) {
    insertYears(db.db(), 8301, 2);
    insertYears(db.db(), 8302, 60);
    auto sent = [&](int teksicno, std::size_t years) {
        return statementsSent(db.db(), [&](data::Transaction& tr) {
            AccountSummary summary(tr, teksicno);
            summary.load();
            EXPECT_EQ(summary.rows().size(), years);
            for (const AccountRow& row : summary.rows()) {
                // Per year: 10 + 20 = 30,00 accrued, 10,00 collected, 5,00 without accrual and
                // 1,00 surcharge; the extract collects 10 + 1 + 5 = 16 a year.
                EXPECT_EQ(row.THKTUT, m("30,00"));
                EXPECT_EQ(row.THSTUT, m("10,00"));
                EXPECT_EQ(row.LTHS, m("5,00"));
                EXPECT_EQ(row.LGEC, m("1,00"));
            }
            AccountExtract extract(tr, teksicno);
            extract.load();
            EXPECT_EQ(extract.accruals().size(), 2 * years);
            EXPECT_EQ(extract.STTHS(), Money::fromLira(16 * static_cast<std::int64_t>(years)));
        });
    };
    // Equal counts for 2 and 60 years show that loading sends no statement per year.
    EXPECT_EQ(sent(8301, 2), sent(8302, 60));
}

// `lines` accrual lines of 10,00 over the years 2024 to 2026 (one voucher a
// year), every other line paid.
void insertLines(data::Database& db, int teksicno, int lines) {
    // The three vouchers carry 0, so accrued amounts come from the lines only.
    const std::string r = std::to_string(teksicno);
    desk::test::exec(db, "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (" + r + ",'G','Cok','Satir')");
    desk::test::exec(db, "EXECUTE BLOCK AS DECLARE V INTEGER = 0; BEGIN WHILE (V < 3) DO BEGIN "
                         "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('6'," + r +
                             ",100+:V,'A',DATEADD(:V YEAR TO DATE '2024-01-01'),55,0); V = V + 1; END END");
    // Line V goes to voucher 100 + V mod 3 and year 2024 + V mod 3; even V is paid. With 30 lines
    // each year has 10 lines (100,00), 5 of them paid (50,00).
    desk::test::exec(db, "EXECUTE BLOCK AS DECLARE V INTEGER = 0; BEGIN WHILE (V < " + std::to_string(lines) +
                             ") DO BEGIN "
                             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,"
                             "THSFISNO,MAKNO) VALUES (" + r + ",:V,100+MOD(:V,3),'6',55,2024+MOD(:V,3),1,'12',10,0,0,"
                             "IIF(MOD(:V,2)=0,700,0),IIF(MOD(:V,2)=0,:V,NULL)); V = V + 1; END END");
}

TEST_F(AccountFixture, StatementsSentDoNotGrowWithTheLines) {
    insertLines(db.db(), 8401, 30);
    insertLines(db.db(), 8402, 3000);
    auto sent = [&](int teksicno, int lines) {
        return statementsSent(db.db(), [&](data::Transaction& tr) {
            AccountSummary summary(tr, teksicno);
            summary.load();
            EXPECT_EQ(summary.rows().size(), 3U);
            const Money perYear = Money::fromLira(10 * lines / 3);
            for (const AccountRow& row : summary.rows()) {
                EXPECT_EQ(row.THKTUT, perYear);
                EXPECT_EQ(row.THSTUT, Money::fromLira(5 * lines / 3));
            }
            EXPECT_EQ(summary.totals().STTHK, Money::fromLira(10 * lines));
            // Each year has lines / 3 lines, so the first row has 10 details for 30 lines and 1000
            // for 3000.
            EXPECT_EQ(summary.details(summary.rows().front()).size(), static_cast<std::size_t>(lines / 3));
        });
    };
    // Equal counts for 30 and 3000 lines show that loading and details send no statement per line.
    EXPECT_EQ(sent(8401, 30), sent(8402, 3000));
}

TEST(AccountTypeNames, EveryRevenueType) {
    const QStringList names{"Su Geliri",   "Emlak Geliri",   "Kira Geliri", "İlan Reklam",
                            "Ç.T.Vergisi", "Genel Tahakkuk", "Sulama Suyu"};
    // Codes "1" to "7" map to the names in this order; "0", "8" and the empty code give "".
    for (int code = 1; code <= 7; ++code) EXPECT_EQ(accountTypeName(QString::number(code)), names.at(code - 1));
    EXPECT_EQ(accountTypeName("0"), "");
    EXPECT_EQ(accountTypeName("8"), "");
    EXPECT_EQ(accountTypeName(""), "");
}

}  // namespace
}  // namespace mrx::reports
