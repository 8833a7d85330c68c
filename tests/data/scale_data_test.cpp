// A work year generated at a small scale: the counts asked for, the heavy
// record, the rules the desks' data keeps (the storm's checker among them),
// the same data for the same seed, and the operator's command through a
// server.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>

#include "data/database.h"
#include "data/generators.h"
#include "sample/scale_cards.h"
#include "sample/scale_data.h"
#include "sample/scale_tickets.h"
#include "support/fb_server.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/test_db.h"
#include "tools/storm_check.h"

using namespace mrx::data;
using namespace mrx::sample;
using mrx::test::FirebirdServer;
using mrx::test::scalar;
using mrx::test::TempDatabase;

namespace {

const QDate kToday(2026, 12, 13);

ScaleOptions small(std::uint32_t seed = 7) {
    ScaleOptions o;
    o.records = 2000;
    o.lines = 20000;
    o.collections = 5000;
    o.seed = seed;
    o.today = kToday;
    return o;
}

// Every row of the tables the generator fills, folded into one text.
QString fingerprint(Database& db) {
    Transaction tr(db, {.readOnly = true});
    Statement st(tr,
                 "SELECT (SELECT COUNT(*)||'/'||SUM(TUTAR+KDV+GEC)||'/'||SUM(HARNO*MOD(MUKNO,97)+TEKSICNO)"
                 "||'/'||SUM(THSFISNO*MOD(HARNO,89))||'/'||SUM(EXTRACT(YEARDAY FROM VTAR)*HARNO) FROM THKTHS) L,"
                 "(SELECT COUNT(*)||'/'||SUM(MAKNO*VEZNO*MOD(TEKSICNO,83))||'/'||SUM(TUTAR*USRNO) FROM TAHSIL) C,"
                 "(SELECT COUNT(*)||'/'||SUM(TUTAR*MOD(THKFISNO,79)) FROM TAHAK) V,"
                 "(SELECT SUM(ABONENO*TKOD*SDKOD) FROM ABONE) A,"
                 "(SELECT SUM(SONEND*EKAYNO) FROM ENDEKS) E,"
                 "(SELECT LIST(ADI||SOYADI||COALESCE(KURUM,'')||TCKNO,'') FROM SICIL) R,"
                 "(SELECT COUNT(*)||'/'||SUM(HARNO*MOD(BASNO,71)+MUKNO)||'/'||SUM(THSNO)||'/'||SUM(TUTAR) FROM BLTTHK) B "
                 "FROM RDB$DATABASE");
    st.one();
    QString all;
    for (const char* column : {"L", "C", "V", "A", "E", "R", "B"}) all += st.text(column) + '|';
    return all;
}

// The small year is generated once per test run; each test program gets a
// copy of the file and the generator's report kept beside it.
QString reportText(const ScaleReport& r) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
        .arg(r.heavyRecord)
        .arg(r.heavyOpenLines)
        .arg(r.subscriptions)
        .arg(r.vouchers)
        .arg(r.readings)
        .arg(r.desks)
        .arg(r.cardMeters)
        .arg(r.credits)
        .arg(r.ticketBooks)
        .arg(r.ticketLines);
}

ScaleReport reportFrom(const QString& text) {
    const QStringList f = text.split(' ');
    if (f.size() != 10) throw std::runtime_error("generator report unreadable: " + text.toStdString());
    return {f[0].toInt(),      f[1].toInt(), f[2].toLongLong(), f[3].toLongLong(), f[4].toLongLong(),
            f[5].toInt(),      f[6].toLongLong(), f[7].toLongLong(), f[8].toLongLong(), f[9].toLongLong()};
}

const mrx::test::DatabaseTemplate kSmallYear{
    "scale-small", [](Database& db) { return reportText(generateScaleData(db, small())); }};

class ScaleDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TempDatabase>(kSmallYear);
        report_ = reportFrom(db_->note());
    }
    static void TearDownTestSuite() { db_.reset(); }
    static Database& db() { return db_->db(); }
    static const ScaleReport& report() { return report_; }

private:
    static std::unique_ptr<TempDatabase> db_;
    static ScaleReport report_;
};
std::unique_ptr<TempDatabase> ScaleDataTest::db_;
ScaleReport ScaleDataTest::report_;

