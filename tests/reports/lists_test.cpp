// The desk's smaller lists on a real database: the receipts of a number
// range, a record's enforcement files with their surcharges, and a
// taxpayer's property declarations.

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <utility>
#include <vector>

#include "desk/desk_test_support.h"
#include "reports/lists/enforcement.h"
#include "reports/lists/property_list.h"
#include "reports/lists/receipt_list.h"
#include "reports/lists_fixture.h"
#include "session/accounts.h"
#include "support/surcharge_oracle.h"
#include "support/test_db.h"

namespace mrx::reports::lists {
namespace {

using desk::test::m;

// Fixture for the receipt tests: each test gets its own temporary database, filled by
// insertReceiptBooks before the test runs.
class ReceiptListTest : public testing::Test {
protected:
    void SetUp() override { test::insertReceiptBooks(db.db()); }
    mrx::test::TempDatabase db;
};

// One row of the table-driven receipt test: a reason shown on failure through SCOPED_TRACE, the
// request handed to readReceiptList, and the expected rows in the form that shown() builds.
struct ReceiptCase {
    const char* why;
    ReceiptListRequest request;
    QStringList rows;  // THSFISNO:TOPTHS:BILGI
};

// Flattens a list to "number:amount:name" strings, so a whole list compares with one EXPECT_EQ and
// a failure prints every row. For example, voucher 200 with 80 becomes "200:80,00:Ali Veli", with
// formatMoney's comma decimals.
QStringList shown(const ReceiptList& list) {
    QStringList out;
    for (const dispatch::DispatchRow& r : list.rows) {
        out << QString::number(r.THSFISNO) + ':' + formatMoney(r.TOPTHS) + ':' + r.BILGI();
    }
    return out;
}

TEST_F(ReceiptListTest, NumberRangeRevenueTypeAndDeskWithTheirTotal) {
    // All cases read the same books. For example, revenue type "1" cuts voucher 200 from 80,00 to
    // its water part of 50,00, while voucher 205 keeps its 40,00 and still shows.
    const ReceiptCase cases[] = {
        {"a closed range of the working year: the desk's vouchers of every kind, types summed per voucher",
         {600, 605, 2026, "0", false, 1},
         {"200:80,00:Ali Veli", "201:200,00:Deniz Ltd", "202:15,00:GENEL-Harç", "205:40,00:Ali Veli"}},
        {"an empty last number leaves the range open", {601, 0, 2026, "0", false, 1},
         {"201:200,00:Deniz Ltd", "202:15,00:GENEL-Harç", "205:40,00:Ali Veli"}},
        {"APTUR water: only the water part of voucher 200", {600, 605, 2026, "1", false, 1},
         {"200:50,00:Ali Veli", "205:40,00:Ali Veli"}},
        {"VEZNEMOD E narrows to the desk", {600, 605, 2026, "0", true, 2}, {"201:200,00:Deniz Ltd"}},
        {"a desk without VEZNEMOD narrows nothing", {601, 601, 2026, "0", false, 1}, {"201:200,00:Deniz Ltd"}},
        {"a year earlier starts on 1 January 2025", {603, 603, 2025, "0", false, 1}, {"203:70,00:Ali Veli"}},
        {"the documents of receipt 0 come in from 0 on", {0, 599, 2026, "0", false, 1}, {"206:10,00:Ali Veli"}},
        {"a range without collections", {700, 800, 2026, "0", false, 1}, {}},
    };
    // One transaction serves every case and is never committed; the cases only read through it.
    data::Transaction tr(db.db());
    for (const ReceiptCase& c : cases) {
        SCOPED_TRACE(c.why);
        const ReceiptList list = readReceiptList(tr, c.request);
        EXPECT_EQ(shown(list), c.rows);
        // The grand total must equal the sum of the shown rows. For the range without collections,
        // that sum is a default Money, so STTOPTHS must be zero there.
        Money sum;
        for (const dispatch::DispatchRow& r : list.rows) sum += r.TOPTHS;
        EXPECT_EQ(list.STTOPTHS, sum);
    }
}

// receiptsOf gives the first and last receipt number of a day; a day without collections gives 0
// for both.
TEST_F(ReceiptListTest, TodaysFirstAndLastReceipt) {
    data::Transaction tr(db.db());
    const struct {
        QDate day;
        int first, last;
    } cases[] = {
        {QDate(2026, 12, 13), 600, 604},  // every collection of the day, desk or not
        {QDate(2026, 12, 14), 605, 605},  // the document without a receipt does not count
        {QDate(2026, 12, 15), 0, 0},
    };
    for (const auto& c : cases) {
        // The day goes into the trace as an ISO date, so a failure names the case.
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        const DayReceipts d = receiptsOf(tr, c.day);
        EXPECT_EQ(d.first, c.first);
        EXPECT_EQ(d.last, c.last);
    }
}

// Fixture for the enforcement files: insertEnforcementBooks fills a fresh database, and the tests
// share one fixed clock.
class EnforcementListTest : public testing::Test {
protected:
    void SetUp() override { test::insertEnforcementBooks(db.db()); }

