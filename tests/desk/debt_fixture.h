#pragma once
// A registry record with every kind of debt the collection screen offers:
// a whole voucher with paid, enforcement and non-positive lines among its
// open ones, a water voucher with a meter reading, a line voucher of property
// tax with a declaration and lines of two subscribers, a restructuring group
// of two instalments and an instalment plan; vouchers that repeat those
// numbers under other revenue types; and a second record whose debts must
// never show up.

#include <gtest/gtest.h>

#include <string>

#include "session/accounts.h"
#include "data/database.h"
#include "desk/debts/debt_load.h"
#include "desk/desk_test_support.h"
#include "support/test_db.h"

namespace mrx::desk::test {

constexpr int kRecord = 8001;
constexpr int kOtherRecord = 8002;

// The rows below, committed.
inline void insertDebtRows(data::Database& database);

class DebtFixture : public testing::Test {
protected:
    void SetUp() override { insertDebtRows(db.db()); }

    static void exec(data::Database& database, const std::string& sql) { test::exec(database, sql); }

    // Paid on 15.03.2026 at 10:00, both index names read from the catalogue.
    LoadRequest request(bool tekmuk = false, int mukno = 0) {
        LoadRequest rq;
        rq.TEKSICNO = kRecord;
        rq.MUKNO = mukno;
        rq.TEKMUK = tekmuk;
        rq.ETAR = QDate(2026, 3, 15);
        rq.now = DateTime::of(QDate(2026, 3, 15), QTime(10, 0));
        rq.THKTHSPK = primaryKey("THKTHS");
        rq.TAHAKPK = primaryKey("TAHAK");
        return rq;
    }

    SurchargeRules rules(data::Transaction& tr) { return session::loadSurchargeRules(tr, {"A", 0, {}}); }

    QString primaryKey(const char* table) {
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS "
                               "WHERE RDB$RELATION_NAME=:T AND RDB$CONSTRAINT_TYPE='PRIMARY KEY'");
        st.bind("T", table).one();
        return st.text(0).trimmed();
    }

    int count(data::Transaction& tr, const std::string& sql, int gecno) {
        data::Statement st(tr, sql);
        st.bind("G", gecno).one();
        return st.integer(0);
    }

    mrx::test::TempDatabase db;
};