TEST_F(ScaleDataTest, HasTheCountsAskedFor) {
    Transaction tr(db(), {.readOnly = true});
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM SICIL"), 2000);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM THKTHS"), 20000);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM TAHSIL"), 5000);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT THSFISNO) FROM TAHSIL"), 5000);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM TAHAK"), report().vouchers);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ABONE"), report().subscriptions);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ENDEKS"), report().readings);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM VEZNE"), report().desks);
    EXPECT_GE(report().desks, 4);
    // Every desk takes money; persons, companies and public bodies are all there.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT VEZNO) FROM TAHSIL"), report().desks);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT TUR) FROM SICIL"), 3);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM KIMLIK"), 1000);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ADRES"), 2000);
}

// A year of collections on (nearly) every day; the last day an ordinary one,
// so that a day's totals can be measured on it.
TEST_F(ScaleDataTest, CollectionsSpreadOverTheYearUpToTheLastDay) {
    Transaction tr(db(), {.readOnly = true});
    EXPECT_GE(scalar(tr, "SELECT COUNT(DISTINCT TARIH) FROM TAHSIL"), 350);
    const std::int64_t last = scalar(tr, "SELECT COUNT(*) FROM TAHSIL WHERE TARIH='2026-12-13'");
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 3 * 5000 / 365) << "payments that fell outside the year gathered on its last day";
}

TEST_F(ScaleDataTest, HeavyRecordHasHundredsOfOpenLinesMostlyOverdue) {
    EXPECT_EQ(report().heavyOpenLines, heavyOpenLines(20000));
    EXPECT_EQ(heavyOpenLines(20000), 300);
    Transaction tr(db(), {.readOnly = true});
    const std::string where = " FROM THKTHS WHERE TEKSICNO=" + std::to_string(report().heavyRecord);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*)" + where + " AND THSFISNO=0"), 300);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*)" + where + " AND THSFISNO>0"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*)" + where + " AND VTAR<'2026-12-13'"), 200);
    // Water bills collected whole and line vouchers, restructured instalments.
    EXPECT_GT(scalar(tr, "SELECT COUNT(*)" + where + " AND TUR='1'"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(DISTINCT THSDUR) FROM TAHAK WHERE TEKSICNO=" +
                             std::to_string(report().heavyRecord)),
              1);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*)" + where + " AND YFISNO>0 AND TAKNO>0"), 0);
    // No other record comes near it.
    EXPECT_LT(scalar(tr, "SELECT FIRST 1 COUNT(*) FROM THKTHS WHERE THSFISNO=0 AND TEKSICNO<>" +
                             std::to_string(report().heavyRecord) + " GROUP BY TEKSICNO ORDER BY 1 DESC"),
              150);
}

// The accruals' revenue types; ticket lines are born paid (an open ticket
// debt is a range no line names) and are checked on their own below.
TEST_F(ScaleDataTest, EveryRevenueTypeHasOpenOverdueAndPaidLines) {
    Transaction tr(db(), {.readOnly = true});
    Statement st(tr,
                 "SELECT TUR, SUM(IIF(THSFISNO=0 AND VTAR<'2026-12-13',1,0)) OVERDUE,"
                 " SUM(IIF(THSFISNO>0,1,0)) PAID, SUM(IIF(THSFISNO>0 AND GEC>0,1,0)) LATE,"
                 " MIN(EXTRACT(YEAR FROM VTAR)) FIRST_YEAR FROM THKTHS WHERE TUR<>'8' GROUP BY TUR ORDER BY TUR");
    int types = 0;
    while (st.next()) {
        SCOPED_TRACE("TUR " + st.text("TUR").toStdString());
        ++types;
        EXPECT_GT(st.int64("OVERDUE"), 0);
        EXPECT_GT(st.int64("PAID"), 0);
        EXPECT_GT(st.int64("LATE"), 0) << "no payment after the due date";
        EXPECT_LE(st.int64("FIRST_YEAR"), 2025) << "debts of one year only";
    }
    EXPECT_EQ(types, 7);
    // Debts not yet due, whole and line vouchers, restructured instalments
    // paid and open, lines under enforcement and handed to it.
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=0 AND VTAR>='2026-12-13'"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM TAHAK WHERE THSDUR='T'"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM TAHAK WHERE THSDUR='A'"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM THKTHS WHERE YFISNO>0 AND TAKNO>0 AND YTAKNO=TAKNO AND THSFISNO>0"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM THKTHS WHERE YFISNO>0 AND TAKNO>1 AND THSFISNO=0"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM THKTHS WHERE EICRNO>0"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM THKTHS WHERE ICRANO>0"), 0);
}

