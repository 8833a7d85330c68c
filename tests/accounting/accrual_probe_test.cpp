// Edge cases of an accrual handed to accounting and paid in part afterwards:
// a second part paid on the remainder, a voucher with VAT, and a payment
// meeting an accrual transfer cut between its two phases.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "accrual_transfer_fixture.h"
#include "data/db_trouble.h"
#include "data/distributed.h"
#include "desk/debts/accrual_split.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;

// Pays `paid` of the open line HARNO `harno` of voucher `thkfisno` (record
// 9001, subscriber 11, water) with collection voucher `thsfisno`, as the
// collection screen does through its work line `gecno`.
std::string literal(Money amount) { return formatMoney(amount, MoneyFormat::Plain).replace(',', '.').toStdString(); }

desk::SplitResult payPart(data::Database& db, int gecno, int thkfisno, int harno, Money tutar, Money kdv, Money paid,
                          int thsfisno) {
    exec(db, "INSERT INTO GECTHS (USRNO,KAYNO,HARNO,THKFISNO,TUTAR,KDV,GEC,TUR,MUKNO,YHKOD) VALUES (" +
                 std::to_string(gecno) + ",1," + std::to_string(harno) + "," + std::to_string(thkfisno) + "," +
                 literal(tutar) + "," + literal(kdv) + ",0,'1',11,'01')");
    data::Transaction tr(db);
    const desk::SplitResult split = desk::TAHAKKUKBOL(
        tr, 9001, {gecno, thkfisno, harno, 11, "1", tutar, kdv, {}}, {thsfisno, thsfisno + 1000, 0}, paid);
    tr.commit();
    return split;
}

// Voucher 300 (100) or 302 (50 + VAT 9) transferred, then paid in two parts
// as a whole voucher ("T", the rest moving to a new voucher each time) or
// line by line ("A"): accounting holds the accrual once, and no transfer
// books any part of it again.
TEST(AccrualProbe, TwoPartsPaidAfterTheTransferBookNothingMore) {
    struct Case {
        int day, thkfisno, harno;
        const char *tutar, *kdv, *first, *second;
    };
    const Case cases[] = {{13, 300, 1, "100", "0", "40", "25"}, {14, 302, 3, "50", "9", "20", "15"}};
    for (const Case& c : cases) {
        for (const char* thsdur : {"T", "A"}) {
            SCOPED_TRACE(std::to_string(c.thkfisno) + thsdur);
            AccrualDatabases d;
            exec(d.main.db(), std::string("UPDATE TAHAK SET THSDUR='") + thsdur + "' WHERE TUR='1'");
            const AccrualTransferRequest first = accrualRequestFor(d.main.db(), openAccrualDay(c.day));
            (void)transferAccruals(d.main.db(), d.accounting.db(), first);
            exec(d.main.db(), "ALTER SEQUENCE GEN_HARNO RESTART WITH 100");
            const desk::SplitResult once =
                payPart(d.main.db(), 900, c.thkfisno, c.harno, m(c.tutar), m(c.kdv), m(c.first), 501);
            ASSERT_GT(once.newHarno, 0);
            const int rest = once.newThkfisno > 0 ? once.newThkfisno : c.thkfisno;
            const desk::SplitResult twice =
                payPart(d.main.db(), 901, rest, once.newHarno, once.amounts.E, once.amounts.F, m(c.second), 502);
            ASSERT_GT(twice.newHarno, 0);
            expectBookedOnce(d, first);
            // The vouchers of the accrual still add up to its lines.
            EXPECT_EQ(moneyOf(d.main.db(), "SELECT SUM(TUTAR) FROM TAHAK WHERE TUR='1' AND TEKSICNO=9001"),
                      moneyOf(d.main.db(), "SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE TUR='1' AND TEKSICNO=9001"));
        }
    }
}

