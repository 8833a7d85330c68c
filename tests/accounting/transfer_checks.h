#pragma once
// What the tests of the collection transfer read back from both databases:
// the voucher lines written, what a refusal must leave unchanged, and the
// invariants every successful transfer keeps.

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "accounting/transfer/collection_transfer.h"
#include "data/database.h"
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

// The invariants of the books after any number of successful transfers:
// each dispatch has one voucher that balances, whose revenue side is the
// dispatch's total and the total of the collections it marked; its refund
// line is the refunds booked with it; its note carries the bank line; no
// collection is marked with a dispatch that does not exist.
inline void expectConsistent(TransferDatabases& d) {
    data::Database& acc = d.accounting.db();
    data::Database& main = d.main.db();
    data::Transaction tr(main);
    data::Statement dispatches(tr, "SELECT IRSNO,TUTAR,YEVKAYNO,HYEVKAYNO FROM IRSALIYE WHERE IRTUR='2'");
    int count = 0;
    while (dispatches.next()) {
        ++count;
        const int irsno = dispatches.integer("IRSNO");
        SCOPED_TRACE("IRSNO " + std::to_string(irsno));
        const bool preparatory = dispatches.integer("YEVKAYNO") == 0;
        const int kayno = preparatory ? dispatches.integer("HYEVKAYNO") : dispatches.integer("YEVKAYNO");
        const std::string header = preparatory ? "HYEVMIYE" : "YEVMIYE";
        const std::string lines = preparatory ? "HMUHHAR" : "MUHHAR";
        ASSERT_GT(kayno, 0);
        EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM " + header + " WHERE KAYNO=:K", kayno), 1);
        EXPECT_EQ(moneyOf(acc, "SELECT SUM(BORC) FROM " + lines + " WHERE KAYNO=:K", kayno),
                  moneyOf(acc, "SELECT SUM(ALACAK) FROM " + lines + " WHERE KAYNO=:K", kayno));
        const Money total = dispatches.money("TUTAR");
        EXPECT_EQ(moneyOf(acc,
                          "SELECT SUM(ALACAK) FROM " + lines +
                              " WHERE KAYNO=:K AND HKOD NOT IN ('100','108.01') AND HKOD NOT LIKE '800.%'",
                          kayno),
                  total);
        EXPECT_EQ(moneyOf(main, "SELECT SUM(TUTAR) FROM TAHSIL WHERE IRSNO=:K", irsno), total);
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
    }
    tr.commit();
    EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM YEVMIYE") + countOf(acc, "SELECT COUNT(*) FROM HYEVMIYE"), count);
    EXPECT_EQ(countOf(main, "SELECT COUNT(*) FROM TAHSIL T WHERE T.IRSNO>0 AND NOT EXISTS"
                            " (SELECT 1 FROM IRSALIYE I WHERE I.IRSNO=T.IRSNO)"),
              0);
}

}  // namespace mrx::accounting::test