// Each query counts the rows that break one rule; all must be 0.
TEST_F(ScaleDataTest, DataIsConsistent) {
    Transaction tr(db(), {.readOnly = true});
    mrx::test::expectNoRowBreaks(tr, mrx::test::workYearRules());
    mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
    mrx::test::expectNoRowBreaks(tr, mrx::test::ticketRules());
    mrx::test::expectControlFindsNothing(tr);
    mrx::test::expectNoRowBreaks(tr, {
        {"line without an accrual voucher", "SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=0 OR THKFISNO IS NULL"},
        {"line handed to enforcement but paid", "SELECT COUNT(*) FROM THKTHS WHERE ICRANO>0 AND THSFISNO>0"},
        {"surcharge on a line paid by its due date",
         "SELECT COUNT(*) FROM THKTHS TH JOIN TAHSIL HK ON HK.THSFISNO=TH.THSFISNO WHERE TH.GEC<>0 AND "
         "HK.TARIH<=TH.VTAR"},
        {"collection before its accrual or outside the year",
         "SELECT COUNT(*) FROM TAHSIL HK JOIN THKTHS TH ON TH.THSFISNO=HK.THSFISNO JOIN TAHAK T ON "
         "T.THKFISNO=TH.THKFISNO AND T.TEKSICNO=TH.TEKSICNO WHERE HK.TARIH<T.TARIH OR HK.TARIH>'2026-12-13' OR "
         "HK.TARIH<'2025-12-14'"},
        {"receipt numbers of a desk with gaps",
         "SELECT COUNT(*) FROM (SELECT VEZNO FROM TAHSIL GROUP BY VEZNO HAVING MAX(MAKNO)<>COUNT(*) OR MIN(MAKNO)<>1)"},
        {"receipt numbers of a desk out of date order",
         "SELECT COUNT(*) FROM (SELECT TARIH,LAG(TARIH) OVER (PARTITION BY VEZNO ORDER BY MAKNO) P FROM TAHSIL) "
         "WHERE P>TARIH"},
        {"collection voucher numbers out of date order",
         "SELECT COUNT(*) FROM (SELECT TARIH,LAG(TARIH) OVER (ORDER BY THSFISNO) P FROM TAHSIL) WHERE P>TARIH"},
        {"accrual voucher numbers out of date order",
         "SELECT COUNT(*) FROM (SELECT TARIH,LAG(TARIH) OVER (ORDER BY THKFISNO) P FROM TAHAK) WHERE P>TARIH"},
        {"collection by a user not allowed at the desk, or in another desk's series",
         "SELECT COUNT(*) FROM TAHSIL HK WHERE NOT EXISTS (SELECT 1 FROM VEZUSR U JOIN VEZNE V ON "
         "V.VEZNO=U.VEZNO WHERE U.VEZNO=HK.VEZNO AND U.USRNO=HK.USRNO AND V.SERI=HK.SERI)"},
    });
}

// A ticket office's share: payers tied to registry records (not the heavy
// one), books of every type handed out over the year, most of them paid at
// the desks a few at a time, the books of the last weeks open; the busy
// payer owes its last month, more books than one receipt takes.
TEST_F(ScaleDataTest, HasATicketOfficesShare) {
    Transaction tr(db(), {.readOnly = true});
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM BLTMUK"), scale::ticketPayersFor(2000));
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM BLTTHK"), report().ticketBooks);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT BKOD) FROM BLTTHK"), scalar(tr, "SELECT COUNT(*) FROM BILET"));
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM THKTHS WHERE TUR='8'"), report().ticketLines);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM BLTTHK WHERE THSNO>0"), report().ticketLines);
    EXPECT_GT(report().ticketLines, report().ticketBooks / 2) << "most books are paid";
    EXPECT_LT(report().ticketLines, report().ticketBooks) << "the newest books are open";
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM TAHSIL WHERE TUR='8'"), 0);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM BLTMUK B WHERE NOT EXISTS (SELECT 1 FROM SICIL S WHERE "
                         "S.TEKSICNO=B.TEKSICNO) OR B.TEKSICNO=" + std::to_string(report().heavyRecord)),
              0)
        << "ticket payer without its registry record, or the heavy record";
    mrx::test::expectNoRowBreaks(tr, {
        {"two books of a type sharing tickets",
         "SELECT COUNT(*) FROM BLTTHK A JOIN BLTTHK B ON B.BKOD=A.BKOD AND B.HARNO<>A.HARNO AND B.BASNO<=A.SONNO AND "
         "A.BASNO<=B.SONNO"},
        // Paid at a desk's cashier, in cash, a few books on one receipt.
        {"ticket collection not in cash at a desk, or of no book or more than a receipt takes",
         "SELECT COUNT(*) FROM TAHSIL HK WHERE HK.TUR='8' AND (HK.ODTUR<>'N' OR HK.VEZ<>'E' OR "
         "HK.ACIK<>'Bilet Tahsilatı' OR (SELECT COUNT(*) FROM THKTHS L WHERE L.TUR='8' AND "
         "L.THSFISNO=HK.THSFISNO) NOT BETWEEN 1 AND 4)"},
        {"book paid before it went out, or its line not of the day and work year",
         "SELECT COUNT(*) FROM THKTHS L JOIN TAHSIL HK ON HK.THSFISNO=L.THSFISNO JOIN BLTTHK B ON B.HARNO=L.ILGNO "
         "WHERE L.TUR='8' AND (HK.TARIH<B.TARIH OR L.VTAR<>HK.TARIH OR L.YIL<>'2026' OR "
         "L.DONEM<>EXTRACT(MONTH FROM HK.TARIH))"},
    });
    // The busy payer: the most books, more open ones than a receipt takes,
    // nothing paid in its last month.
    EXPECT_EQ(scalar(tr, "SELECT FIRST 1 MUKNO FROM BLTTHK GROUP BY MUKNO ORDER BY COUNT(*) DESC"), 1);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM BLTTHK T WHERE T.MUKNO=1 AND NOT EXISTS (SELECT 1 FROM THKTHS L "
                         "WHERE L.TUR='8' AND L.ILGNO=T.HARNO AND L.THSFISNO<>0)"),
              8);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM TAHSIL WHERE TUR='8' AND MUKNO=1 AND TARIH>'2026-11-13'"), 0);
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM TAHSIL WHERE TUR='8' AND MUKNO=1"), 20);
}

