/*
 * Tests DebtStatement and the report helpers beside it against the records of StatementFixture.
 * Each test opens a transaction, reads the surcharge rules and builds a statement from a context.
 * It then calls load with a filter before reading rows, totals or detail lines. load returns an
 * empty string on success and an error message on failure. Loaded rows live as work rows under the
 * statement's GECNO until leave removes them, and the last two tests check how that work area is
 * cleaned up and how many statements a load sends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/statement.h"
#include "print/report_pages.h"
#include "reports/debt_statement.h"
#include "reports/debt_statement_report.h"
#include "reports/record_panel.h"
#include "reports/statement_fixture.h"

namespace mrx::reports {
namespace {

using test::kRecord;
using test::m;
using test::StatementFixture;

// A row as "kind voucher subscriber year/period amount VAT surcharge".
std::string shown(const StatementRow& r) {
    // Joins the fields with single spaces and formats the money columns, so a water row of voucher
    // 401, subscriber 71, period 2026/1 and amount 30 reads "T 401 71 2026/1 30,00 0,00 0,00".
    return (r.THSDUR + " " + QString::number(r.THKFISNO) + " " + QString::number(r.MUKNO) + " " + r.DONYIL() + " " +
            formatMoney(r.TUTAR) + " " + formatMoney(r.KDV) + " " + formatMoney(r.GEC))
        .toStdString();
}

// Rows in the order they were loaded.
std::vector<std::string> shownRows(const DebtStatement& statement) {
    // Every sort order returns the same set of rows, so the date order is only a source here.
    // Re-sorting on KAYNO makes the comparison independent of how any sort order breaks ties.
    std::vector<StatementRow> rows = statement.rows(SortOrder::Date);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.KAYNO < b.KAYNO; });
    std::vector<std::string> out;
    for (const StatementRow& r : rows) out.push_back(shown(r));
    return out;
}

// Expected texts for the fixture record's rows, listed in KAYNO order. The open-debt case shows
// them in this order.
const std::string kG3 = "T 100 55 2025/12 50,00 0,00 0,00";   // not yet due
const std::string kG1 = "T 100 55 2026/1 200,00 36,00 1,78";  // two lines: 0,89 each
const std::string kG2 = "T 100 55 2026/2 100,00 18,00 0,89";  // its own line only, once
const std::string kW71 = "T 401 71 2026/1 30,00 0,00 0,00";
const std::string kW70 = "T 400 70 2026/2 45,00 0,00 0,00";
// It shares voucher 400 with kW70, so matching or grouping on the number alone would mix the two
// rows.
const std::string kRent = "T 400 57 2026/4 10,00 0,00 0,00";  // the same number, another revenue type
const std::string kLine = "A 200 55 2025/2 100,00 18,00 0,89";
// The instalment's one line is 100,00 plus 18,00 of VAT, and it appears here as a single amount.
const std::string kInst1 = "T 300 55 0/0 118,00 0,00 0,89";  // TUT + KDV as the amount
const std::string kInst2 = "T 300 55 0/0 40,00 0,00 0,00";

// name labels the SCOPED_TRACE output, and rows holds the expected shown() texts in KAYNO order.
struct Case {
    const char* name;
    StatementFilter filter;
    std::vector<std::string> rows;
};

// Fills StatementFilter in its field order: type, state, subscriber, year, and whether to leave
// out restructurings and instalments. Type "0" with subscriber 0 and an empty year is the widest
// filter, the one that returns all nine open rows.
StatementFilter filter(ListState state, QString tur = "0", int mukno = 0, QString year = {}, bool withoutPlans = false) {
    return {std::move(tur), state, mukno, std::move(year), withoutPlans};
}

TEST_F(StatementFixture, RowsOfEveryFilter) {
    // Due debts drop kG3, kRent and kInst2, which are not yet due. The instalments show period 0/0
    // yet still fall under "2026", so the year is not matched on the shown year/period. Any year
    // that is not exactly four digits matches nothing.
    const std::vector<Case> cases = {
        {"open debts", filter(ListState::Open), {kG3, kG1, kG2, kW71, kW70, kRent, kLine, kInst1, kInst2}},
        {"due debts", filter(ListState::OpenDue), {kG1, kG2, kW71, kW70, kLine, kInst1}},
        // Paid lines with the surcharge they were paid with (1,50 and 2,10), none computed anew.
        {"accruals",
         filter(ListState::Accruals),
         {kG3, kG1, "T 100 55 2026/2 130,00 18,00 2,39", kW71, kW70, kRent, kLine, "A 200 55 2025/1 100,00 18,00 2,10",
          kInst1, kInst2}},
        {"property tax", filter(ListState::Open, "2"), {kLine}},
        {"water, every subscriber", filter(ListState::Open, "1"), {kW71, kW70}},
        {"one subscriber", filter(ListState::Open, "0", test::kWater), {kW70}},
        {"year 2025", filter(ListState::Open, "0", 0, "2025"), {kG3, kLine}},
        {"year 2026", filter(ListState::Open, "0", 0, "2026"), {kG1, kG2, kW71, kW70, kRent, kInst1, kInst2}},
        {"two digits find nothing", filter(ListState::Open, "0", 0, "20"), {}},
        {"five digits find nothing", filter(ListState::Open, "0", 0, "20261"), {}},
        {"letters find nothing", filter(ListState::Open, "0", 0, "2O26"), {}},
        {"without restructuring and instalments",
         filter(ListState::Open, "0", 0, {}, true),
         {kG3, kG1, kG2, kW71, kW70, kRent, kLine}},
    };
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    // One statement serves every case. Each load has to replace the previous rows, or later cases
    // would see leftovers.
    DebtStatement statement(tr, context(), r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(statement.load(c.filter), "");
        EXPECT_EQ(shownRows(statement), c.rows);
        // The totals are the sums of the rows.
        Money t, k, g, gentop;
        for (const StatementRow& row : statement.rows(SortOrder::Date)) {
            t += row.TUTAR;
            k += row.KDV;
            g += row.GEC;
            gentop += row.GENTOP();
        }
        const StatementTotals totals = statement.totals();
        EXPECT_EQ(totals.T, t);
        EXPECT_EQ(totals.K, k);
        EXPECT_EQ(totals.STGECTOP(), g);
        EXPECT_EQ(totals.STTHK(), t + k);
        EXPECT_EQ(totals.STGTOP(), gentop);
    }
}

// Row #7, the property-tax line, falls due on 14.01.2026. DUR marks it "V.G." on 15.03.2026 and
// leaves it blank on 13.01.2026, so the mark depends on the date passed in.
TEST_F(StatementFixture, LineRowsCarryTheirAccountAndDueMark) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    DebtStatement statement(tr, context(), r);
    ASSERT_EQ(statement.load(filter(ListState::Open, "2")), "");
    const std::vector<StatementRow> rows = statement.rows(SortOrder::Date);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].ACIK, "Emlak Vergisi");
    EXPECT_EQ(rows[0].HARNO, 2001);
    EXPECT_EQ(rows[0].YHKOD, "22");
    EXPECT_EQ(rows[0].DUR(DateTime::of(QDate(2026, 3, 15))), "V.G.");
    EXPECT_EQ(rows[0].DUR(DateTime::of(QDate(2026, 1, 13))), "");
    EXPECT_EQ(statementTypeName(rows[0].TUR), "Emlak");
}

TEST_F(StatementFixture, SortsByDateDueDateAndYearPeriod) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    DebtStatement statement(tr, context(), r);
    ASSERT_EQ(statement.load(filter(ListState::Open)), "");
    // Appends "#KAYNO" to each key, so the expected lists also pin the order of rows that share a
    // key.
    auto keys = [&](SortOrder order, auto key) {
        std::vector<std::string> out;
        for (const StatementRow& row : statement.rows(order)) out.push_back(key(row) + "#" + std::to_string(row.KAYNO));
        return out;
    };
    const auto date = [](const StatementRow& row) { return row.TARIH.toString("yyyyMMdd").toStdString(); };
    const auto due = [](const StatementRow& row) { return row.VTAR.toString("yyyyMMdd").toStdString(); };
    const auto period = [](const StatementRow& row) { return row.DONYIL().toStdString(); };
    // The rent voucher (#6) beside the water voucher of its number (#5).
    EXPECT_EQ(keys(SortOrder::Date, date),
              (std::vector<std::string>{"20251101#8", "20251101#9", "20251201#7", "20260101#1", "20260101#2",
                                        "20260101#3", "20260110#4", "20260201#5", "20260201#6"}));
    // When the due date is the sort key, the order no longer follows entry date or KAYNO. For
    // example, #1 comes after #6 because it is due 11.05.2026.
    EXPECT_EQ(keys(SortOrder::DueDate, due),
              (std::vector<std::string>{"20260114#2", "20260114#3", "20260114#7", "20260114#8", "20260120#4",
                                        "20260220#5", "20260420#6", "20260511#1", "20260615#9"}));
    // "2025/2" sorts before "2025/12", so periods compare as numbers rather than as text. The
    // instalments' 0/0 comes first.
    EXPECT_EQ(keys(SortOrder::YearPeriod, period),
              (std::vector<std::string>{"0/0#8", "0/0#9", "2025/2#7", "2025/12#1", "2026/1#2", "2026/1#4",
                                        "2026/2#3", "2026/2#5", "2026/4#6"}));
}

// voucherLines gives all lines of a whole voucher's row. It tells vouchers apart by type as well
// as by number, returns the lines of an instalment, and returns nothing for a row that is already
// a single line.
TEST_F(StatementFixture, DetailBoxes) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    DebtStatement statement(tr, context(), r);
    ASSERT_EQ(statement.load(filter(ListState::Open)), "");
    const std::vector<StatementRow> rows = statement.rows(SortOrder::Date);
    // Collects the HARNO values of the lines under the row with the given KAYNO. An unknown KAYNO
    // gives an empty list.
    auto harnos = [&](int kayno) {
        std::vector<int> out;
        for (const StatementRow& row : rows) {
            if (row.KAYNO != kayno) continue;
            for (const VoucherLine& line : statement.voucherLines(row)) out.push_back(line.HARNO);
        }
        return out;
    };
    EXPECT_EQ(harnos(2), (std::vector<int>{1001, 1002, 1003, 1004, 1005}));  // the whole voucher
    EXPECT_EQ(harnos(5), (std::vector<int>{4001}));  // water voucher 400, not rent voucher 400
    EXPECT_EQ(harnos(6), (std::vector<int>{4101}));  // and the other way round
    EXPECT_EQ(harnos(8), (std::vector<int>{3001}));  // the instalment's lines
    EXPECT_EQ(harnos(7), (std::vector<int>{}));      // a line row shows itself
    // rows[0] in date order is instalment #8 of 01.11.2025. Its one line, 100,00 plus 18,00, adds
    // up to the 118,00 in kInst1.
    const auto first = statement.voucherLines(rows[0]);
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].YDON, "2026/1");
    EXPECT_EQ(first[0].YHADI, "Cevre Temizlik");
    EXPECT_EQ(first[0].TUTAR, m("100,00"));
    EXPECT_EQ(first[0].KDV, m("18,00"));
}

TEST_F(StatementFixture, RecordPanel) {
    data::Transaction tr(db.db());
    // The panel's STADR spells the full door label. subscriberAddress abbreviates the same water
    // subscriber's address with "K.No:" and "Daire:" and drops the flat number.
    const RecordPanel person = SICOKUYAZ(tr, kRecord, test::kWater);
    EXPECT_EQ(person.STSIC, "8101");
    EXPECT_EQ(person.STABN, "70");
    EXPECT_EQ(person.STBILGI, "Ali Borclu");
    EXPECT_EQ(person.STBABA, "Hasan");
    EXPECT_EQ(person.STCINS, "Erkek");
    EXPECT_EQ(person.STADR, "Yeni Mah. Gul Sok. Apt:Lale Apt. Kat:2 Kapı:14 D:1 5");
    EXPECT_EQ(person.STADR1, "Merkez Ata Cad. Kapı:12 Daire No:3");
    EXPECT_EQ(subscriberAddress(tr, test::kWater), "Yeni Mah. Gul Sok. Apt:Lale Apt. Kat:2 K.No:14 Daire:5");
    // A body shows its institution name.
    const RecordPanel body = SICOKUYAZ(tr, test::kBody, 0);
    EXPECT_EQ(body.STBILGI, "Belediye Spor Kulubu");
    EXPECT_EQ(body.STADR, "");
    // The opener's subscriber first, then the other water subscribers; a
    // record without water still offers the opener's number.
    EXPECT_EQ(COMBODOLDUR(tr, kRecord, test::kWater), (std::vector<int>{70, 71}));
    EXPECT_EQ(COMBODOLDUR(tr, kRecord, test::kOtherWater), (std::vector<int>{71, 70}));
    EXPECT_EQ(COMBODOLDUR(tr, test::kBody, 55), (std::vector<int>{55}));
}

// The note appears only for a water ("1") filter on a subscriber with no rows. It carries the
// given day in dd.MM.yyyy form and the subscriber's meter index.
TEST_F(StatementFixture, ZeroDebtNoteForWater) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    DebtStatement quiet(tr, context(kRecord, test::kNoDebtWater), r);
    const QDate today(2026, 3, 15);
    ASSERT_EQ(quiet.load(filter(ListState::Open, "1", test::kNoDebtWater)), "");
    EXPECT_EQ(quiet.zeroDebtNote(today), "15.03.2026 TARİHİ ve 345 (m3) SAYAÇ ENDEKSİ İTİBARİYLE BORCU BULUNMAMAKTADIR.");
    // Another type, or water with debts: no note.
    ASSERT_EQ(quiet.load(filter(ListState::Open, "3", test::kNoDebtWater)), "");
    EXPECT_EQ(quiet.zeroDebtNote(today), "");
    DebtStatement owing(tr, context(), r);
    ASSERT_EQ(owing.load(filter(ListState::Open, "1", test::kWater)), "");
    EXPECT_EQ(owing.zeroDebtNote(today), "");
}

TEST_F(StatementFixture, Printout) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    DebtStatement statement(tr, context(), r);
    ASSERT_EQ(statement.load(filter(ListState::Open)), "");
    const std::vector<StatementRow> rows = statement.rows(SortOrder::Date);
    const ReportFrame frame{"Ornek Belediyesi", {}, "veznedar", QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    // Builds the printable report from the loaded rows, the water subscriber's record panel and
    // the frame. The frame supplies the institution, user and print time.
    const print::Report report = TQRBORCDOK(rows, SICOKUYAZ(tr, kRecord, test::kWater), "", frame);
    EXPECT_EQ(report.title, "GENEL BORÇ LİSTESİ");
    EXPECT_EQ(report.institution, "Ornek Belediyesi");
    EXPECT_EQ(report.user, "veznedar");
    ASSERT_EQ(report.header.size(), 3U);
    EXPECT_EQ(report.header[0].value, "8101 / 70");
    EXPECT_EQ(report.header[1].value, "Ali Borclu");
    ASSERT_EQ(report.rows.size(), rows.size());
    QStringList instalment;
    // Reads every column of the first printed row, which is instalment #8. Its last column is
    // 118,00 + 0,00 + 0,89 = 118,89.
    for (std::size_t c = 0; c < report.columns.size(); ++c) instalment << print::formatValue(print::valueAt(report.rows[0], c));
    EXPECT_EQ(instalment.join('|'), "01.11.2025|Gtt|Yapilandirma|0/0|55|14.01.2026|118,00|0,00|0,89|118,89");
    // "Genel Toplam" under the money columns: the statement's totals.
    const auto sums = print::columnSums(report.columns, report.rows, 0, report.rows.size());
    const StatementTotals totals = statement.totals();
    EXPECT_EQ(std::get<Money>(sums[6]), totals.T);
    EXPECT_EQ(std::get<Money>(sums[7]), totals.K);
    EXPECT_EQ(std::get<Money>(sums[8]), totals.G);
    EXPECT_EQ(std::get<Money>(sums[9]), totals.STGTOP());
    const print::ReportPages pages(report);
    // Nine rows fit on one page.
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.rowsOn(0).size(), rows.size());
}

// The trigger fails any GECTHK insert of a line row (THSDUR 'A'). Type "6" has no such rows, so
// its load succeeds and leaves rows behind. The full load then hits kLine and must return the
// error text, drop the earlier rows, zero the totals and leave no work rows.
TEST_F(StatementFixture, FailedLoadShowsNothing) {
    desk::test::exec(db.db(), "CREATE EXCEPTION E_DENEME 'deneme hatasi'");
    desk::test::exec(db.db(), "CREATE TRIGGER T_DENEME FOR GECTHK BEFORE INSERT AS BEGIN "
                              "IF (NEW.THSDUR='A') THEN EXCEPTION E_DENEME; END");
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    DebtStatement statement(tr, context(), r);
    ASSERT_EQ(statement.load(filter(ListState::Open, "6")), "");  // no line rows: loads
    ASSERT_FALSE(statement.rows(SortOrder::Date).empty());
    const QString message = statement.load(filter(ListState::Open));
    EXPECT_TRUE(message.startsWith("DİKKAT! Bilinmeyen Hata Oluştu\n")) << message.toStdString();
    EXPECT_TRUE(message.contains("deneme hatasi")) << message.toStdString();
    EXPECT_TRUE(statement.rows(SortOrder::Date).empty());
    EXPECT_EQ(statement.totals().STGTOP(), Money());
    EXPECT_EQ(workRows(tr, statement.GECNO()), 0);
}

// Work rows exist only inside this transaction, so a second attachment sees none of them. leave
// deletes them and the GECSAHIP owner row without committing anything.
TEST_F(StatementFixture, LeavingRemovesTheRowsAndCommitsNothing) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    DebtStatement statement(tr, context(), r);
    ASSERT_EQ(statement.load(filter(ListState::Open)), "");
    EXPECT_EQ(workRows(tr, statement.GECNO()), 9);
    data::Database other = db.attachAgain();
    {
        data::Transaction look(other);
        EXPECT_EQ(workRows(look, statement.GECNO()), 0);
    }
    statement.leave();
    EXPECT_EQ(workRows(tr, statement.GECNO()), 0);
    data::Transaction look(other);
    EXPECT_EQ(workRows(look, statement.GECNO()), 0);
    data::Statement owners(look, "SELECT COUNT(*) FROM GECSAHIP WHERE GECNO=:G");
    owners.bind("G", statement.GECNO()).one();
    EXPECT_EQ(owners.integer(0), 0);
}

// `groups` whole-voucher groups and as many line-voucher lines, all overdue.
void insertMany(data::Database& db, int teksicno, int groups) {
    const std::string r = std::to_string(teksicno);
    desk::test::exec(db, "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
                         "VALUES ('6'," + r + ",900,'T','2025-01-01',55,'Toplu',1)");
    desk::test::exec(db, "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
                         "VALUES ('6'," + r + ",901,'A','2025-01-01',55,'Toplu',1)");
    desk::test::exec(db, "EXECUTE BLOCK AS DECLARE V INTEGER = 0; BEGIN WHILE (V < " + std::to_string(groups) +
                             ") DO BEGIN INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,"
                             "TUTAR,KDV,GEC,THSFISNO) VALUES (" + r + ",2000000+:V*2,900,'6',55,"
                             "DATEADD(:V DAY TO DATE '2025-01-15'),'2025',1,'12',25,0,0,0); "
                             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,"
                             "TUTAR,KDV,GEC,THSFISNO) VALUES (" + r + ",2000001+:V*2,901,'6',55,"
                             "DATEADD(:V DAY TO DATE '2025-01-15'),'2025',1,'12',25,0,0,0); V = V + 1; END END");
}

// 15 and 1500 groups load 30 and 3000 rows. Counting prepared plus executed statements around
// load, totals and leave must give the same number for both, so none of these calls sends one
// statement per row.
TEST_F(StatementFixture, StatementsSentDoNotGrowWithTheLines) {
    desk::test::exec(db.db(), "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9201,'G','Az','Borclu')");
    desk::test::exec(db.db(), "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9202,'G','Cok','Borclu')");
    insertMany(db.db(), 9201, 15);
    insertMany(db.db(), 9202, 1500);
    auto sent = [&](int teksicno, std::size_t expectedRows) {
        data::Transaction tr(db.db());
        const data::StatementCount before = data::statementCount();
        const SurchargeRules r = rules(tr);
        DebtStatement statement(tr, context(teksicno, 55), r);
        EXPECT_EQ(statement.load(filter(ListState::Open)), "");
        EXPECT_EQ(statement.rows(SortOrder::Date).size(), expectedRows);
        (void)statement.totals();
        statement.leave();
        const data::StatementCount after = data::statementCount();
        return (after.prepared - before.prepared) + (after.executed - before.executed);
    };
    EXPECT_EQ(sent(9201, 30), sent(9202, 3000));
}

}  // namespace
}  // namespace mrx::reports
