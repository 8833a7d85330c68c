#pragma once
// A desk ready to record: a session on a throwaway database with desk 1
// (series "AB12", last receipt 41), the debts of the debt fixture, and a
// collection screen opened on registry record 8001 whose rows the tests
// pick. Checks of what a recording must always leave behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/collection_control_oracle.h"
#include "support/session_fixture.h"
#include "desk/debts/collection_work.h"
#include "desk/debt_fixture.h"
#include "desk/desk_test_support.h"
#include "desk/recording/recording.h"
#include "support/qt_print.h"

namespace mrx::desk::test {

inline DateTime paymentMoment() { return DateTime::of(QDate(2026, 3, 15), QTime(10, 0)); }

// A number read from the database on a connection of its own (what other
// desks see).
inline std::int64_t scalar(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::Statement st(tr, sql);
    st.one();
    return st.int64(0);
}
inline Money amount(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::Statement st(tr, sql);
    st.one();
    return st.money(0);
}

// "TUTAR/KDV/GEC" (or "TUTAR/KDV") of the lines `sql` reads.
inline std::vector<QString> lineAmounts(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::Statement st(tr, sql);
    std::vector<QString> lines;
    while (st.next()) {
        QStringList parts;
        for (int i = 0; i < st.columnCount(); ++i) parts << formatMoney(st.money(i), MoneyFormat::Plain);
        lines.push_back(parts.join('/'));
    }
    return lines;
}

// Every accrual voucher equals its lines (amount + VAT): what a split moves
// from one voucher to another is neither lost nor counted twice.
inline void expectAccrualsEqualTheirLines(data::Database& db) {
    data::Transaction tr(db);
    data::Statement st(tr,
                       "SELECT T.THKFISNO,T.TEKSICNO,T.TUTAR,(SELECT SUM(H.TUTAR+H.KDV) FROM THKTHS H"
                       " WHERE H.THKFISNO=T.THKFISNO AND H.TEKSICNO=T.TEKSICNO AND H.TUR=T.TUR) LINES FROM TAHAK T");
    while (st.next()) {
        EXPECT_EQ(st.money("TUTAR"), st.money("LINES"))
            << "accrual " << st.integer("THKFISNO") << " of record " << st.integer("TEKSICNO");
    }
}

// Two line vouchers of record 8001 not yet due (no surcharge), for the
// partial payments: 600 with lines 6001 of 30,00 and 6002 of 40,00; 700 with
// line 7001 of 100,00 and 18,00 VAT.
inline void insertPartialRows(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,600,'A','2026-01-01',55,'Kira',70)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,6001,600,'6',55,'2026-12-31','2026',1,'12',30,0,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,6002,600,'6',55,'2026-12-31','2026',2,'12',40,0,0,0)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,700,'A','2026-01-01',55,'Ruhsat',118)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,7001,700,'6',55,'2026-12-31','2026',3,'12',100,18,0,0)",
    };
    for (const char* sql : kRows) test::exec(database, sql);
}

class RecordingTest : public mrx::test::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        mrx::test::addDesk(db.db());
        insertDebtRows(db.db());
        insertPartialRows(db.db());
        session.readPrimaryKeyNames();
        useDefinitions("MAKNODUR='V', MAKDUR='E', GBHES='E'");
    }
    void TearDown() override {
        closeScreen();
        // Every voucher row equals the lines stamped with it for its revenue
        // type and subscriber, and none is without lines.
        mrx::test::expectControlFindsNothing(db.db());
        expectAccrualsEqualTheirLines(db.db());
    }

    void useDefinitions(const std::string& assignments) {
        setTanim(assignments);
        session.TANIMOKU();
    }

    // The collection screen on record 8001 (all subscribers).
    CollectionWork& openScreen() {
        work = std::make_unique<CollectionWork>(session, HandOver{kRecord, 0, false}, paymentMoment());
        return *work;
    }
    // The screen closes: its work rows go, the entry screen commits.
    void closeScreen() {
        if (!work) return;
        const int gecno = work->GECNO();
        work.reset();
        session.IBTransaction1().commitRetaining();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GECTHK WHERE USRNO=" + std::to_string(gecno)), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GECTHS WHERE USRNO=" + std::to_string(gecno)), 0);
    }

    // Picks the offered rows matching `where` (a condition on GECTHK).
    void pick(const std::string& where) {
        data::Statement st(session.IBTransaction1(),
                           "SELECT KAYNO FROM GECTHK WHERE USRNO=:G AND " + where + " ORDER BY KAYNO");
        st.bind("G", work->GECNO());
        std::vector<int> kaynos;
        while (st.next()) kaynos.push_back(st.integer("KAYNO"));
        ASSERT_FALSE(kaynos.empty()) << where;
        for (int kayno : kaynos) ASSERT_TRUE(work->picker().pick(kayno).done) << where;
    }
    void openAndPick(const std::vector<const char*>& wheres) {
        openScreen();
        for (const char* where : wheres) pick(where);
    }
    void addFreeLine(const char* tutar) { ASSERT_TRUE(work->picker().addFreeLine("30", m(tutar)).done); }
    // Sum of TUTAR + KDV + GEC of the picked rows matching `where`, as the
    // screen sees them.
    Money picked(const std::string& where) {
        data::Statement st(session.IBTransaction1(),
                           "SELECT SUM(TUTAR+KDV+GEC) FROM GECTHS WHERE USRNO=:G AND " + where);
        st.bind("G", work->GECNO()).one();
        return st.money(0);
    }

    // The voucher fields of a new cash collection at desk 1, recorded with F7.
    RecordingInput input() const { return input(work->GECNO()); }
    static RecordingInput input(int gecno) {
        RecordingInput in;
        in.GECNO = gecno;
        in.handOver = {kRecord, 0, false, QString(), 0, QDate(2026, 3, 15)};
        in.allocate = true;
        in.ETAR = QDate(2026, 3, 15);
        in.ESERI = "AB12";
        in.EVNO = 1;
        in.EDUZ = "Şükrü Öztürk";
        in.now = paymentMoment();
        return in;
    }
    RecordingResult record(const RecordingInput& in) { return CollectionRecording(session).KAYITISLEMI(in); }

    std::int64_t scalar(const std::string& sql) { return test::scalar(db.db(), sql); }
    Money amount(const std::string& sql) { return test::amount(db.db(), sql); }
    std::int64_t deskCounter() { return scalar("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"); }
    // Lines paid by this test's recordings (line 1003 came paid by voucher 77).
    std::int64_t stampedLines() { return scalar("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO>0 AND THSFISNO<>77"); }
    std::int64_t vouchers() { return scalar("SELECT COUNT(DISTINCT THSFISNO) FROM TAHSIL"); }
    std::int64_t auditRows() { return scalar("SELECT COUNT(*) FROM IZLEM"); }

    std::unique_ptr<CollectionWork> work;
};

}  // namespace mrx::desk::test
