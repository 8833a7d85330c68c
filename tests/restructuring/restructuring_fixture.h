#pragma once
// A taxpayer's debts for restructuring tests, and the checks every test
// ends with.
//
// Registry number 10, revenue type "6" (MUKNO 10):
//  - whole accrual 501 (THSDUR "T", IRSNO 33): 118.00 (100 + 18 VAT) due
//    15.01.2014, 50.00 due 10.04.2014, 70.00 due 15.06.2014 (after the cut-off),
//    30.00 due 10.10.2013 already paid;
//  - line accrual 502: 200.00 due 20.03.2012, 80.00 due 20.05.2013 in an
//    instalment plan, 40.00 due 20.02.2014;
//  - whole accrual 503 (THSDUR empty, IRSNO 44): 60.00 due 01.12.2013;
//  - lines 9011 and 9013 are under enforcement file 990, and 9001 and they
//    carry other modules' columns (a whole row comes back or the test fails);
//  - registry number 11 has an open line of the same type, never touched.

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/database.h"
#include "data/generators.h"
#include "restructuring/plan/restructuring_actions.h"
#include "restructuring/plan/restructuring_save.h"
#include "restructuring/plan/restructuring_work.h"
#include "session/accounts.h"
#include "support/test_db.h"

namespace mrx::test {

using restructuring::RestructuringKey;

inline void run(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

inline int scalarOf(data::Database& db, const std::string& sql) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    st.one();
    return st.integer(0);
}

inline Money moneyOf(data::Database& db, const std::string& sql) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    st.one();
    return st.money(0);
}

// A line as a test compares it before and after: the whole row, each column
// by name ("ICRANO=990|"), NULL apart from 0.
struct LineState {
    int THSFISNO = 0;
    std::string row;
    auto operator<=>(const LineState&) const = default;
};
inline void PrintTo(const LineState& l, std::ostream* os) { *os << l.row; }
// A header as a test compares it.
struct HeaderState {
    Money TUTAR;
    int IRSNO;
    QString THSDUR;
    QDate TARIH;
    QString THKTUR;
    auto operator<=>(const HeaderState&) const = default;
};

struct Snapshot {
    std::map<std::pair<int, int>, LineState> lines;      // (TEKSICNO, HARNO)
    std::map<std::pair<int, int>, HeaderState> headers;  // (TEKSICNO, THKFISNO)
};

inline Snapshot snapshot(data::Database& db) {
    Snapshot s;
    data::Transaction tr(db, {.readOnly = true});
    data::Statement l(tr, "SELECT * FROM THKTHS");
    while (l.next()) {
        LineState line{l.integer("THSFISNO"), {}};
        for (int c = 0; c < l.columnCount(); ++c) {
            line.row += l.columnName(c) + "=" + (l.isNull(c) ? std::string("<null>") : l.text(c).toStdString()) + "|";
        }
        s.lines[{l.integer("TEKSICNO"), l.integer("HARNO")}] = std::move(line);
    }
    data::Statement h(tr, "SELECT TEKSICNO,THKFISNO,TUTAR,COALESCE(IRSNO,0),THSDUR,TARIH,THKTUR FROM TAHAK");
    while (h.next()) {
        s.headers[{h.integer(0), h.integer(1)}] = {h.money(2), h.integer(3), h.text(4).trimmed(), h.date(5),
                                                   h.text(6).trimmed()};
    }
    return s;
}

// An accrual header of revenue type "6" for registry number `teksicno`.
inline void addHeader(data::Database& db, int thkfisno, const char* thsdur, int irsno, int teksicno = 10) {
    run(db, "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR,THKTUR,YFISNO,IRSNO)"
            " VALUES ('6'," + std::to_string(teksicno) + "," + std::to_string(thkfisno) + "," +
                (*thsdur ? "'" + std::string(thsdur) + "'" : std::string("NULL")) + ",'2012-01-02'," +
                std::to_string(teksicno) + ",'Çevre Düzenleme',0,'1',0," +
                (irsno ? std::to_string(irsno) : std::string("NULL")) + ")");
}

// A line of account "01"; the header's TUTAR is set by addTaxpayerDebts.
inline void addLine(data::Database& db, int thkfisno, int harno, const char* vtar, const char* tutar, const char* kdv,
                    int thsfisno = 0, int takfisno = 0, int teksicno = 10) {
    const std::string year = std::string(vtar).substr(0, 4);
    run(db, "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,"
            "ILGNO,THSFISNO,TAKFISNO,YFISNO,YTAKNO) VALUES (" +
                std::to_string(teksicno) + "," + std::to_string(harno) + "," + std::to_string(thkfisno) + ",'6'," +
                std::to_string(teksicno) + ",'" + vtar + "','" + year + "',1,'01'," + tutar + "," + kdv + ",0,7," +
                std::to_string(thsfisno) + "," + std::to_string(takfisno) + ",0,0)");
}