// The storm's checker finds nothing wrong in the latest thousand
// collections (as it checks a run's): receipts, vouchers against their
// lines, desk counters. Its vouchers-to-lines join grows with the square of
// the collections; the server test below checks a whole smaller year.
TEST_F(ScaleDataTest, StormCheckerFindsNothing) {
    Transaction tr(db(), {.readOnly = true});
    const mrx::tools::StormReport found = mrx::tools::checkStorm(tr, {.firstVoucher = 4000}, {});
    EXPECT_EQ(found.vouchers, 1000);
    EXPECT_TRUE(found.violations.isEmpty()) << found.violations.join('\n').toStdString();
}

// Numbers drawn after the generation must not collide with its own.
TEST_F(ScaleDataTest, GeneratorsArePastTheNumbersInUse) {
    Transaction tr(db(), {.readOnly = true});
    mrx::test::expectGeneratorsPastUse(tr, mrx::test::workYearGenerators());
    mrx::test::expectGeneratorsPastUse(tr, {
        {Generator::YFISNO, "SELECT MAX(YFISNO) FROM THKTHS"},
        {Generator::KSKAYNO, "SELECT MAX(KAYNO) FROM (SELECT KAYNO FROM KREDI UNION ALL SELECT KAYNO FROM KSISLEM)"},
    });
}

// Card meters as the demo has them: a share of the subscriptions, of all
// three makes, each allocated with its card and meter, with credits; a meter
// names one subscription, so a card read finds its subscriber.
TEST_F(ScaleDataTest, HasCardMetersOfTheThreeMakes) {
    Transaction tr(db(), {.readOnly = true});
    const std::int64_t cards = scalar(tr, "SELECT COUNT(*) FROM ABONE WHERE SDKOD=10");
    EXPECT_EQ(cards, report().cardMeters);
    EXPECT_GT(cards, report().subscriptions / 50);
    EXPECT_LT(cards, report().subscriptions / 5);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT SAYKOD) FROM ABONE WHERE SDKOD=10 AND SAYKOD BETWEEN 1 AND 3"), 3);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ABONE WHERE SDKOD=10 AND (COALESCE(KARTNO,'')='' OR CIHAZNO<>SAYACNO)"),
              0);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM (SELECT SAYACNO FROM ABONE GROUP BY SAYACNO HAVING COUNT(*)>1)"), 0);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ABONE A WHERE SDKOD=10 AND NOT EXISTS (SELECT 1 FROM KSISLEM K "
                         "WHERE K.ABONENO=A.ABONENO AND K.KARTNO=A.KARTNO AND K.SAYACNO=A.SAYACNO)"),
              0);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM KREDI"), report().credits);
    EXPECT_GE(report().credits, cards);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM KREDI R WHERE R.TUTAR<=0 OR R.LITRE<=0 OR NOT EXISTS (SELECT 1 FROM "
                         "ABONE A WHERE A.ABONENO=R.ABONENO AND A.SAYACNO=R.SAYACNO AND A.KARTNO=R.KARTNO AND "
                         "A.SDKOD=10) OR R.TARIH>'2026-12-13'"),
              0);
}

