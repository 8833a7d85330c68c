/*
 * Builds the throwaway database that cancelling and deleting tests run on: SetUp adds desk 1,
 * inserts record 8001's collections, plan and cancelled voucher, then turns on rights control and
 * the audit log for user 1. The free helpers add a one-line collection, read a voucher back as a
 * single summed list entry, and take a text snapshot of every table an undo may write, so a test
 * can compare books before and after. TearDown checks the ledger rules and that the collection
 * control finds nothing, so every test must leave the books consistent whether the undo went
 * through or was refused.
 */
#pragma once
// Recorded collections to cancel and delete, on a throwaway database with
// desk 1 (last receipt 41) and desk 2 (last receipt 60), rights in force and
// the audit log on. Record 8001 holds:
//  - collection 501 (receipt 40, desk 1): accrual lines 5011 (100,00) and
//    5012 (40,00 + 10,00 surcharge) of subscriber 55 and free line 5013
//    (30,00) of subscriber 56, in two TAHSIL rows;
//  - instalment plan 900 of three instalments of 20,00 with plan lines 9001
//    and 9002: instalment 1 paid by voucher 480 (receipt 38), instalments 2
//    (1,00 surcharge) and 3 by voucher 502 (receipt 39), which closed the
//    plan's lines;
//  - cancelled voucher 503 (receipt 37) with IPTAL rows of the lines 5031
//    and 5032 it had paid, open again.

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "desk/desk_test_support.h"
#include "desk/undo/voucher_undo.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/rows_text.h"
#include "support/session_fixture.h"

namespace mrx::desk::test {

// The record every fixture row belongs to; the registry screen test asserts that the screen opens
// on it.
constexpr int kUndoRecord = 8001;

inline void insertUndoRows(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (8001,'G','Ali','Borclu')",
        "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (2,'Ek Vezne','CD34',60)",
        "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'18','E','E','E','E')",
        "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'21','E','E','E','E')",
        // Collection 501.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,100,'A','2026-01-01',55,'Temizlik',140)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,"
        "BELGENO) VALUES (8001,5011,100,'6',55,'2026-01-14','2026',1,'12',100,0,0,501,40,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,"
        "BELGENO) VALUES (8001,5012,100,'6',55,'2026-01-14','2026',2,'12',40,0,10,501,40,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,"
        "BELGENO) VALUES (8001,5013,0,'6',56,'2026-03-15','2026',3,'30',30,0,0,501,40,0)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,THSTUR,"
        "BELGENO,VEZ,IRSNO) VALUES ('6',8001,501,'2026-03-15',55,'N','Memur','Genel Tahsilat',1,'AB12',1,150,40,'N',"
        "0,'E',0)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,THSTUR,"
        "BELGENO,VEZ,IRSNO) VALUES ('6',8001,501,'2026-03-15',56,'N','Memur','Genel Tahsilat',1,'AB12',1,30,40,'N',"
        "0,'E',0)",
        // Plan 900 and its vouchers 480 and 502.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,300,'A','2025-06-01',55,'Yapilandirma',60)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,"
        "BELGENO,TAKFISNO) VALUES (8001,9001,300,'6',55,'2025-07-01','2025',1,'12',30,0,0,502,39,0,900)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,"
        "BELGENO,TAKFISNO) VALUES (8001,9002,300,'6',55,'2025-08-01','2025',2,'12',30,0,0,502,39,0,900)",
        "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TARIH,VTAR,TUTAR,GEC,THSFISNO,MAKNO,BELGENO) "
        "VALUES ('6',8001,55,900,1,'2025-06-01','2026-01-31',20,0,480,38,0)",
        "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TARIH,VTAR,TUTAR,GEC,THSFISNO,MAKNO,BELGENO) "
        "VALUES ('6',8001,55,900,2,'2025-06-01','2026-02-28',20,1,502,39,0)",
        "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TARIH,VTAR,TUTAR,GEC,THSFISNO,MAKNO,BELGENO) "
        "VALUES ('6',8001,55,900,3,'2025-06-01','2026-03-31',20,0,502,39,0)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,THSTUR,"
        "BELGENO,VEZ,IRSNO) VALUES ('6',8001,480,'2026-02-10',55,'N','Memur','Taksit',1,'AB12',1,20,38,'T',0,'E',0)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,THSTUR,"
        "BELGENO,VEZ,IRSNO) VALUES ('6',8001,502,'2026-03-15',55,'N','Memur','Taksit',1,'AB12',1,41,39,'T',0,'E',0)",
        // Cancelled voucher 503.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,101,'A','2026-01-01',55,'Temizlik',60)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,"
        "BELGENO) VALUES (8001,5031,101,'6',55,'2026-01-14','2026',1,'12',25,0,0,0,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,"
        "BELGENO) VALUES (8001,5032,101,'6',55,'2026-01-14','2026',2,'12',35,0,0,0,0,0)",
        "INSERT INTO IPTAL (TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO) VALUES ('6',101,8001,5031,55,503,37)",
        "INSERT INTO IPTAL (TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO) VALUES ('6',101,8001,5032,55,503,37)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,THSTUR,"
        "BELGENO,VEZ,IRSNO) VALUES ('6',8001,503,'2026-03-01',55,'N','Memur','İPTAL',1,'AB12',1,0,37,'İ',0,'E',0)",
    };
    // Each statement runs in array order through exec.
    for (const char* sql : kRows) exec(database, sql);
}