// The debts described at the top of this file.
inline void addTaxpayerDebts(data::Database& db) {
    run(db, "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','01','Genel Tahakkuk Geliri','E','1')");
    run(db, "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','00','Yapılandırma','E','1')");
    addHeader(db, 501, "T", 33);
    addHeader(db, 502, "A", 0);
    addHeader(db, 503, "", 44);
    addLine(db, 501, 9001, "2014-01-15", "100", "18");
    addLine(db, 501, 9002, "2014-04-10", "50", "0");
    addLine(db, 501, 9003, "2014-06-15", "70", "0");
    addLine(db, 501, 9004, "2013-10-10", "30", "0", 77);
    addLine(db, 502, 9011, "2012-03-20", "200", "0");
    addLine(db, 502, 9012, "2013-05-20", "80", "0", 0, 5);
    addLine(db, 502, 9013, "2014-02-20", "40", "0");
    addLine(db, 503, 9021, "2013-12-01", "60", "0");
    addHeader(db, 504, "A", 0, 11);
    addLine(db, 504, 9031, "2013-01-01", "25", "0", 0, 0, 11);
    // Lines 9011 and 9013 are under enforcement file 990; the lines carry
    // what other modules of the suite write beside the amounts.
    run(db, "UPDATE THKTHS SET ICRANO=990,EICRNO=4,THKACIK='İcra Dosyası 990',TIP='IC',SEQ='A-17',TAKNO=0,"
            "MAKNO=0,BELGENO=0 WHERE HARNO IN (9011,9013)");
    run(db, "UPDATE THKTHS SET THKTAR='2014-01-02',TEFE=1.5,KISAKOD='ÇTV',GEC=2.25,ETAK='E1' WHERE HARNO=9001");
    run(db, "UPDATE TAHAK T SET TUTAR=(SELECT SUM(TUTAR+KDV) FROM THKTHS H WHERE H.THKFISNO=T.THKFISNO)");
    // The accrual dispatches that marked 501 and 503.
    run(db, "INSERT INTO IRSALIYE (IRSNO,YIL,TUR,IRTUR) VALUES (33,'2014','6','1')");
    run(db, "INSERT INTO IRSALIYE (IRSNO,YIL,TUR,IRTUR) VALUES (44,'2014','6','1')");
    run(db, "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (10,'G','Ali','Veli','Hasan','12345678901')");
}

class RestructuringTest : public testing::Test {
protected:
    void SetUp() override {
        addTaxpayerDebts(db.db());
        before = snapshot(db.db());
    }

    void header(int thkfisno, const char* thsdur, int irsno, int teksicno = 10) {
        addHeader(db.db(), thkfisno, thsdur, irsno, teksicno);
    }
    void line(int thkfisno, int harno, const char* vtar, const char* tutar, const char* kdv, int thsfisno = 0,
              int takfisno = 0, int teksicno = 10) {
        addLine(db.db(), thkfisno, harno, vtar, tutar, kdv, thsfisno, takfisno, teksicno);
    }

    [[nodiscard]] SurchargeRules rules() {
        data::Transaction tr(db.db(), {.readOnly = true});
        return session::loadSurchargeRules(tr, SurchargeSettings{});
    }

    // Loads the set of `who` (the fixture's taxpayer unless told) the way the
    // screen does and saves it.
    restructuring::SaveRequest loaded(data::Transaction& tr, int choice, QString day = "02", QString month = "02",
                                      QString year = "2015") {
        return loadedFor(tr, key, choice, std::move(day), std::move(month), std::move(year));
    }
    restructuring::SaveRequest loadedFor(data::Transaction& tr, const RestructuringKey& who, int choice,
                                         QString day = "02", QString month = "02", QString year = "2015") {
        restructuring::RestructuringWork work(tr, who, rules(), today, DateTime::of(today, QTime(10, 0)));
        work.THKDOLDUR();
        restructuring::SaveRequest rq{who, work.lines(), work.rows(), choice, day, month, year, today,
                                      "Hüseyin Güneş"};
        work.GECBOSALT();
        return rq;
    }
    restructuring::SaveResult save(int choice) { return saveFor(key, choice); }
    restructuring::SaveResult saveFor(const RestructuringKey& who, int choice) {
        data::Transaction tr(db.db());
        const restructuring::SaveRequest rq = loadedFor(tr, who, choice);
        restructuring::SaveResult result = restructuring::KAYITISLEMI(tr, rq, actor, "Ali Veli");
        tr.commit();
        return result;
    }

