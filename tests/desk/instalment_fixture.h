#pragma once
// A desk ready to collect instalments: desk 1 (series "AB12", last receipt
// 41), the debts of the debt fixture, and two instalment plans of registry
// record 8001 held in TAKSIT rows:
//   plan 60 (type "6", subscriber 55; its accrual line 3011 of 80,00):
//     instalment 1 of 30,00 due 15.01.2026, 2 of 30,00 due 01.02.2026 (both
//     overdue on the payment day 15.03.2026) and 3 of 20,00 due 15.07.2026;
//   plan 61 (type "2", subscriber 56; its line 3021 of 50,00): instalment 1
//     of 50,00 due 01.04.2026.
// The books' rules hold after every test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desk/debt_fixture.h"
#include "desk/desk_test_support.h"
#include "desk/instalments/instalment_recording.h"
#include "desk/instalments/instalment_work.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/qt_print.h"
#include "support/session_fixture.h"

namespace mrx::desk::test {

inline DateTime instalmentMoment() { return DateTime::of(QDate(2026, 3, 15), QTime(10, 0)); }

inline void insertInstalmentPlans(data::Database& database) {
    static constexpr const char* kRows[] = {
        // The surcharge account of instalments.
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','01','Taksit','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','01','Taksit','E','N')",
        // The collection that paid line 1003 of the debt fixture.
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,SERI,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
        "VALUES ('6',8001,77,'2026-01-20',55,'N',1,'AB12',30,12,'N',0,'E')",
        "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TARIH,VTAR,TUTAR,GEC,THSFISNO,MAKNO,BELGENO) "
        "VALUES ('6',8001,55,60,1,'2025-12-01','2026-01-15',30,0,0,0,0)",
        "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TARIH,VTAR,TUTAR,GEC,THSFISNO,MAKNO,BELGENO) "
        "VALUES ('6',8001,55,60,2,'2025-12-01','2026-02-01',30,0,0,0,0)",
        "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TARIH,VTAR,TUTAR,GEC,THSFISNO,MAKNO,BELGENO) "
        "VALUES ('6',8001,55,60,3,'2025-12-01','2026-07-15',20,0,0,0,0)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('2',8001,302,'A','2025-11-01',56,'Taksit Emlak',50)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAKFISNO,"
        "TAKNO) VALUES (8001,3021,302,'2',56,'2026-04-01','2026',4,'20',50,0,0,0,61,1)",
        "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TARIH,VTAR,TUTAR,GEC,THSFISNO,MAKNO,BELGENO) "
        "VALUES ('2',8001,56,61,1,'2025-11-01','2026-04-01',50,0,0,0,0)",
    };
    for (const char* sql : kRows) test::exec(database, sql);
}

class InstalmentTest : public mrx::test::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        mrx::test::addDesk(db.db());
        insertDebtRows(db.db());
        insertInstalmentPlans(db.db());
        session.readPrimaryKeyNames();
        useDefinitions("MAKNODUR='V', MAKDUR='E', GBHES='E'");
    }
    void TearDown() override {
        closeWork();
        data::Transaction tr(db.db());
        mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
        mrx::test::expectControlFindsNothing(tr);
    }

    void useDefinitions(const std::string& assignments) {
        setTanim(assignments);
        session.TANIMOKU();
    }

    InstalmentWork& open(int tag = 0, int thsfisno = 0) {
        closeWork();
        work = std::make_unique<InstalmentWork>(session, InstalmentHandOver{kRecord, 55, thsfisno}, tag,
                                                instalmentMoment());
        return *work;
    }
    void closeWork() {
        if (!work) return;
        work.reset();
        session.IBTransaction1().commitRetaining();
    }

    // The offered row of instalment `takno` of plan `takfisno`.
    static int kaynoOf(InstalmentWork& w, int takfisno, int takno) {
        for (const InstalmentRow& r : w.offered()) {
            if (r.TAKFISNO == takfisno && r.TAKNO == takno) return r.KAYNO;
        }
        ADD_FAILURE() << "instalment " << takfisno << "/" << takno << " not offered";
        return 0;
    }
    void pick(int takfisno, int takno) { ASSERT_TRUE(work->pick(kaynoOf(*work, takfisno, takno)).done); }

    // A new cash collection at desk 1 on the payment day.
    static InstalmentInput input(InstalmentWork& w, const QString& odtur = QStringLiteral("N"),
                                 const QString& number = {}) {
        InstalmentInput in;
        in.GECNO = w.GECNO();
        in.handOver = {kRecord, 55, 0};
        in.voucher = w.voucher();
        in.voucher.ETAR = QDate(2026, 3, 15);
        in.voucher.ODTUR = odtur;
        in.voucher.ENUMBER = number;
        in.voucher.EVNO = 1;
        in.voucher.ESERI = QStringLiteral("AB12");
        in.now = instalmentMoment();
        return in;
    }
    RecordingResult record(const InstalmentInput& in) { return InstalmentRecording(session).KAYITISLEMI(in); }
    // Opens, picks the instalments and records them in cash.
    RecordingResult pay(const std::vector<std::pair<int, int>>& instalments) {
        open();
        for (const auto& [plan, takno] : instalments) pick(plan, takno);
        const RecordingResult r = record(input(*work));
        closeWork();
        return r;
    }

    // A number as other desks see it, read on a connection of its own.
    std::int64_t scalar(const std::string& sql) {
        data::Transaction tr(db.db());
        return mrx::test::scalar(tr, sql);
    }
    Money amount(const std::string& sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.one();
        return st.money(0);
    }
    std::int64_t openPlanLines(int takfisno) {
        return scalar("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=0 AND TAKFISNO=" + std::to_string(takfisno));
    }

    std::unique_ptr<InstalmentWork> work;
};

}  // namespace mrx::desk::test
