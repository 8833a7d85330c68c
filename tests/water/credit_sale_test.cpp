// Recording a credit sale against a real database: the rows of each make and
// payment type, the numbers, a failure at each stage and the retry, a second
// recording of one load, two desks at once, and the receipt page.

#include <gtest/gtest.h>

#include <QSet>

#include <string>
#include <thread>
#include <vector>

#include "admin/receipt_layout.h"
#include "common/bad_date.h"
#include "data/generators.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/test_db.h"
#include "tariff_fixture.h"
#include "water/credit/credit_ledger.h"
#include "water/credit/credit_receipt.h"
#include "water/credit/credit_sale.h"

namespace mrx::water::credit {
namespace {

using test::m;

// Opens its own transaction, runs the statement and commits at once, so what it writes is visible
// to KAYITISLEMI and to the other connections the tests open afterwards.
void run(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

// Each call reads through a new transaction, so a count taken after a KAYITISLEMI call is not tied
// to a snapshot taken before it.
std::int64_t count(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    return mrx::test::scalar(tr, sql);
}

// The query must yield a row, since `one()` is called; column 0 is read as Money so it compares
// exactly with the Money fields of the input.
Money amount(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::Statement st(tr, sql);
    st.one();
    return st.money(0);
}

// Every test starts from its own TempDatabase; state carries over only between the steps of one
// test.
class CreditSaleTest : public testing::Test {
protected:
    // Line code 09 used by sale() has no HESKOD row here; its line is zero, and expectSale checks
    // that no row is written for it.
    void SetUp() override {
        // Desk 1's MAKNO starts at 41, so its first cash sale takes 42; the retry, race and
        // second-recording tests all count from this 41.
        run(db.db(), "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (1,'Merkez Vezne','AB12',41)");
        // Desk 2's SERI CD34 matches what rules(…, 2) would give; the receipt-number test files a
        // TAHSIL row under VEZNO 2 to show that another desk's number raises no warning.
        run(db.db(), "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (2,'İkinci Vezne','CD34',500)");
        run(db.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('1','01','Su Satış','600.1','E',8)");
        run(db.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('1','04','Bakım','600.4','',0)");
    }

    // The load's "Tahsilatsız Kredi" row, as the card write leaves it.
    int uncollected(const CreditSaleInput& in) {
        // Writes and commits the load's row on its own, before KAYITISLEMI runs, so the sale finds
        // it the way it finds a row left by an earlier card write.
        data::Transaction tr(db.db());
        // The KAYNO is drawn from KSKAYNO and returned, so the caller can put it in
        // `in.uncollectedKAYNO`; expectSale then checks that the sale keeps this number.
        const int kayno = static_cast<int>(data::nextId(tr, data::Generator::KSKAYNO));
        data::Statement st(tr,
                           "INSERT INTO KREDI(KAYNO,ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,THKFISNO,ACIK,DUZ)"
                           " VALUES(:K,:A,:S,:KN,:T,:TU,:L,0,:ACK,'Kasiyer')");
        // TARIH is bound from `in.TARIH`, so the row carries the load's day;
        // TheSaleMovementTakesTheOperationDate changes `in.TARIH` only after this call.
        st.bind("K", kayno).bind("A", in.ABONENO).bind("S", in.SAYACNO).bind("KN", in.KARTNO).bind("T", in.TARIH);
        st.bind("TU", in.A).bind("L", in.LITRE).bind("ACK", kUncollected);
        st.execute();
        tr.commit();
        return kayno;
    }

    // 12,5 m³ for 50,00: water 40,00 with 3,20 VAT and maintenance 6,80.
    static CreditSaleInput sale(Make make, const char* payment, bool pesin = true) {
        CreditSaleInput in;
        in.make = make;
        in.ABONENO = 3001;
        in.TEKSICNO = 77;
        in.SAYACNO = QStringLiteral("5678");
        in.KARTNO = QStringLiteral("900001");
        in.TARIH = QDate(2026, 3, 14);
        in.VTAR = in.TARIH;
        in.PESIN = pesin;
        in.ODEME = QString::fromUtf8(payment);
        // The lines add up to A: 40,00 + 3,20 VAT + 6,80 = 50,00. Setting A to 49,99 breaks that
        // sum, and KAYITISLEMI refuses the sale at stage 1.
        in.A = m("50,00");
        in.T = m("50,00");
        // V and LITRE describe the same 12,5 m³. A V of 0 removes the volume line from the
        // receipt.
        in.V = 12.5;
        in.LITRE = 12500;
        // The third line has no amount and no VAT, so expectSale expects exactly two THKTHS rows.
        in.lines = {{QStringLiteral("01"), m("40,00"), m("3,20")},
                    {QStringLiteral("04"), m("6,80"), Money()},
                    {QStringLiteral("09"), Money(), Money()}};
        in.DON = 3;
        return in;
    }

    // Defaults to MAKNODUR "V" and desk 1. SERI follows the desk, so it matches the VEZNE rows
    // written in SetUp.
    static CreditSaleRules rules(const char* makNoDur = "V", int vezno = 1) {
        CreditSaleRules r;
        // As RecordsEachMakeAndPayment shows, "V" takes the desk's counter + 1, while "G" takes
        // the MAKNO generator and moves the desk's counter to the drawn value.
        r.MAKNODUR = QString::fromLatin1(makNoDur);
        r.THS = QStringLiteral("Kasiyer");
        r.YIL = QStringLiteral("2026");
        r.VEZNO = vezno;
        r.SERI = vezno == 1 ? QStringLiteral("AB12") : QStringLiteral("CD34");
        r.USRNO = 5;
        return r;
    }

    // What every recorded sale leaves: accrual = its lines = its movement
    // (= its collection when paid now), the load's row turned into the sale's.
    void expectSale(const CreditSaleInput& in, const CreditSaleResult& r) {
        // Everything is looked up from the result's THKFISNO, so a wrong THKFISNO fails every
        // check below.
        const std::string tfn = std::to_string(r.THKFISNO);
        EXPECT_EQ(amount(db.db(), "SELECT TUTAR FROM TAHAK WHERE THKFISNO=" + tfn), in.A);
        // With the sale() lines this sum is 40,00 + 3,20 + 6,80 + 0 = 50,00. The VAT lives in the
        // KDV column, not in TUTAR.
        EXPECT_EQ(amount(db.db(), "SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE THKFISNO=" + tfn), in.A);
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=" + tfn), 2) << "the line of 0 is not written";
        // Both lines must carry the result's KAYNO (as ILGNO), THSFISNO and MAKNO. For an unpaid
        // sale the test expects THSFISNO > 0 to be false, so the lines must match whatever
        // THSFISNO and MAKNO the result holds for it.
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=" + tfn +
                                     " AND ILGNO=" + std::to_string(r.KAYNO) + " AND THSFISNO=" +
                                     std::to_string(r.THSFISNO) + " AND MAKNO=" + std::to_string(r.MAKNO)),
                  2);
        data::Transaction tr(db.db());
        // The load's row is turned into the sale's row: its ACIK becomes kLoaded and it takes the
        // sale's THKFISNO. No new KREDI row is expected.
        data::Statement k(tr, "SELECT ACIK,TUTAR,LITRE,THKFISNO FROM KREDI WHERE KAYNO=:K");
        k.bind("K", r.KAYNO).one();
        EXPECT_EQ(k.text("ACIK"), kLoaded);
        EXPECT_EQ(k.money("TUTAR"), in.A);
        EXPECT_EQ(k.int64("LITRE"), in.LITRE);
        EXPECT_EQ(k.integer("THKFISNO"), r.THKFISNO);
        k.close();
        // Counted over the whole table, so the check only holds while every row written with
        // `uncollected()` in this test has been sold.
        EXPECT_EQ(mrx::test::scalar(tr, "SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi'"), 0);
        // A collection row exists only for a sale paid now.
        if (in.PESIN) {
            data::Statement h(tr, "SELECT TUTAR,MAKNO,BELGENO,ODTUR,VEZNO FROM TAHSIL WHERE THSFISNO=:T");
            h.bind("T", r.THSFISNO).one();
            EXPECT_EQ(h.money("TUTAR"), in.A);
            EXPECT_EQ(h.integer("MAKNO"), r.MAKNO);
            EXPECT_EQ(h.integer("BELGENO"), r.BELGENO);
            // ODTUR is the first character of ODEME: "Nakit" gives N, "Banka" gives B and "Kredi
            // Kartı" gives K.
            EXPECT_EQ(h.text("ODTUR"), in.ODEME.left(1));
            h.close();
        }
        // Both shared checks read through the same transaction, so they see one snapshot of all
        // the tables.
        mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
        mrx::test::expectControlFindsNothing(tr);
    }

    mrx::test::TempDatabase db;
};

// One expected outcome per sale. A MAKNO or BELGENO of 0 means the sale takes no such number.
struct SaleCase {
    const char* name;
    Make make;
    const char* payment;
    bool pesin;
    const char* makNoDur;
    int MAKNO;
    int BELGENO;
    // The desk's counter is read from the VEZNE row of VEZNO 1 after each sale.
    int deskAfter;  // the desk's counter after the sale
};

// One database, the sales one after another: each case's numbers follow
// from the ones before it.
TEST_F(CreditSaleTest, RecordsEachMakeAndPayment) {
    // The cases run in order on one database. Manas cash at "V" takes 41+1 = 42. The bank sale
    // takes 7+1 = 8 and leaves MAKNO 0. Euromed at "G" draws 1000 from the generator set to 999
    // and pulls desk 1 up to 1000. The unpaid sale takes no numbers. The second bank sale takes
    // 8+1 = 9 and leaves the counter at 1000.
    const std::vector<SaleCase> cases = {
        {"Manas cash: the desk's next receipt", Make::Manas, "Nakit", true, "V", 42, 0, 42},
        {"Baylan bank: the bank's highest document + 1, no receipt", Make::Baylan, "Banka", true, "V", 0, 8, 42},
        {"Euromed card from the generator; the desk's counter follows it", Make::Euromed, "Kredi Kartı", true, "G",
         1000, 0, 1000},
        {"Manas not paid now: open debt, no numbers", Make::Manas, "Nakit", false, "V", 0, 0, 1000},
        {"Baylan bank again: the counter goes on", Make::Baylan, "Banka", true, "G", 0, 9, 1000},
    };
    // A bank collection recorded before, with document number 7, and the line it paid.
    run(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
                 "VALUES ('1',1,900000,'B',2,0,0,'N',7,'E')");
    // This line's THSFISNO is 900000, so the closing sum over THSFISNO=0 counts only the unpaid
    // case's lines.
    run(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,BELGENO) "
                 "VALUES (1,900000,0,'1',0,'09',0,0,0,900000,0,7)");
    {
        data::Transaction tr(db.db());
        // With the generator at 999, the first "G" case draws 1000.
        data::setGenerator(tr, data::Generator::MAKNO, 999);
        tr.commit();
    }
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CreditSaleInput in = sale(c.make, c.payment, c.pesin);
        // Each case sells its own freshly written load row.
        in.uncollectedKAYNO = uncollected(in);
        // Taken before the sale, so the growth must be exactly 1 for a paid case and 0 for an
        // unpaid one.
        const std::int64_t collections = count(db.db(), "SELECT COUNT(*) FROM TAHSIL");
        const CreditSaleResult r = KAYITISLEMI(db.db(), in, rules(c.makNoDur));
        ASSERT_TRUE(r.recorded) << r.message.toStdString();
        EXPECT_TRUE(r.warning.isEmpty());
        // The sale keeps the load row's KAYNO instead of drawing a new one.
        EXPECT_EQ(r.KAYNO, in.uncollectedKAYNO);
        EXPECT_EQ(r.MAKNO, c.MAKNO);
        EXPECT_EQ(r.BELGENO, c.BELGENO);
        EXPECT_EQ(r.THSFISNO > 0, c.pesin);
        EXPECT_EQ(count(db.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), c.deskAfter);
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHSIL"), collections + (c.pesin ? 1 : 0));
        expectSale(in, r);
    }
    // Only the unpaid case (case 4) leaves lines with THSFISNO 0: 40,00 + 3,20 + 6,80 = 50,00.
    EXPECT_EQ(amount(db.db(), "SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE THSFISNO=0"), m("50,00"));
}

// `uncollectedKAYNO` is left as CreditSaleInput gives it, so KAYITISLEMI writes the KREDI movement
// itself under a KAYNO greater than 0.
TEST_F(CreditSaleTest, WithoutAnUncollectedRowTheMovementIsWritten) {
    const CreditSaleInput in = sale(Make::Baylan, "Nakit");
    const CreditSaleResult r = KAYITISLEMI(db.db(), in, rules());
    ASSERT_TRUE(r.recorded) << r.message.toStdString();
    EXPECT_GT(r.KAYNO, 0);
    expectSale(in, r);
}

// A zero amount is refused with kNoAmount before any TAHAK row is written.
TEST_F(CreditSaleTest, NoAmountRecordsNothing) {
    CreditSaleInput in = sale(Make::Manas, "Nakit");
    in.A = Money();
    const CreditSaleResult r = KAYITISLEMI(db.db(), in, rules());
    EXPECT_FALSE(r.recorded);
    EXPECT_EQ(r.message, kNoAmount);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK"), 0);
}

// 49,99 against lines that add up to 50,00 fails with the stage-1 prefix. The desk counter stays
// at 41, so no number is used up.
TEST_F(CreditSaleTest, LinesThatDoNotMakeTheAmountAreRefused) {
    CreditSaleInput in = sale(Make::Manas, "Nakit");
    in.A = m("49,99");
    const CreditSaleResult r = KAYITISLEMI(db.db(), in, rules());
    EXPECT_FALSE(r.recorded);
    EXPECT_TRUE(r.message.startsWith(kRecordingFailed + "1\r")) << r.message.toStdString();
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(count(db.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41);
}

// A database error at each stage takes everything back, the desk's counter
// too; the same input once the fault is gone records exactly one sale.
TEST_F(CreditSaleTest, FailureAtEachStageKeepsNothingAndTheRetryRecordsOnce) {
    // The digit in the failure message names the table that failed, in the order the sale writes
    // them: TAHAK 1, THKTHS 2, TAHSIL 3, KREDI 4.
    const std::vector<std::pair<const char*, const char*>> stages = {
        {"1", "TAHAK"}, {"2", "THKTHS"}, {"3", "TAHSIL"}, {"4", "KREDI"}};
    // The exception is created once. The trigger that raises it is created on one table per stage
    // and dropped before the retry.
    run(db.db(), "CREATE EXCEPTION DENEME_HATASI 'deneme hatası'");
    // Counts the retries that succeeded. Each one leaves 1 TAHAK, 2 THKTHS and 1 TAHSIL row and
    // moves desk 1's counter by one.
    int sales = 0;
    for (const auto& [digit, table] : stages) {
        SCOPED_TRACE(table);
        CreditSaleInput in = sale(Make::Manas, "Nakit");
        // Each stage gets its own load row, so the earlier stages' sold rows do not affect the
        // check below.
        in.uncollectedKAYNO = uncollected(in);
        // The trigger fires BEFORE INSERT OR UPDATE, so at the KREDI stage it also stops the load
        // row from being turned into the sale's row.
        run(db.db(), std::string("CREATE TRIGGER DENEME_TETIK FOR ") + table +
                         " BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION DENEME_HATASI; END");
        const CreditSaleResult failed = KAYITISLEMI(db.db(), in, rules());
        EXPECT_FALSE(failed.recorded);
        EXPECT_TRUE(failed.message.startsWith(kRecordingFailed + digit + "\r")) << failed.message.toStdString();
        EXPECT_TRUE(failed.message.contains(QStringLiteral("deneme hatası"))) << failed.message.toStdString();
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK"), sales);
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM THKTHS"), 2 * sales);
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHSIL"), sales);
        EXPECT_EQ(count(db.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41 + sales);
        // After the failure, the load's row must still be uncollected with THKFISNO 0, so that the
        // retry can take it.
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI WHERE KAYNO=" + std::to_string(in.uncollectedKAYNO) +
                                     " AND ACIK='Tahsilatsız Kredi' AND THKFISNO=0"),
                  1);
        run(db.db(), "DROP TRIGGER DENEME_TETIK");
        const CreditSaleResult again = KAYITISLEMI(db.db(), in, rules());
        ASSERT_TRUE(again.recorded) << again.message.toStdString();
        ++sales;
        // The retry after the first stage gets 42 and the one after the fourth stage gets 45. A
        // failed attempt never uses up a receipt number.
        EXPECT_EQ(again.MAKNO, 41 + sales);
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK"), sales);
        expectSale(in, again);
    }
}

// A date the program cannot read (31.02.2026 in the edit) is no date: the
// sale is refused with the date message before anything is written.
TEST_F(CreditSaleTest, UnreadableDatesRecordNothing) {
    // The operation-date case is a paid sale; the due-date case is unpaid, since `pesin` is
    // `!dueDate`.
    for (const bool dueDate : {false, true}) {
        SCOPED_TRACE(dueDate ? "Vade Tarihi" : "İşlem Tarihi");
        CreditSaleInput in = sale(Make::Manas, "Nakit", !dueDate);
        (dueDate ? in.VTAR : in.TARIH) = QDate();
        // The load row is written from an unchanged sale(), because the KREDI insert binds TARIH
        // and needs a valid date.
        in.uncollectedKAYNO = uncollected(sale(Make::Manas, "Nakit"));
        const CreditSaleResult r = KAYITISLEMI(db.db(), in, rules());
        EXPECT_FALSE(r.recorded);
        EXPECT_EQ(r.message, QString::fromUtf8(kBadDateText));
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK"), 0);
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHSIL"), 0);
        EXPECT_EQ(count(db.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41);
    }
    // The two load rows, one per iteration, both stay untouched with THKFISNO 0.
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI WHERE THKFISNO=0"), 2);
}

// The load's row was written on the day of the load; the sale recorded with
// another operation date carries that date on its movement too.
TEST_F(CreditSaleTest, TheSaleMovementTakesTheOperationDate) {
    // The load row is dated 2026-03-14; the sale is then recorded on 2026-03-13, and KREDI, TAHAK
    // and TAHSIL must all carry the 13th.
    CreditSaleInput in = sale(Make::Baylan, "Nakit");
    in.uncollectedKAYNO = uncollected(in);
    in.TARIH = in.TARIH.addDays(-1);
    const CreditSaleResult r = KAYITISLEMI(db.db(), in, rules());
    ASSERT_TRUE(r.recorded) << r.message.toStdString();
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI WHERE TARIH='2026-03-13' AND KAYNO=" +
                                 std::to_string(r.KAYNO)),
              1);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE TARIH='2026-03-13'"), 1);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHSIL WHERE TARIH='2026-03-13'"), 1);
}

