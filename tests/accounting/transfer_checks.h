#pragma once
// What the tests of the collection transfer read back from both databases:
// the voucher lines written, what a refusal must leave unchanged, and the
// invariants every successful transfer keeps.

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "accounting/transfer/collection_transfer.h"
#include "data/database.h"
#include "data/distributed.h"
#include "support/lock_wait.h"
#include "transfer_fixture.h"

namespace mrx::accounting::test {

// The first column of a one-row query with an optional :K, read by `get`.
template <typename Get>
auto firstValue(data::Database& db, const std::string& sql, int key, Get get) {
    data::Transaction tr(db);
    data::Statement st(tr, sql);
    if (sql.find(":K") != std::string::npos) st.bind("K", key);
    st.one();
    const auto value = get(st);
    tr.commit();
    return value;
}

inline Money moneyOf(data::Database& db, const std::string& sql, int key = 0) {
    return firstValue(db, sql, key, [](const data::Statement& st) { return st.money(0); });
}

inline int countOf(data::Database& db, const std::string& sql, int key = 0) {
    return firstValue(db, sql, key, [](const data::Statement& st) { return st.integer(0); });
}

// The columns of the one row a query with :K gives, trimmed, joined by "|"
// (a NULL as an empty column).
inline QString rowOf(data::Database& db, const std::string& sql, int key) {
    data::Transaction tr(db);
    data::Statement st(tr, sql);
    st.bind("K", key).one();
    QStringList values;
    for (int i = 0; i < st.columnCount(); ++i) values << st.text(i).trimmed();
    tr.commit();
    return values.join('|');
}

// The message a transfer was refused with; "" when it went through.
inline QString refusalOf(const std::function<void()>& transfer) {
    try {
        transfer();
        return {};
    } catch (const TransferRefused& e) {
        return QString::fromUtf8(e.what());
    }
}

// The lines of a voucher as written, in HARNO order.
inline QStringList writtenLines(data::Database& accounting, int kayno, bool preparatory = false) {
    data::Transaction tr(accounting);
    data::Statement st(tr, std::string("SELECT HKOD,BORC,ALACAK FROM ") + (preparatory ? "HMUHHAR" : "MUHHAR") +
                               " WHERE KAYNO=:K ORDER BY HARNO");
    st.bind("K", kayno);
    QStringList out;
    while (st.next()) out << shownLine(st.text("HKOD").trimmed(), st.money("BORC"), st.money("ALACAK"));
    tr.commit();
    return out;
}

// Everything a transfer writes, counted: a refusal leaves it as it was.
inline std::string booked(TransferDatabases& d) {
    std::string out;
    for (const char* table : {"YEVMIYE", "HYEVMIYE", "MUHHAR", "HMUHHAR", "TESMUZ"}) {
        out += std::string(table) + "=" + std::to_string(countOf(d.accounting.db(), std::string("SELECT COUNT(*) FROM ") + table)) + " ";
    }
    out += "IRSALIYE=" + std::to_string(countOf(d.main.db(), "SELECT COUNT(*) FROM IRSALIYE"));
    out += " IADEIRS=" + std::to_string(countOf(d.main.db(), "SELECT COUNT(*) FROM IADEIRS"));
    out += " marked=" + std::to_string(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO>0"));
    return out;
}

// The voucher a dispatch row names: final (YEVKAYNO) or preparatory
// (HYEVKAYNO), its header and line tables.
struct DispatchedVoucher {
    int kayno = 0;
    std::string header;
    std::string lines;
};

inline DispatchedVoucher voucherOf(const data::Statement& dispatch) {
    const bool preparatory = dispatch.integer("YEVKAYNO") == 0;
    return {dispatch.integer(preparatory ? "HYEVKAYNO" : "YEVKAYNO"), preparatory ? "HYEVMIYE" : "YEVMIYE",
            preparatory ? "HMUHHAR" : "MUHHAR"};
}

// The voucher exists once and its lines balance.
inline void expectOneBalancedVoucher(data::Database& acc, const DispatchedVoucher& v) {
    ASSERT_GT(v.kayno, 0);
    EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM " + v.header + " WHERE KAYNO=:K", v.kayno), 1);
    EXPECT_EQ(moneyOf(acc, "SELECT SUM(BORC) FROM " + v.lines + " WHERE KAYNO=:K", v.kayno),
              moneyOf(acc, "SELECT SUM(ALACAK) FROM " + v.lines + " WHERE KAYNO=:K", v.kayno));
}

// Failures of the main database: the dispatch row refused after the voucher
// was written, and the main side's prepare refused (its commit trigger)
// once a dispatch of kind `irtur` is there.
inline std::vector<std::vector<std::string>> mainSideFailures(const char* irtur) {
    return {{"CREATE EXCEPTION E_TEST 'test failure'",
             "CREATE TRIGGER T_TEST FOR IRSALIYE BEFORE INSERT AS BEGIN EXCEPTION E_TEST; END"},
            {"CREATE EXCEPTION E_TEST 'test failure at commit'",
             std::string("CREATE TRIGGER T_TEST ON TRANSACTION COMMIT AS BEGIN"
                         " IF (EXISTS(SELECT 1 FROM IRSALIYE WHERE IRTUR='") +
                 irtur + "')) THEN EXCEPTION E_TEST; END"}};
}

// `transfer` meets one of those failures: the failure itself comes out (not
// a refusal, not a cut commit) and neither database holds anything in limbo.
inline void expectFailedWithoutLimbo(const std::function<void()>& transfer, data::Database& main,
                                     data::Database& accounting) {
    try {
        transfer();
        ADD_FAILURE() << "transferred";
    } catch (const TransferCut& e) {
        ADD_FAILURE() << "left in limbo: " << e.what();
    } catch (const data::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("test failure"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(data::limboTransactions(main).empty());
    EXPECT_TRUE(data::limboTransactions(accounting).empty());
}

// One transfer on this desk's attachments and one on a second desk's own,
// at the same moment: what each was refused ("" for one that went through).
inline std::pair<QString, QString> atTwoDesks(mrx::test::TempDatabase& main, mrx::test::TempDatabase& accounting,
                                              const std::function<void(data::Database&, data::Database&)>& transfer) {
    const auto refusal = [&transfer](data::Database& m, data::Database& a) {
        return refusalOf([&] { transfer(m, a); });
    };
    data::Database otherMain = main.attachAgain();
    data::Database otherAccounting = accounting.attachAgain();
    QString theirs;
    std::thread desk([&] { theirs = refusal(otherMain, otherAccounting); });
    const QString mine = refusal(main.db(), accounting.db());
    desk.join();
    return {mine, theirs};
}

// `transfer` run while another desk holds rows of `table` in its batch
// (`hold`, an uncommitted update on a connection of its own): it must wait
// at its marking until that desk commits (`commit`) or gives up; what it gave.
template <typename Transfer>
auto whileADeskHolds(mrx::test::TempDatabase& main, const std::string& table, const std::string& hold, bool commit,
                     Transfer transfer) {
    data::Database other = main.attachAgain();
    data::Database monitor = main.attachAgain();
    data::Transaction holder(other);
    data::executeImmediate(holder, hold);
    // The marking as the server holds it (named parameters become "?").
    return mrx::test::whileHeld(monitor, "UPDATE " + table + " SET IRSNO=?", transfer,
                                [&] { commit ? holder.commit() : holder.rollback(); });
}

// What every dispatch of kind `irtur` must keep: one voucher that balances,
// and `check` (dispatch number, its TUTAR, its voucher); then as many
// vouchers as dispatches, and no row of `marked` carrying a dispatch that
// does not exist.
inline void expectEveryDispatch(data::Database& main, data::Database& acc, const char* irtur, const char* marked,
                                const std::function<void(int, Money, const DispatchedVoucher&)>& check) {
    data::Transaction tr(main);
    data::Statement dispatches(tr, std::string("SELECT IRSNO,TUTAR,YEVKAYNO,HYEVKAYNO FROM IRSALIYE WHERE IRTUR='") +
                                       irtur + "'");
    int count = 0;
    while (dispatches.next()) {
        ++count;
        const int irsno = dispatches.integer("IRSNO");
        SCOPED_TRACE("IRSNO " + std::to_string(irsno));
        const DispatchedVoucher voucher = voucherOf(dispatches);
        expectOneBalancedVoucher(acc, voucher);
        check(irsno, dispatches.money("TUTAR"), voucher);
    }
    tr.commit();
    EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM YEVMIYE") + countOf(acc, "SELECT COUNT(*) FROM HYEVMIYE"), count);
    EXPECT_EQ(countOf(main, std::string("SELECT COUNT(*) FROM ") + marked +
                                " T WHERE T.IRSNO>0 AND NOT EXISTS (SELECT 1 FROM IRSALIYE I WHERE I.IRSNO=T.IRSNO)"),
              0);
}

// The invariants of the books after any number of successful transfers:
// each dispatch has one voucher that balances, whose revenue side is the
// dispatch's total and the total of the collections it marked; its refund
// line is the refunds booked with it; its note carries the bank line; no
// collection is marked with a dispatch that does not exist.
inline void expectConsistent(TransferDatabases& d) {
    data::Database& acc = d.accounting.db();
    data::Database& main = d.main.db();
    expectEveryDispatch(main, acc, "2", "TAHSIL", [&](int irsno, Money total, const DispatchedVoucher& voucher) {
        const int kayno = voucher.kayno;
        const std::string& lines = voucher.lines;
        // Revenue credits less revenue debits: every line but the money's
        // way to the bank, the card, the refunds and offsets, and the memo.
        EXPECT_EQ(moneyOf(acc,
                          "SELECT SUM(L.ALACAK-L.BORC) FROM " + lines + " L JOIN " + voucher.header +
                              " Y ON(Y.KAYNO=L.KAYNO) WHERE L.KAYNO=:K AND L.HKOD NOT IN ('100','108.01','330.99',"
                              "'330.01.01','805') AND L.HKOD NOT LIKE '800.%' AND NOT EXISTS(SELECT 1 FROM BANKA B"
                              " WHERE B.HESKOD=L.HKOD AND B.YIL=Y.YIL) AND L.HKOD NOT LIKE '108.02%'",
                          kayno),
                  total);
        EXPECT_EQ(moneyOf(main, "SELECT SUM(TUTAR) FROM TAHSIL WHERE IRSNO=:K AND THSTUR<>'İ'", irsno),
                  total);
        EXPECT_EQ(moneyOf(acc, "SELECT SUM(BORC) FROM " + lines + " WHERE KAYNO=:K AND HKOD='330.99'", kayno),
                  moneyOf(main, "SELECT SUM(O.TUTAR) FROM IADEIRS I JOIN ODEME O ON(O.ODENO=I.ODENO) WHERE I.IRSNO=:K",
                          irsno));
        if (countOf(acc, "SELECT COUNT(*) FROM TESMUZ WHERE KAYNO=:K", kayno) > 0) {
            EXPECT_EQ(moneyOf(acc, "SELECT TUTAR FROM TESMUZ WHERE KAYNO=:K", kayno),
                      moneyOf(acc,
                              "SELECT SUM(L.BORC) FROM TESMUZ T JOIN BANKA B ON(B.BANKOD=T.BANKOD AND B.YIL=T.YIL) JOIN " +
                                  lines + " L ON(L.KAYNO=T.KAYNO AND L.HKOD=B.HESKOD) WHERE T.KAYNO=:K",
                              kayno));
        }
    });
}

}  // namespace mrx::accounting::test