// The meter stock: every allocated meter in it, and free ones beside them.
TEST_F(ScaleDataTest, HasTheMeterStockOfItsCardMeters) {
    Transaction tr(db(), {.readOnly = true});
    const std::int64_t cards = report().cardMeters;
    ASSERT_GT(cards, 0);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ABONE A WHERE A.SDKOD=10 AND NOT EXISTS (SELECT 1 FROM SSTOKHAR H "
                         "WHERE CAST(H.SERINO AS VARCHAR(20))=A.SAYACNO AND H.CIHAZNO=H.SERINO)"),
              0);
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM SSTOKHAR H WHERE NOT EXISTS (SELECT 1 FROM KSISLEM K "
                         "WHERE K.SAYACNO=CAST(H.SERINO AS VARCHAR(20)))"),
              scale::freeStockFor(cards));
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM SSTOKHAR"), cards + scale::freeStockFor(cards));
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT MODEL) FROM SSTOKHAR"), 3);
}

TEST_F(ScaleDataTest, SameSeedGivesTheSameData) {
    const QString first = fingerprint(db());
    EXPECT_GT(first.size(), 20000);  // the registry's names are part of it
    TempDatabase again;
    (void)generateScaleData(again.db(), small());
    EXPECT_EQ(fingerprint(again.db()), first);
    TempDatabase other;
    (void)generateScaleData(other.db(), small(8));
    EXPECT_NE(fingerprint(other.db()), first);
}

// Numbers that cannot go together are refused before anything is committed.
TEST(ScaleData, RefusesMoreCollectionsThanDebtsToPayWithoutWriting) {
    TempDatabase temp;
    ScaleOptions o = small();
    o.records = 100;
    o.lines = 1000;
    o.collections = 5000;
    EXPECT_THROW((void)generateScaleData(temp.db(), o), std::invalid_argument);
    Transaction tr(temp.db(), {.readOnly = true});
    for (const char* table : {"USERS", "VEZNE", "HESKOD", "SICIL", "THKTHS", "TAHSIL"})
        EXPECT_EQ(scalar(tr, std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
}

// The operator's command through a server: the file made there, filled and
// left with forced writes on; a second run refuses to overwrite it.
TEST(ScaleData, AdminGeneratesAWorkYearThroughAServer) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    QTemporaryDir data(mrx::test::testTempRoot() + "/scale-XXXXXX");
    FirebirdServer server(data.path());
    const QString file = QDir(data.path()).filePath("MRX2026.GDB");
    const QStringList arguments = {"generate", "--year", "2026", "--folder", data.path(),
                                   "--server", QStringLiteral("127.0.0.1/%1").arg(server.port()),
                                   "--records", "500", "--lines", "5000", "--collections", "1500",
                                   "--date", "2026-12-13"};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", "SYSDBA");
    env.insert("ISC_PASSWORD", QString::fromStdString(server.params(file).password));
    const auto run = [&] {
        QProcess admin;
        admin.setProcessEnvironment(env);
        admin.start(MRX_ADMIN_PATH, arguments);
        // Well inside the test's own time-out, so that a hang says what hung.
        if (!admin.waitForFinished(90000)) {
            ADD_FAILURE() << "mrx-admin generating the year did not end within 90 s";
            admin.kill();
            admin.waitForFinished(10000);
        }
        return std::make_pair(admin.exitCode(), QString::fromUtf8(admin.readAllStandardOutput() +
                                                                  admin.readAllStandardError()));
    };
    const auto [code, output] = run();
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Ağır kayıt: TEKSICNO 251 (300 açık satır)")) << output.toStdString();
    {
        Database db = Database::attach(server.params(file));
        Transaction tr(db, {.readOnly = true});
        EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM SICIL"), 500);
        EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM THKTHS"), 5000);
        EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM TAHSIL"), 1500);
        EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM TAHSIL WHERE TUR='8'"), 0);
        EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM THKTHS WHERE TEKSICNO=251 AND THSFISNO=0"), 300);
        EXPECT_EQ(scalar(tr, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
        EXPECT_TRUE(mrx::tools::checkStorm(tr, {}, {}).violations.isEmpty());
    }
    const auto [again, refusal] = run();
    EXPECT_EQ(again, 1);
}

}  // namespace