    // What holds after every test: every header's TUTAR is the sum of its
    // lines; no line paid before the test was removed or changed.
    void TearDown() override {
        const Snapshot after = snapshot(db.db());
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement st(tr,
                           "SELECT T.TEKSICNO,T.THKFISNO,T.TUTAR,(SELECT SUM(H.TUTAR+H.KDV) FROM THKTHS H"
                           " WHERE H.TEKSICNO=T.TEKSICNO AND H.THKFISNO=T.THKFISNO AND H.TUR=T.TUR) S FROM TAHAK T");
        while (st.next()) {
            EXPECT_EQ(st.money(2), st.money(3)) << "header " << st.integer(1) << " of " << st.integer(0);
        }
        for (const auto& [at, l] : before.lines) {
            if (l.THSFISNO == 0) continue;
            const auto now = after.lines.find(at);
            ASSERT_NE(now, after.lines.end()) << "paid line " << at.second << " removed";
            EXPECT_EQ(now->second, l) << "paid line " << at.second << " changed";
        }
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK E JOIN THKTHS H ON(H.TEKSICNO=E.TEKSICNO AND "
                                     "H.HARNO=E.HARNO) WHERE H.THSFISNO>0"),
                  0)
            << "a paid line archived";
        EXPECT_EQ(after.lines.at({11, 9031}), before.lines.at({11, 9031}));
        expectEveryRestructuringBalanced();
    }

    // Every restructuring still archived: its accrual's TUTAR is the sum of
    // its instalments, numbered 1 … n, none below a kuruş and the last not
    // below the others.
    void expectEveryRestructuringBalanced() {
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement made(tr,
                             "SELECT T.YFISNO,T.TUTAR,"
                             "(SELECT SUM(H.TUTAR+H.KDV) FROM THKTHS H WHERE H.YFISNO=T.YFISNO),"
                             "(SELECT COUNT(*) FROM THKTHS H WHERE H.YFISNO=T.YFISNO),"
                             "(SELECT MAX(H.YTAKNO) FROM THKTHS H WHERE H.YFISNO=T.YFISNO),"
                             "(SELECT MIN(H.TUTAR) FROM THKTHS H WHERE H.YFISNO=T.YFISNO),"
                             "(SELECT MAX(H.TUTAR) FROM THKTHS H WHERE H.YFISNO=T.YFISNO AND H.YTAKNO<(SELECT "
                             "MAX(L.YTAKNO) FROM THKTHS L WHERE L.YFISNO=T.YFISNO)),"
                             "(SELECT H.TUTAR FROM THKTHS H WHERE H.YFISNO=T.YFISNO AND H.YTAKNO=(SELECT "
                             "MAX(L.YTAKNO) FROM THKTHS L WHERE L.YFISNO=T.YFISNO))"
                             " FROM TAHAK T WHERE T.YFISNO>0 AND T.THKTUR='6'"
                             " AND EXISTS(SELECT 1 FROM ESTHK E WHERE E.YFISNO=T.YFISNO)");
        while (made.next()) {
            SCOPED_TRACE(made.integer(0));
            EXPECT_EQ(made.money(1), made.money(2)) << "TUTAR is the sum of the instalments";
            EXPECT_EQ(made.integer(3), made.integer(4)) << "numbered 1 … n";
            EXPECT_GE(made.money(5), Money::fromKurus(1)) << "no instalment below a kuruş";
            if (!made.isNull(6)) {
                EXPECT_GE(made.money(7), made.money(6)) << "the last takes the rest";
            }
        }
    }

    // A saved restructuring as worked out by hand: its accrual's TUTAR and
    // its instalment lines in order, as runs of equal amounts, the first and
    // the last due date; each due date two months after the one before.
    struct Run {
        int count;
        const char* amount;
    };
    void expectPlan(int yfisno, const char* total, const std::vector<Run>& runs, QDate first, QDate last) {
        const std::string yf = std::to_string(yfisno);
        EXPECT_EQ(moneyOf(db.db(), "SELECT TUTAR FROM TAHAK WHERE YFISNO=" + yf), *parseMoney(total));
        std::vector<std::pair<QDate, Money>> lines;
        {
            data::Transaction tr(db.db(), {.readOnly = true});
            data::Statement st(tr, "SELECT VTAR,TUTAR+KDV FROM THKTHS WHERE YFISNO=" + yf + " ORDER BY YTAKNO");
            while (st.next()) lines.emplace_back(st.date(0), st.money(1));
        }
        std::vector<Money> expected;
        for (const Run& r : runs) expected.insert(expected.end(), static_cast<std::size_t>(r.count), *parseMoney(r.amount));
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(lines[i].second, expected[i]);
            if (i > 0) {
                EXPECT_EQ(lines[i].first, lines[i - 1].first.addMonths(2));
            }
        }
        EXPECT_EQ(lines.front().first, first);
        EXPECT_EQ(lines.back().first, last);
    }

    // The saved accrual's TUTAR is the sum of its instalments.
    void expectBalanced(const restructuring::SaveResult& saved) {
        const std::string yf = std::to_string(saved.YFISNO);
        const Money tutar = moneyOf(db.db(), "SELECT TUTAR FROM TAHAK WHERE YFISNO=" + yf);
        EXPECT_EQ(tutar, saved.TUTAR);
        EXPECT_EQ(tutar, moneyOf(db.db(), "SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE YFISNO=" + yf));
    }

    TempDatabase db;
    Snapshot before;
    QDate today{2026, 12, 13};
    RestructuringKey key{"6", 10, 10, 0};
    restructuring::Actor actor{{"ayse", "Ayşe Kaya"}, true, 3, "Ayşe Kaya"};
};

}  // namespace mrx::test