// An accrual transfer cut after its prepare holds the 13th's vouchers: a
// desk paying part of a whole voucher of them is stopped in the cashier's
// words and writes nothing; once settled, the payment goes through and the
// transfer is not repeated.
TEST(AccrualProbe, APartPaymentMeetingATransferInLimbo) {
    AccrualDatabases d;
    exec(d.main.db(), "UPDATE TAHAK SET THSDUR='T' WHERE THKFISNO=300 AND TUR='1'");
    {
        data::Database mainDesk = d.main.attachAgain();
        data::Database accDesk = d.accounting.attachAgain();
        data::DistributedTransaction cut(accDesk, mainDesk);
        data::executeImmediate(cut.side(0),
                               "INSERT INTO YEVMIYE (KAYNO,YEVNO,FISTUR,MTUR,TAH,YIL) VALUES (900,900,'M','T',140,'2026')");
        data::executeImmediate(cut.side(1), "UPDATE TAHAK SET IRSNO=900 WHERE TARIH='2026-12-13'");
        data::executeImmediate(cut.side(1),
                               "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR,YEVKAYNO) VALUES (900,'2026','1',140,900)");
        cut.prepare();
    }
    ASSERT_EQ(data::limboTransactions(d.main.db()).size(), 1u);
    exec(d.main.db(), "ALTER SEQUENCE GEN_HARNO RESTART WITH 100");
    const std::string before = accrualBooks(d);
    const int linesBefore = countOf(d.main.db(), "SELECT COUNT(*) FROM THKTHS");
    try {
        (void)payPart(d.main.db(), 900, 300, 1, m("100"), {}, m("40"), 501);
        ADD_FAILURE() << "paid part of an accrual a transfer in limbo holds";
    } catch (const data::DbError& e) {
        EXPECT_EQ(data::troubleOf(e), data::Trouble::InLimbo) << e.what();
    }
    EXPECT_EQ(accrualBooks(d), before);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM THKTHS"), linesBefore);
    const data::LimboOutcome settled = data::resolveLimbo(d.accounting.db(), d.main.db());
    EXPECT_EQ(settled.unresolved, 0);
    exec(d.main.db(), "DELETE FROM GECTHS WHERE USRNO=900");
    const desk::SplitResult paid = payPart(d.main.db(), 900, 300, 1, m("100"), {}, m("40"), 501);
    EXPECT_GT(paid.newThkfisno, 0);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHAK WHERE THKFISNO=:K AND IRSNO=900", paid.newThkfisno), 1);
    try {
        (void)transferAccruals(d.main.db(), d.accounting.db(), accrualRequestFor(d.main.db(), openAccrualDay(13)));
        ADD_FAILURE() << "transferred the 13th again";
    } catch (const TransferRefused& e) {
        EXPECT_STREQ(e.what(), kNoAccrualToBook);
    }
}

}  // namespace
}  // namespace mrx::accounting::test

namespace mrx::accounting::test {
namespace {

// The balance (debit less credit) of each account on the two vouchers, for
// the accounts named.
QStringList balances(data::Database& acc, int accrualKayno, int collectionKayno, const QStringList& accounts) {
    data::Transaction tr(acc);
    data::Statement st(tr, "SELECT HKOD,SUM(BORC-ALACAK) FROM (SELECT HKOD,BORC,ALACAK,KAYNO FROM MUHHAR UNION ALL "
                           "SELECT HKOD,BORC,ALACAK,KAYNO FROM HMUHHAR) WHERE KAYNO IN (:A,:C) GROUP BY HKOD");
    st.bind("A", accrualKayno).bind("C", collectionKayno);
    std::map<QString, Money> sums;
    while (st.next()) sums[st.text(0).trimmed()] = st.money(1);
    tr.commit();
    QStringList out;
    for (const QString& account : accounts) out << account + " " + formatMoney(sums[account]);
    return out;
}

// A water bill of 50 + VAT 9 accrued and handed to accounting, then paid in
// cash and that collection handed over too: the receivable clears, the
// revenue is the principal and the VAT is on its own account once.
TEST(AccrualThenCollection, TheReceivableClearsAndTheVatIsCountedOnce) {
    AccrualDatabases d;
    const AccrualTransferOutcome accrued =
        transferAccruals(d.main.db(), d.accounting.db(), accrualRequestFor(d.main.db(), openAccrualDay(14)));
    exec(d.main.db(), "UPDATE THKTHS SET THSFISNO=501 WHERE HARNO=3");
    collect(d.main.db(), 501, "N", "59", 701, "N", "2026-12-14");
    const TransferOutcome collected =
        transferCollections(d.main.db(), d.accounting.db(), requestFor(d.main.db(), openDay(14)));
    EXPECT_EQ(balances(d.accounting.db(), accrued.KAYNO, collected.KAYNO,
                       {"120.01.01", "600.01.01", "391", "102.01.01", "800.01.01", "805"}),
              QStringList({"120.01.01 0,00", "600.01.01 -50,00", "391 -9,00", "102.01.01 59,00",
                           "800.01.01 -50,00", "805 50,00"}));
    EXPECT_EQ(moneyOf(d.accounting.db(), "SELECT TAH FROM YEVMIYE WHERE KAYNO=:K", accrued.KAYNO),
              moneyOf(d.accounting.db(), "SELECT SUM(BORC) FROM MUHHAR WHERE KAYNO=:K AND HKOD LIKE '120%'",
                      accrued.KAYNO));
    EXPECT_EQ(accrued.TUTAR, m("99"));  // the dispatch still carries the accruals' totals with VAT (59 + 40)
}

}  // namespace
}  // namespace mrx::accounting::test