    // The surcharge of one line read on its own, as the oracle of the set read.
    Money alone(data::Transaction& tr, const char* tur, const char* yhkod, const char* amount, const QDate& due) {
        // The oracle is called with default settings ({}), like the loadSurchargeRules calls in
        // the tests, so the list and the oracle are given the same settings.
        const Money fee = mrx::test::gecikmeBedeliPerCall(tr, {}, tur, yhkod, m(amount), DateTime::of(due), now, now).fee;
        // A zero fee from the oracle would let the sums in the tests pass even if the list left a
        // surcharge out, so each line used as an oracle must be overdue.
        EXPECT_GT(fee, Money()) << "the line is overdue";
        return fee;
    }

    mrx::test::TempDatabase db;
    // 15.06.2026 10:00 lies after every due date the tests name (15.01, 10.02 and 01.04.2026), so
    // all those lines are overdue at this clock.
    DateTime now = DateTime::of(QDate(2026, 6, 15), QTime(10, 0));
};

TEST_F(EnforcementListTest, FilesWithTheSurchargeOfTheirOpenLinesOnPrincipalAlone) {
    data::Transaction tr(db.db());
    const SurchargeRules rules = session::loadSurchargeRules(tr, {});
    const EnforcementList list = readEnforcementList(tr, rules, test::kEnforcedRecord, now);
    // ASSERT stops the test before rows[0] and rows[1] are indexed if the count is wrong. The
    // files are expected in file-number order, 17 then 18.
    ASSERT_EQ(list.rows.size(), 2U);
    const EnforcementRow& f17 = list.rows[0];
    const EnforcementRow& f18 = list.rows[1];
    EXPECT_EQ(f17.ICRANO, 17);
    EXPECT_EQ(f17.TUR, "6");
    EXPECT_EQ(f17.MUKNO, 31);
    EXPECT_EQ(f17.TARIH, QDate(2026, 1, 15));
    // Every line of the file: principal, VAT and surcharge, paid ones too.
    EXPECT_EQ(f17.TUTAR, m("2629,50"));
    // The overdue open lines only, principal without VAT; the line without
    // a due date runs from the file's date; the paid line, the line not yet
    // due and the line of an instalment plan bear none.
    EXPECT_EQ(f17.GEC, alone(tr, "6", "51", "1000", QDate(2026, 2, 10)) + alone(tr, "6", "51", "500", QDate(2026, 1, 15)));
    EXPECT_EQ(f18.ICRANO, 18);
    EXPECT_EQ(f18.TUTAR, m("270"));
    EXPECT_EQ(f18.GEC, alone(tr, "1", "01", "250", QDate(2026, 4, 1)));
    // TOPLAM is a file's amount plus its surcharge. The list totals STTUT, STGEC and STTOP are the
    // sums of the same fields over both files.
    EXPECT_EQ(f17.TOPLAM(), f17.TUTAR + f17.GEC);
    EXPECT_EQ(list.STTUT, f17.TUTAR + f18.TUTAR);
    EXPECT_EQ(list.STGEC, f17.GEC + f18.GEC);
    EXPECT_EQ(list.STTOP, f17.TOPLAM() + f18.TOPLAM());
}

TEST_F(EnforcementListTest, NothingIsDueBeforeTheDueDates) {
    data::Transaction tr(db.db());
    const SurchargeRules rules = session::loadSurchargeRules(tr, {});
    // At 10.01.2026 09:00 the clock lies before 15.01.2026, the earliest date in this data, so no
    // line is overdue yet. STGEC is zero, and the grand total equals the amount total.
    const EnforcementList list =
        readEnforcementList(tr, rules, test::kEnforcedRecord, DateTime::of(QDate(2026, 1, 10), QTime(9, 0)));
    ASSERT_EQ(list.rows.size(), 2U);
    EXPECT_EQ(list.STGEC, Money());
    EXPECT_EQ(list.STTOP, list.STTUT);
    // A record with no files (9999) yields an empty list, not an error.
    EXPECT_TRUE(readEnforcementList(tr, rules, 9999, now).rows.empty());
}

// The surcharges come from one read of the open lines, whatever the files:
// more files send no more statements.
TEST_F(EnforcementListTest, MoreFilesSendNoMoreStatements) {
    // Each call opens its own transaction and counts only the statements that readEnforcementList
    // executes; loading the rules falls outside the counted span.
    const auto statementsFor = [&] {
        data::Transaction tr(db.db());
        const SurchargeRules rules = session::loadSurchargeRules(tr, {});
        const data::StatementCount before = data::statementCount();
        const EnforcementList list = readEnforcementList(tr, rules, test::kEnforcedRecord, now);
        const data::StatementCount after = data::statementCount();
        return std::make_pair(list.rows.size(), after.executed - before.executed);
    };
    const auto [twoFiles, statements] = statementsFor();
    EXPECT_EQ(twoFiles, 2U);
    // Five more files, 19 to 23, each with one line of 100 due 01.02.2026. HARNO file*10 keeps the
    // keys apart (file 19 gets HARNO 190), and ICRANO is the file number.
    for (int file = 19; file <= 23; ++file) {
        const std::string n = std::to_string(file);
        desk::test::exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,"
                                  "THSFISNO,TAKFISNO,ICRANO) VALUES (9201," + std::to_string(file * 10) +
                                      ",310,'6',31,'2026-02-01','51',100,0,0,0,0," + n + ")");
    }
    const auto [sevenFiles, statementsNow] = statementsFor();
    EXPECT_EQ(sevenFiles, 7U);
    // The same count for 2 files and for 7 shows that the number of statements does not grow with
    // the files.
    EXPECT_EQ(statementsNow, statements);
    EXPECT_EQ(statements, 2);  // the files, then their open lines
}

// enforcementFileOf gives the file number of a voucher for a revenue type and record; any mismatch
// of voucher, type or record gives 0.
TEST_F(EnforcementListTest, TheFileOfAVoucher) {
    data::Transaction tr(db.db());
    const struct {
        int thkfisno;
        const char* tur;
        int teksicno, icrano;
    } cases[] = {{300, "6", 9201, 17}, {301, "1", 9201, 18}, {302, "6", 9201, 0}, {300, "6", 9101, 0},
                 {999, "6", 9201, 0},
                 // Voucher 300 of another revenue type is under no file.
                 {300, "3", 9201, 0}};
    for (const auto& c : cases) {
        // The streamed voucher and type name the failing case.
        EXPECT_EQ(enforcementFileOf(tr, c.thkfisno, c.tur, c.teksicno), c.icrano) << c.thkfisno << c.tur;
    }
}

TEST(EnforcementTexts, IncomeTypes) {
    const QStringList expected = {"", "Su Geliri", "Emlak Vergisi", "Kira Gelirleri", "İlan Reklam",
                                  "ÇT Vergisi", "Genel", "Sulama Suyu", ""};
    // incomeText names types "1" to "7"; "0", "8" and a non-number all give an empty text.
    for (int tur = 0; tur <= 8; ++tur) EXPECT_EQ(incomeText(QString::number(tur)), expected[tur]) << tur;
    EXPECT_EQ(incomeText("x"), "");
}

// Record 1's taxpayer 20001 declares, for 2026, a flat on street 1 of
// quarter 1 and a field on street 1 of quarter 2: both quarters have a
// street 1, each with its own name. A 2025 declaration stays out.
class PropertyListTest : public testing::Test {
protected:
    // The type '1' quarter and street rows reuse the codes of the type '2' rows under other names.
    // The expected names therefore show that the list joins only the type '2' rows. Taxpayer
    // 20002's declaration checks the taxpayer filter.
    void SetUp() override {
        static constexpr const char* kRows[] = {
            "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('2',1,'Cumhuriyet Mahallesi')",
            "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('2',2,'Yenice Mahallesi')",
            "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',2,'Su: Yenice')",
            "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('2',1,1,'Lale Sokak')",
            "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('2',2,1,'Çınar Caddesi')",
            "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',1,1,'Su: Lale')",
            "INSERT INTO KULSEK (KSKOD,ACIK) VALUES ('M1','Mesken')",
            "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,EMHARNO,YIL,MKOD,CKOD,PAFTA,ADA,PARSEL,CILT,SAYFA,APT,KAPI,DAIRE,"
            "KULSEK,ACKOD,ACIK,VERMAT,THKTUT) VALUES (20001,1,'1',10,'2026',1,1,'12','104','7','3','45','Gül Apt.',"
            "'5','3','M1',0,'Kat irtifakı',800000,800)",
            "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,EMHARNO,YIL,MKOD,CKOD,PAFTA,ADA,PARSEL,ACKOD,ACIK,VERMAT,THKTUT)"
            " VALUES (20001,2,'3',11,'2026',2,1,'8','210','15',2,'Tarla',120000,120)",
            "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,EMHARNO,YIL,MKOD,CKOD) VALUES (20001,3,'1',10,'2025',1,1)",
            "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,EMHARNO,YIL,MKOD,CKOD) VALUES (20002,4,'1',12,'2026',1,1)",
        };
        for (const char* sql : kRows) desk::test::exec(db.db(), sql);
    }
    mrx::test::TempDatabase db;
};

TEST_F(PropertyListTest, OneRowPerDeclarationWithItsOwnQuarterAndStreet) {
    data::Transaction tr(db.db());
    const std::vector<PropertyRow> rows = readPropertyList(tr, 20001, "2026");
    QStringList shown;
    for (const PropertyRow& r : rows) {
        // Fields are joined by "|". PAFADA joins PAFTA and ADA ("12/104"), and CILTSAY joins CILT
        // and SAYFA ("3/45"). The field declaration has no CILT, SAYFA or building, so those show
        // empty, and its usage TABAN comes from ACKOD 2.
        shown << QString::number(r.BHARNO) + '|' + r.MAHALLE + '|' + r.CADDE + '|' + r.PAFADA + '|' + r.PARSEL +
                     '|' + r.CILTSAY + '|' + r.APTKDNO() + '|' + r.ACK() + '|' + r.ACIK + '|' + formatMoney(r.VERMAT);
    }
    EXPECT_EQ(shown, QStringList({"1|Cumhuriyet Mahallesi|Lale Sokak|12/104|7|3/45|Gül Apt. No:5/3|Mesken|Kat irtifakı|"
                                  "800.000,00",
                                  "2|Yenice Mahallesi|Çınar Caddesi|8/210|15|||TABAN|Tarla|120.000,00"}));
    // Only the 2025 declaration, BHARNO 3, falls in 2025; no declaration is for 2024.
    EXPECT_EQ(readPropertyList(tr, 20001, "2025").size(), 1U);
    EXPECT_TRUE(readPropertyList(tr, 20001, "2024").empty());
}

TEST(PropertyTexts, BuildingDoorFlat) {
    const struct {
        const char *apt, *kapi, *daire, *shown;
    } cases[] = {
        {"Gül Apt.", "5", "3", "Gül Apt. No:5/3"}, {"Gül Apt.", "5", "", "Gül Apt. No:5"},
        {"Gül Apt.", "", "3", "Gül Apt./3"},        {"", "12", "", " No:12"},
        {"", "", "", ""},                           {"Gül Apt. ", " 5 ", "  ", "Gül Apt. No:5"},
    };
    // The last case shows that the three parts are trimmed before joining. An empty building name
    // still leaves the space before "No:", as in " No:12".
    for (const auto& c : cases) EXPECT_EQ(buildingDoorFlat(c.apt, c.kapi, c.daire), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(PropertyTexts, UsageByKind) {
    const struct {
        const char* emtur;
        const char* usageClass;
        int ackod;
        const char* shown;
    } cases[] = {
        {"1", "Mesken", 2, "Mesken"},  // a building: the usage class, whatever ACKOD says
        {"1", "", 0, ""},
        {"3", "Mesken", 1, "KIRAÇ"},   // a field: by ACKOD
        {"3", "", 2, "TABAN"},
        {"3", "", 3, "SULAK"},
        {"3", "", 4, ""},
        {"2", "Mesken", 1, ""},        // a plot: neither
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usageText(c.emtur, QString::fromUtf8(c.usageClass), c.ackod), QString::fromUtf8(c.shown))
            << c.emtur << '/' << c.ackod;
    }
    // The kind texts for buildings, plots and fields, which usageText chooses between.
    EXPECT_EQ(propertyKindText("1"), "Bina");
    EXPECT_EQ(propertyKindText("2"), "Arsa");
    EXPECT_EQ(propertyKindText("3"), "Arazi");
}

}  // namespace
}  // namespace mrx::reports::lists
