#pragma once
// A registry record with every kind of row of the debt statement, on
// 15.03.2026 at 10:00: a whole voucher whose lines fall in three (year,
// period, due date) groups with a paid line among them, water vouchers of two
// subscribers, a rent voucher that repeats a water voucher's number, a line voucher with a paid line, a restructuring of two
// instalments; a body with a debt of its own that must never show up, and a
// water subscriber without debts whose meter was read twice.
//
// On the fixed-rate account a line of 118,00 due on 14.01.2026 bears 0,89.

#include <gtest/gtest.h>

#include <string>

#include "desk/desk_test_support.h"
#include "reports/debt_statement.h"
#include "session/accounts.h"
#include "support/test_db.h"

namespace mrx::reports::test {

using mrx::desk::test::m;

constexpr int kRecord = 8101;
constexpr int kBody = 8102;
constexpr int kWater = 70;        // the opener's subscriber
constexpr int kOtherWater = 71;   // the record's second water subscriber
constexpr int kNoDebtWater = 72;  // a subscriber with readings and no debt

inline void insertStatementRows(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (8101,'G','Ali','Borclu','Hasan','12345678901')",
        "INSERT INTO KIMLIK (TEKSICNO,CINS) VALUES (8101,'E')",
        "INSERT INTO ADRES (TEKSICNO,EMAH,ECAD,EKAPI,EDAIRE) VALUES (8101,'Merkez','Ata Cad.','12','3')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (8102,'T','Belediye Spor Kulubu')",
        "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',5,'Yeni Mah.')",
        "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',5,9,'Gul Sok.')",
        // The same street number in another neighbourhood.
        "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',6,9,'Baska Sok.')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,MKOD,CKOD,APT,KAT,KAPI,DAIRE,DNO) "
        "VALUES (70,8101,5,9,'Lale Apt.','2','14','5',1)",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,MKOD,CKOD,KAPI) VALUES (72,8101,5,9,'20')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','12','Cevre Temizlik','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','22','Emlak Vergisi','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('1','01','Su Bedeli','H','N')",
        "INSERT INTO FAIZ (TAR,ORAN) VALUES ('2020-01-01',2.5)",
        // Whole voucher 100: two open lines of 2026/1, one open and one paid line of 2026/2,
        // a line of 2025/12 not yet due.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8101,100,'T','2026-01-01',55,'Temizlik 2026',484)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,1001,100,'6',55,'2026-01-14','2026',1,'12',100,18,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,1002,100,'6',55,'2026-01-14','2026',1,'12',100,18,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,1003,100,'6',55,'2026-01-14','2026',2,'12',100,18,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,1004,100,'6',55,'2026-01-14','2026',2,'12',30,0,1.5,77)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,1005,100,'6',55,'2026-05-11','2025',12,'12',50,0,0,0)",
        // Water vouchers of subscribers 70 and 71 (no surcharge on water).
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('1',8101,400,'T','2026-02-01',70,'Su 2026/02',45)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,4001,400,'1',70,'2026-02-20','2026',2,'01',45,0,0,0)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('1',8101,401,'T','2026-01-10',71,'Su 2026/01',30)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,4011,401,'1',71,'2026-01-20','2026',1,'01',30,0,0,0)",
        // Readings of subscriber 72: the later one stands.
        "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,ILKEND,SONEND,ENDTAR) VALUES (1,72,8101,'1',100,300,'2026-01-05')",
        "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,ILKEND,SONEND,ENDTAR) VALUES (2,72,8101,'1',300,345,'2026-02-05')",
        // Rent voucher 400, numbered as the water voucher above by the rent module:
        // one line of 10,00 not yet due.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('3',8101,400,'T','2026-02-01',57,'Kira 2026/04',10)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,4101,400,'3',57,'2026-04-20','2026',4,'40',10,0,0,0)",
        // Line voucher 200: an open and a paid line.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('2',8101,200,'A','2025-12-01',55,'Emlak 2025',236)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,2001,200,'2',55,'2026-01-14','2025',2,'22',100,18,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8101,2002,200,'2',55,'2026-01-14','2025',1,'22',100,18,2.1,78)",
        // Restructuring 300: instalment 1 overdue, instalment 2 not yet due.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8101,300,'A','2025-11-01',55,'Yapilandirma',158)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,YFISNO,TAKNO) "
        "VALUES (8101,3001,300,'6',55,'2026-01-14','2026',1,'12',100,18,0,0,40,1)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,YFISNO,TAKNO) "
        "VALUES (8101,3002,300,'6',55,'2026-06-15','2026',6,'12',40,0,0,0,40,2)",
        // The body's debt.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',8102,500,'A','2026-01-01',55,'Baska',10)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (8102,5001,500,'6',55,'2026-01-14','2026',1,'12',10,0,0,0)",
    };
    for (const char* sql : kRows) desk::test::exec(database, sql);
}

class StatementFixture : public testing::Test {
protected:
    void SetUp() override { insertStatementRows(db.db()); }

    QString primaryKey(const char* table) {
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS "
                               "WHERE RDB$RELATION_NAME=:T AND RDB$CONSTRAINT_TYPE='PRIMARY KEY'");
        st.bind("T", table).one();
        return st.text(0).trimmed();
    }

    StatementContext context(int teksicno = kRecord, int mukno = kWater) {
        return {teksicno, mukno, DateTime::of(QDate(2026, 3, 15), QTime(10, 0)), primaryKey("THKTHS"),
                primaryKey("TAHAK")};
    }

    SurchargeRules rules(data::Transaction& tr) { return session::loadSurchargeRules(tr, {"A", 0, {}}); }

    int workRows(data::Transaction& tr, int gecno) {
        data::Statement st(tr, "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G");
        st.bind("G", gecno).one();
        return st.integer(0);
    }

    mrx::test::TempDatabase db;
};

}  // namespace mrx::reports::test