// A collection of one free line of 12,00 at `vezno` with receipt `makno`,
// paid `odtur`: voucher `thsfisno`.
inline void insertOneLineCollection(data::Database& database, int thsfisno, const std::string& odtur, int vezno,
                                    int makno) {
    const std::string no = std::to_string(thsfisno), mak = std::to_string(makno);
    exec(database,
         "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,"
         "BELGENO) VALUES (8001," + std::to_string(thsfisno * 10 + 1) + ",0,'6',55,'2026-03-15','2026',1,'30',12,0,0," +
             no + "," + mak + ",0)");
    // Line and voucher row both carry 12 and the same receipt, so line total and voucher total
    // match.
    exec(database,
         "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,THSTUR,"
         "BELGENO,VEZ,IRSNO) VALUES ('6',8001," + no + ",'2026-03-15',55,'" + odtur + "','Memur','Harc'," +
             std::to_string(vezno) + ",'AB12',1,12," + mak + ",'N',0,'E',0)");
}

// The collection as a list shows it, read from the database.
inline UndoTarget listed(data::Database& database, int thsfisno) {
    data::Transaction tr(database);
    // MUKNO is left out of the grouping, so voucher 501's two subscriber rows (150 and 30)
    // collapse into one entry of 180,00; one() takes that single group.
    data::Statement st(tr,
                       "SELECT TEKSICNO,THSFISNO,THSTUR,ODTUR,MAKNO,TARIH,SUM(TUTAR) TUTAR FROM TAHSIL WHERE THSFISNO=:T"
                       " GROUP BY TEKSICNO,THSFISNO,THSTUR,ODTUR,MAKNO,TARIH");
    st.bind("T", thsfisno).one();
    return {st.integer("TEKSICNO"), st.integer("THSFISNO"), st.text("THSTUR"), st.text("ODTUR"),
            st.integer("MAKNO"),    st.date("TARIH"),       st.money("TUTAR")};
}

// Everything a cancellation or deletion may write, as text: two readings
// are equal when nothing was written between them.
inline QStringList books(data::Database& database) {
    // VEZNE's receipt counters and the IZLEM row count are in the snapshot, so a written receipt
    // number or audit entry also makes two readings differ.
    static const char* kQueries[] = {
        "SELECT THSFISNO,MUKNO,THSTUR,ACIK,TUTAR,MAKNO,ODTUR,VEZNO,IRSNO FROM TAHSIL ORDER BY THSFISNO,MUKNO",
        "SELECT HARNO,THKFISNO,TUTAR,GEC,THSFISNO,MAKNO,BELGENO FROM THKTHS ORDER BY HARNO",
        "SELECT TAKFISNO,TAKNO,THSFISNO,MAKNO,BELGENO FROM TAKSIT ORDER BY TAKFISNO,TAKNO",
        "SELECT TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO FROM IPTAL ORDER BY THSFISNO,HARNO",
        "SELECT VEZNO,MAKNO FROM VEZNE ORDER BY VEZNO",
        "SELECT COUNT(*) FROM IZLEM",
    };
    // All six readings go through one transaction.
    data::Transaction tr(database);
    QStringList rows;
    for (const char* sql : kQueries) {
        data::Statement st(tr, sql);
        // Readings are appended in query order, so two snapshots compare row for row.
        rows << mrx::test::rowsAsText(st);
    }
    return rows;
}

// Session fixture for undo tests: SetUp seeds desk 1, the record 8001 rows and rights for user 1;
// TearDown asserts that the ledger rules hold and the collection control finds nothing; helpers
// count or read rows in a fresh transaction and build an UndoTarget for a voucher.
class UndoTest : public mrx::test::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        mrx::test::addDesk(db.db(), 1);
        // Rows go in before useRights because RIGHTSAKTAR loads user 1's rights from the RIGHTS
        // rows inserted here.
        insertUndoRows(db.db());
        useRights("1");
    }
    void TearDown() override {
        data::Transaction tr(db.db());
        mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
        mrx::test::expectControlFindsNothing(tr);
    }

    // Rights control ("1" on) and the audit log on; the user is user 1.
    void useRights(const std::string& udur) {
        // UDUR takes the argument; IZL='E' switches the audit log on, which is what books() counts
        // in IZLEM.
        setTanim("UDUR='" + udur + "', IZL='E', MAKNODUR='V'");
        // TANIMOKU re-reads the settings so the session sees the new values.
        session.TANIMOKU();
        session.run.USRNO = 1;
        // Loads user 1's rights into the session; a test that edits RIGHTS must call useRights
        // again for the change to take effect.
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
        session.IBTransaction1().commitRetaining();
    }

    // Each helper opens its own transaction per call.
    std::int64_t count(const std::string& sql) {
        data::Transaction tr(db.db());
        return mrx::test::scalar(tr, sql);
    }
    QStringList rows(const std::string& sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        return mrx::test::rowsAsText(st);
    }
    UndoTarget target(int thsfisno) { return listed(db.db(), thsfisno); }
};

}  // namespace mrx::desk::test
