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

// A line as a test compares it before and after.
struct LineState {
    int TEKSICNO, HARNO, THKFISNO, THSFISNO;
    Money TUTAR, KDV;
    QDate VTAR;
    QString YIL;
    int DONEM;
    auto operator<=>(const LineState&) const = default;
};
// A header as a test compares it.
struct HeaderState {
    Money TUTAR;
    int IRSNO;
    QString THSDUR;
    auto operator<=>(const HeaderState&) const = default;
};

struct Snapshot {
    std::map<std::pair<int, int>, LineState> lines;      // (TEKSICNO, HARNO)
    std::map<std::pair<int, int>, HeaderState> headers;  // (TEKSICNO, THKFISNO)
};

inline Snapshot snapshot(data::Database& db) {
    Snapshot s;
    data::Transaction tr(db, {.readOnly = true});
    data::Statement l(tr, "SELECT TEKSICNO,HARNO,THKFISNO,THSFISNO,TUTAR,KDV,VTAR,YIL,DONEM FROM THKTHS");
    while (l.next()) {
        s.lines[{l.integer(0), l.integer(1)}] = {l.integer(0), l.integer(1), l.integer(2), l.integer(3),
                                                 l.money(4), l.money(5), l.date(6), l.text(7).trimmed(),
                                                 l.integer(8)};
    }
    data::Statement h(tr, "SELECT TEKSICNO,THKFISNO,TUTAR,COALESCE(IRSNO,0),THSDUR FROM TAHAK");
    while (h.next()) {
        s.headers[{h.integer(0), h.integer(1)}] = {h.money(2), h.integer(3), h.text(4).trimmed()};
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
    run(db, "UPDATE TAHAK T SET TUTAR=(SELECT SUM(TUTAR+KDV) FROM THKTHS H WHERE H.THKFISNO=T.THKFISNO)");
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

    // Loads the set the way the screen does and saves it.
    restructuring::SaveRequest loaded(data::Transaction& tr, int choice, QString day = "02", QString month = "02",
                                      QString year = "2015") {
        restructuring::RestructuringWork work(tr, key, rules(), today, DateTime::of(today, QTime(10, 0)));
        work.THKDOLDUR();
        restructuring::SaveRequest rq{key, work.lines(), work.rows(), choice, day, month, year, today,
                                      "Hüseyin Güneş"};
        work.GECBOSALT();
        return rq;
    }
    restructuring::SaveResult save(int choice) {
        data::Transaction tr(db.db());
        const restructuring::SaveRequest rq = loaded(tr, choice);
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
            ASSERT_NE(now, after.lines.end()) << "paid line " << l.HARNO << " removed";
            EXPECT_EQ(now->second, l) << "paid line " << l.HARNO << " changed";
        }
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK E JOIN THKTHS H ON(H.TEKSICNO=E.TEKSICNO AND "
                                     "H.HARNO=E.HARNO) WHERE H.THSFISNO>0"),
                  0)
            << "a paid line archived";
        EXPECT_EQ(after.lines.at({11, 9031}), before.lines.at({11, 9031}));
        expectEveryRestructuringBalanced();
    }

    // Every restructuring still archived: its accrual's TUTAR is Σ its
    // instalments and Σ archived (TUTAR + KDV) + Σ uplifts + the increase of
    // its instalment choice, the uplifts worked out again from the archive.
    void expectEveryRestructuringBalanced() {
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement made(tr,
                             "SELECT T.TUR,T.TEKSICNO,T.MUKNO,T.YFISNO,T.TUTAR,"
                             "(SELECT SUM(H.TUTAR+H.KDV) FROM THKTHS H WHERE H.YFISNO=T.YFISNO) S,"
                             "(SELECT MAX(H.YTAKNO) FROM THKTHS H WHERE H.YFISNO=T.YFISNO) N,"
                             "(SELECT SUM(E.TUTAR+E.KDV) FROM ESTHK E WHERE E.YFISNO=T.YFISNO) A"
                             " FROM TAHAK T WHERE T.YFISNO>0 AND T.THKTUR='6'"
                             " AND EXISTS(SELECT 1 FROM ESTHK E WHERE E.YFISNO=T.YFISNO)");
        while (made.next()) {
            const RestructuringKey saved{made.text(0).trimmed(), made.integer(1), made.integer(2), made.integer(3)};
            SCOPED_TRACE(saved.YFISNO);
            const auto rows = restructuring::buildRows(restructuring::readArchivedSet(tr, saved), saved.TUR, rules(),
                                                       today, DateTime::of(today, QTime(10, 0)));
            const restructuring::PlanTotals t = restructuring::ALTTOPLAM(rows);
            const auto choice = restructuring::choiceIndexOfCount(made.integer(6));
            ASSERT_TRUE(choice);
            const auto amounts = restructuring::instalmentAmounts(
                restructuring::instalmentChoices().at(static_cast<std::size_t>(*choice)), t.YTUTAR);
            EXPECT_EQ(made.money(4), amounts.total);
            EXPECT_EQ(made.money(4), made.money(5));
            EXPECT_EQ(made.money(4), made.money(7) + t.FARK + amounts.increase);
        }
    }

    // The saved accrual: TUTAR = Σ instalments = Σ archived (TUTAR + KDV) +
    // Σ uplifts + the instalment increase.
    void expectBalanced(const restructuring::SaveRequest& rq, const restructuring::SaveResult& saved) {
        const restructuring::PlanTotals t = restructuring::ALTTOPLAM(rq.rows);
        const auto amounts = restructuring::instalmentAmounts(
            restructuring::instalmentChoices().at(static_cast<std::size_t>(rq.choice)), t.YTUTAR);
        const std::string yf = std::to_string(saved.YFISNO);
        const Money tutar = moneyOf(db.db(), "SELECT TUTAR FROM TAHAK WHERE YFISNO=" + yf);
        EXPECT_EQ(tutar, moneyOf(db.db(), "SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE YFISNO=" + yf));
        EXPECT_EQ(tutar, moneyOf(db.db(), "SELECT SUM(TUTAR+KDV) FROM ESTHK WHERE YFISNO=" + yf) + t.FARK +
                             amounts.increase);
    }

    TempDatabase db;
    Snapshot before;
    QDate today{2026, 12, 13};
    RestructuringKey key{"6", 10, 10, 0};
    restructuring::Actor actor{{"ayse", "Ayşe Kaya"}, true, 3, "Ayşe Kaya"};
};

}  // namespace mrx::test