// The card took the credit but its row reached neither the database nor the
// pending file: the sale writes the movement under the number drawn for it.
TEST_F(CreditSaleTest, ALoadWhoseRowWasLostIsRecordedWithItsMovement) {
    // A KAYNO is drawn and committed, but no KREDI row is written for it. With `uncollectedLost`,
    // KAYITISLEMI must write the movement under that same number instead of drawing a new one.
    CreditSaleInput in = sale(Make::Manas, "Nakit");
    {
        data::Transaction tr(db.db());
        in.uncollectedKAYNO = static_cast<int>(data::nextId(tr, data::Generator::KSKAYNO));
        tr.commit();
    }
    in.uncollectedLost = true;
    const CreditSaleResult r = KAYITISLEMI(db.db(), in, rules());
    ASSERT_TRUE(r.recorded) << r.message.toStdString();
    EXPECT_EQ(r.KAYNO, in.uncollectedKAYNO);
    expectSale(in, r);
}

// The second call finds the load's row already turned into a sale and fails at stage 4. Counts
// stay at 1 and desk 1 stays at 42, so nothing from the second attempt is kept.
TEST_F(CreditSaleTest, ASecondRecordingOfOneLoadRecordsNothing) {
    CreditSaleInput in = sale(Make::Euromed, "Nakit");
    in.uncollectedKAYNO = uncollected(in);
    ASSERT_TRUE(KAYITISLEMI(db.db(), in, rules()).recorded);
    const CreditSaleResult second = KAYITISLEMI(db.db(), in, rules());
    EXPECT_FALSE(second.recorded);
    EXPECT_TRUE(second.message.startsWith(kRecordingFailed + "4\r")) << second.message.toStdString();
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK"), 1);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHSIL"), 1);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI"), 1);
    EXPECT_EQ(count(db.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 42);
}