inline void insertDebtRows(data::Database& database) {
    static constexpr const char* kRows[] = {
        // The registry records the debts belong to.
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (8001,'G','Ali','Borclu')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (8002,'G','Veli','Borclu')",
        // Accounts: "12" fixed rate, "20" the rate table, "01" no surcharge, "00" instalments,
        // "30" free lines with VAT at the account's rate.
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR,KDV,KDVOR) VALUES ('6','30','Ruhsat Harci','H','N','E',18)",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','12','Cevre Temizlik','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','20','Emlak Vergisi','E','N')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('1','01','Su Bedeli','H','N')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','00','Yapilandirma','E','1')",
        "INSERT INTO FAIZ (TAR,ORAN) VALUES ('2020-01-01',2.5)",
        // Whole voucher 100: 118,00 overdue (EICRNO marks it), 50,00 not yet due
        // and a credit line of -10,00; a paid line and an enforcement line stay out.
        // Every voucher's total is the sum of all its lines.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,100,'T','2026-01-01',55,'Temizlik 2026',228)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,EICRNO) "
        "VALUES (8001,1001,100,'6',55,'2026-01-14','2026',1,'12',100,18,0,0,3)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,1002,100,'6',55,'2026-05-11','2026',5,'12',50,0,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,1003,100,'6',55,'2026-01-14','2026',1,'12',30,0,0,77)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,ICRANO) "
        "VALUES (8001,1004,100,'6',55,'2026-01-14','2026',1,'12',40,0,0,0,5)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,1005,100,'6',55,'2026-01-14','2026',1,'12',-10,0,0,0)",
        // Whole voucher 101: a credit larger than its debt, nothing to collect.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,101,'T','2026-01-01',55,'Temizlik iade',-5)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,1101,101,'6',55,'2026-01-14','2026',1,'12',20,0,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,1102,101,'6',55,'2026-01-14','2026',1,'12',-25,0,0,0)",
        // Water voucher 400 of subscriber 70 with a reading.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('1',8001,400,'T','2026-02-01',70,'Su 2026/02',45)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,4001,400,'1',70,'2026-02-20','2026',2,'01',45,0,0,0)",
        "INSERT INTO ATUR (TKOD,TURADI) VALUES (1,'Mesken')",
        "INSERT INTO SAYDRM (SDKOD,SAYDRM) VALUES (2,'Normal')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD) VALUES (70,8001,1)",
        "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,SDKOD,SARF,ISLKOD) "
        "VALUES (1,70,8001,'1',400,2,12,'1')",
        // Line voucher 200 of property tax: an overdue line with its declaration
        // and a line of subscriber 56; a zero line and an enforcement line stay out.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('2',8001,200,'A','2025-12-01',55,'Emlak 2026',360.8)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,ILGNO) "
        "VALUES (8001,2001,200,'2',55,'2026-02-02','2026',2,'20',200,0,0,0,9)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,2002,200,'2',55,'2026-02-02','2026',3,'20',0,0,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,ICRANO) "
        "VALUES (8001,2003,200,'2',55,'2026-02-02','2026',3,'20',90,0,0,0,9)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,2004,200,'2',56,'2026-04-01','2026',4,'20',60,10.8,0,0)",
        "INSERT INTO BEYAN (MUKNO,BHARNO,EMSIRNO,EMTUR,KULSEK,ADA,PARSEL) VALUES (55,9,12,'1','22','101','7')",
        // Restructuring voucher 300: instalment 1 of two lines, instalment 2 not yet due;
        // voucher 301: one instalment of a plan.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,300,'A','2025-11-01',55,'Yapilandirma',80)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,YFISNO,TAKNO) "
        "VALUES (8001,3001,300,'6',55,'2026-01-14','2026',1,'12',25.5,0,0,0,40,1)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,YFISNO,TAKNO) "
        "VALUES (8001,3002,300,'6',55,'2026-01-14','2026',1,'13',14.5,0,0,0,40,1)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,YFISNO,TAKNO) "
        "VALUES (8001,3003,300,'6',55,'2026-06-15','2026',6,'12',40,0,0,0,40,2)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8001,301,'A','2025-11-01',55,'Taksit',80)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAKFISNO,TAKNO) "
        "VALUES (8001,3011,301,'6',55,'2026-07-15','2026',7,'12',80,0,0,0,60,3)",
        // Voucher numbers repeated under other revenue types (other modules number
        // their own accruals): rent 400 beside water 400, rent 200 beside property
        // tax 200 (both line vouchers), advertising 300 beside restructuring 300.
        // Their lines are paid, so they offer nothing; joined on the number alone,
        // their headers would offer the other type's lines twice.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('3',8001,400,'T','2026-02-01',57,'Kira 2026/02',10)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,4101,400,'3',57,'2026-02-20','2026',2,'40',10,0,0,77)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('3',8001,200,'A','2025-12-01',57,'Kira 2025',10)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,2101,200,'3',57,'2026-01-20','2026',1,'40',10,0,0,77)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('4',8001,300,'A','2025-11-01',55,'Reklam 2025',10)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8001,3101,300,'4',55,'2026-01-14','2026',1,'40',10,0,0,77)",
        // Another record's debt.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8002,500,'A','2026-01-01',55,'Baska',10)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8002,5001,500,'6',55,'2026-01-14','2026',1,'12',10,0,0,0)",
    };
    for (const char* sql : kRows) test::exec(database, sql);
}

}  // namespace mrx::desk::test