// Each thread sells on its own connection and appends only to its own vector. Neither thread sets
// `uncollectedKAYNO`, so each sale writes its own movement.
TEST_F(CreditSaleTest, TwoConnectionsSellingAtOnceNeverShareAReceiptNumber) {
    constexpr int kEach = 6;
    std::vector<int> numbers[2];
    std::vector<std::thread> desks;
    for (int d = 0; d < 2; ++d) {
        desks.emplace_back([&, d] {
            data::Database own = db.attachAgain();
            for (int i = 0; i < kEach; ++i) {
                const CreditSaleResult r = KAYITISLEMI(own, sale(Make::Manas, "Nakit"), rules());
                EXPECT_TRUE(r.recorded) << r.message.toStdString();
                numbers[d].push_back(r.MAKNO);
            }
        });
    }
    // The threads are joined before the vectors are read.
    for (std::thread& t : desks) t.join();
    QSet<int> all;
    for (const auto& list : numbers) {
        for (int n : list) all.insert(n);
    }
    // Twelve distinct numbers out of twelve sales means no number was handed out twice. The loop
    // below requires exactly 42 through 53, with no gaps.
    EXPECT_EQ(all.size(), 2 * kEach);
    for (int n = 42; n < 42 + 2 * kEach; ++n) EXPECT_TRUE(all.contains(n)) << n;
    EXPECT_EQ(count(db.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41 + 2 * kEach);
    data::Transaction tr(db.db());
    mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
    mrx::test::expectControlFindsNothing(tr);
}

// With MAKDUR "E", a MAKNO already filed at the same desk on a 2026 TAHSIL row is still used, but
// the result carries kReceiptNumberUsed.
TEST_F(CreditSaleTest, AReceiptNumberUsedThisYearAtTheDeskWarnsAndRecords) {
    // Number 42 of desk 1 in 2026 and number 43 of desk 2: only the first counts.
    run(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
                 "VALUES ('1',1,900001,'2026-01-05','N',1,0,42,'N',0,'E')");
    run(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
                 "VALUES ('1',1,900002,'2026-01-05','N',2,0,43,'N',0,'E')");
    CreditSaleRules e = rules();
    e.MAKDUR = QStringLiteral("E");
    const CreditSaleResult used = KAYITISLEMI(db.db(), sale(Make::Manas, "Nakit"), e);
    EXPECT_TRUE(used.recorded);
    EXPECT_EQ(used.MAKNO, 42);
    EXPECT_EQ(used.warning, kReceiptNumberUsed);
    // The next sale takes 43. That number exists only at desk 2, so there is no warning.
    const CreditSaleResult fresh = KAYITISLEMI(db.db(), sale(Make::Baylan, "Nakit"), e);
    EXPECT_TRUE(fresh.recorded);
    EXPECT_EQ(fresh.MAKNO, 43);
    EXPECT_TRUE(fresh.warning.isEmpty());
}

// The text is built from ABONENO, SAYACNO, THSFISNO, MAKNO, the first letter of ODEME, the date as
// dd.MM.yyyy and T with thousands grouping. IZLKAYNO1 and IZLKAYNO2 carry THSFISNO and MAKNO.
TEST(CreditAuditEntry, NamesTheMeterByMake) {
    CreditSaleInput in;
    in.ABONENO = 3001;
    in.SAYACNO = QStringLiteral("5678");
    in.ODEME = QStringLiteral("Nakit");
    in.TARIH = QDate(2026, 3, 14);
    in.T = m("1.250,50");
    CreditSaleResult r;
    r.THSFISNO = 812;
    r.MAKNO = 42;
    const session::AuditEntry manas = creditAuditEntry(in, r);
    EXPECT_EQ(manas.IZLACIK, QStringLiteral("Mükellef No:3001 Cihaz No:5678 Ths Fiş No:812 Mak No:42 Ödeme Türü:N "
                                            "Tarih:14.03.2026 Tutar:1.250,50"));
    EXPECT_EQ(manas.IZLBOLUM, QStringLiteral("KREDİ YÜKL"));
    EXPECT_EQ(manas.IZLTUR, QStringLiteral("Y"));
    EXPECT_EQ(manas.IZLKAYNO1, 812);
    EXPECT_EQ(manas.IZLKAYNO2, 42);
    // With Make::Baylan the meter label changes from "Cihaz No" to "Sayaç No". The 200-character
    // SAYACNO shows that IZLACIK is cut to 150 characters.
    in.make = Make::Baylan;
    in.SAYACNO = QString(200, QLatin1Char('9'));
    const session::AuditEntry baylan = creditAuditEntry(in, r);
    EXPECT_TRUE(baylan.IZLACIK.startsWith(QStringLiteral("Mükellef No:3001 Sayaç No:999")));
    EXPECT_EQ(baylan.IZLACIK.size(), 150);
}

// --- the receipt ---------------------------------------------------------------

class CreditReceiptTest : public CreditSaleTest {
protected:
    // The layout starts from the default and overrides KDVDUR, GECDUR, YAZSEK (the number of
    // copies in these tests), the closing text, ARALIK and FNTSIZE. saveLayout's result is
    // ignored.
    void layout(const char* kdvdur, const char* gecdur, const char* yazsek, int aralik = 0) {
        admin::LayoutRow row = admin::defaultReceiptLayout();
        row.texts["KDVDUR"] = QString::fromLatin1(kdvdur);
        row.texts["GECDUR"] = QString::fromLatin1(gecdur);
        row.texts["YAZSEK"] = QString::fromLatin1(yazsek);
        row.texts["ACK1"] = QStringLiteral("Teşekkür ederiz");
        row.numbers["ACK1_1"] = 20;
        row.numbers["ACK1_2"] = 30;
        row.numbers["ARALIK"] = aralik;
        row.numbers["FNTSIZE"] = 12;
        data::Transaction tr(db.db());
        (void)admin::saveLayout(tr, row);
        tr.commit();
    }
    // Returns the text only when exactly one sheet comes back. Otherwise it returns an empty
    // string, so the line checks fail.
    QString page(const CreditSaleInput& sold, const CreditSaleResult& recorded, print::PageFont* font = nullptr) {
        data::Transaction tr(db.db());
        const CreditReceipt receipt = creditReceipt(
            tr, {sold, recorded, QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Çarşı Mah. Su Sk. K.No:4"),
                 QStringLiteral("12,500"), QStringLiteral("Kasiyer")});
        if (font) *font = receipt.font;
        return receipt.sheets.size() == 1 ? receipt.sheets.front().toText() : QString();
    }
    // Only TARIH, ABONENO and the line amounts of this sale show up in the expected page lines.
    CreditSaleInput in = sale(Make::Manas, "Nakit");
    // The result is never written to the database. The receipt prints its MAKNO 42 straight from
    // these values.
    CreditSaleResult r = [] {
        CreditSaleResult x;
        x.recorded = true;
        x.MAKNO = 42;
        x.THSFISNO = 812;
        return x;
    }();
};

// With no layout saved, creditReceipt returns no sheet at all.
TEST_F(CreditReceiptTest, NoLayoutNoSheet) {
    data::Transaction tr(db.db());
    const CreditReceipt receipt = creditReceipt(tr, {in, r, {}, {}, {}, {}});
    EXPECT_TRUE(receipt.sheets.empty());
}

// Fixed rows are checked: page number and MAKNO at column 51, the date on row 3, ABONENO, name and
// address on rows 4–6, the body on row 9, VAT on row 10, volume on row 11, the total on row 17,
// the words on row 18 and the cashier on row 19.
TEST_F(CreditReceiptTest, OneCopyAsText) {
    layout("H", "H", "1");
    print::PageFont font;
    const QStringList lines = page(in, r, &font).split('\n');
    ASSERT_GE(lines.size(), 21);
    EXPECT_EQ(lines[0], QString(51, ' ') + "Sf:1");
    EXPECT_EQ(lines[1], QString(51, ' ') + "42");
    EXPECT_EQ(lines[3], QString(51, ' ') + "14.03.2026");
    EXPECT_EQ(lines[4], QString(10, ' ') + "3001");
    EXPECT_EQ(lines[5], QString(10, ' ') + "Ayşe Yılmaz");
    EXPECT_EQ(lines[6], QString(10, ' ') + "Çarşı Mah. Su Sk. K.No:4");
    // Lines without their VAT, the VAT below with "Kdv Tutarı:" (KDVDUR and GECDUR "H").
    EXPECT_EQ(lines[9], " Su Tüketim Ücreti (Kredi)" + QString(54 - 26, ' ') + "      46,80");
    // The label is padded to column 54, then the amount is right-aligned in 11 columns, as on the
    // body row.
    EXPECT_EQ(lines[10], " Kdv Tutarı:3,20 " + QString(54 - 17, ' ') + "       3,20");
    EXPECT_EQ(lines[11], " (Yüklenen Miktar:12,500 m3)");
    EXPECT_EQ(lines[17], QString(50, ' ') + "      50,00");
    EXPECT_EQ(lines[18], QString(8, ' ') + "Elli.TL");
    EXPECT_EQ(lines[19], QString(8, ' ') + "Kasiyer");
    EXPECT_EQ(lines[20], QString(30, ' ') + "Teşekkür ederiz");
    // FNTSIZE 12 gives size 12. The two flags are taken as the default layout sets them.
    EXPECT_EQ(font, (print::PageFont{12, true, false}));
}

struct VatCase {
    const char* kdvdur;
    const char* gecdur;
    const char* body;  // the amount of the body line
    const char* vat;   // the VAT line's text; "" none
};

// In these cases equal KDVDUR and GECDUR label the VAT line "Kdv Tutarı:3,20", and differing ones
// label it "Katma Değer Vergisi". "T" folds the VAT into the body (46,80 + 3,20 = 50,00), leaves
// out the VAT line and moves the volume line up to row 10.
TEST_F(CreditReceiptTest, VatLineFollowsTheLayout) {
    const std::vector<VatCase> cases = {
        {"H", "H", "46,80", "Kdv Tutarı:3,20 "},
        {"H", "F", "46,80", "Katma Değer Vergisi"},
        {"F", "F", "46,80", "Kdv Tutarı:3,20 "},
        {"F", "H", "46,80", "Katma Değer Vergisi"},
        {"T", "H", "50,00", ""},  // VAT in the line's amount
    };
    for (const VatCase& c : cases) {
        SCOPED_TRACE(std::string(c.kdvdur) + c.gecdur);
        // The earlier case's layout is cleared first, so only this case's layout is found.
        run(db.db(), "DELETE FROM FORMTAN");
        layout(c.kdvdur, c.gecdur, "1");
        const QStringList lines = page(in, r).split('\n');
        ASSERT_GE(lines.size(), 12);
        EXPECT_TRUE(lines[9].endsWith(QString::fromUtf8(c.body))) << lines[9].toStdString();
        if (*c.vat) {
            EXPECT_TRUE(lines[10].startsWith(' ' + QString::fromUtf8(c.vat))) << lines[10].toStdString();
            EXPECT_TRUE(lines[10].endsWith(QStringLiteral("3,20")));
            EXPECT_EQ(lines[11], " (Yüklenen Miktar:12,500 m3)");
        } else {
            EXPECT_EQ(lines[10], " (Yüklenen Miktar:12,500 m3)");
        }
    }
}

// The volume line is left out when V is 0, and also when the saved layout's ENDDUR is "A".
TEST_F(CreditReceiptTest, NoVolumeLineWithoutVolumeOrWithAnotherReadingPlace) {
    layout("H", "H", "1");
    in.V = 0;
    EXPECT_FALSE(page(in, r).contains(QStringLiteral("Yüklenen Miktar")));
    in.V = 12.5;
    run(db.db(), "UPDATE FORMTAN SET ENDDUR='A'");
    EXPECT_FALSE(page(in, r).contains(QStringLiteral("Yüklenen Miktar")));
}

// YAZSEK "2" with ARALIK 24 repeats the whole page 24 rows lower; each checked row of the first
// copy recurs at its position + 24.
TEST_F(CreditReceiptTest, TwoCopiesOneBelowTheOther) {
    layout("H", "H", "2", 24);
    const QStringList lines = page(in, r).split('\n');
    ASSERT_GE(lines.size(), 24 + 21);
    for (int shift : {0, 24}) {
        SCOPED_TRACE(shift);
        EXPECT_EQ(lines[shift], QString(51, ' ') + "Sf:1");
        EXPECT_EQ(lines[shift + 1], QString(51, ' ') + "42");
        EXPECT_TRUE(lines[shift + 9].startsWith(QStringLiteral(" Su Tüketim Ücreti (Kredi)")));
        EXPECT_EQ(lines[shift + 11], " (Yüklenen Miktar:12,500 m3)");
        EXPECT_EQ(lines[shift + 18], QString(8, ' ') + "Elli.TL");
    }
}

// A bank sale has MAKNO 0, so the row that shows 42 for a cash sale stays blank. Its BELGENO 8 is
// not printed there.
TEST_F(CreditReceiptTest, ABankSalePrintsNoReceiptNumber) {
    layout("H", "H", "1");
    r.MAKNO = 0;
    r.BELGENO = 8;
    const QStringList lines = page(in, r).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].trimmed().isEmpty());
}

}  // namespace
}  // namespace mrx::water::credit
