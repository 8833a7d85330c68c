#pragma once
// Registry records for the entry screen's queries, looked at on 15.03.2026
// at 10:00.
//
// Record 9001 (registry mode): vouchers of cleaning tax (account "12", fixed
// rate) and property tax (account "20", no surcharge) with an overdue line,
// a line not yet due, an enforcement line, an instalment line, a voucher
// whose due date comes from its voucher date, a negative line, a paid
// voucher and vouchers whose first line by receipt number decides their
// state; collections in two years and one outside the desk. Subscriber 777
// also belongs to record 9002, whose debts must never show up under 9001.
//
// Record 9003 (water mode): subscribers 7001 (open water debt), 7002 (only
// paid lines) and 7003 (no accruals), and an accrual of another revenue type.
//
// Occupations: 9001 "Esnaf", 9002 "Memur", 9003 none; only 9001 is a
// property taxpayer (MUKELLEF), only 9003 has water subscriptions.

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <string>

#include "session/accounts.h"
#include "data/database.h"
#include "desk/entry/entry_queries.h"
#include "support/test_db.h"

namespace mrx::desk::test {

constexpr int kRecord = 9001;
constexpr int kOther = 9002;
constexpr int kWaterRecord = 9003;

class EntryFixture : public testing::Test {
protected:
    void SetUp() override {
        data::Transaction tr(db.db());
        for (const char* sql : kRows) data::executeImmediate(tr, sql);
        tr.commit();
    }

    static DateTime now() { return DateTime::of(QDate(2026, 3, 15), QTime(10, 0)); }

    QString primaryKey(data::Transaction& tr, const char* table) {
        data::Statement st(tr, "SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS "
                               "WHERE RDB$RELATION_NAME=:T AND RDB$CONSTRAINT_TYPE='PRIMARY KEY'");
        st.bind("T", table).execute();
        st.one();
        return st.text(0).trimmed();
    }

    // Settings of the screen with both index names read from the catalogue.
    EntryConfig config(data::Transaction& tr, const char* aptur, const char* borcgec = "H") {
        return {aptur, borcgec, primaryKey(tr, "THKTHS"), primaryKey(tr, "TAHAK")};
    }

    static SurchargeRules rules(data::Transaction& tr) { return session::loadSurchargeRules(tr, {"A", 0, {}}); }

    mrx::test::TempDatabase db;

private:
    static constexpr const char* kRows[] = {
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','12','Cevre Temizlik','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','20','Emlak Vergisi','H','N')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('1','01','Su Bedeli','H','N')",
        "INSERT INTO FAIZ (TAR,ORAN) VALUES ('2020-01-01',2.5)",
        "INSERT INTO MESLEK (MESKOD,MESLEK) VALUES (3,'Esnaf')",
        "INSERT INTO MESLEK (MESKOD,MESLEK) VALUES (4,'Memur')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,TCKNO,MESKOD,BABA) "
        "VALUES (9001,'G','Ayse','Yilmaz','11111111110',3,'Ali')",
        "INSERT INTO KIMLIK (TEKSICNO,DYER,DTAR) VALUES (9001,'Ankara','1980-05-04')",
        "INSERT INTO KIMLIK (TEKSICNO,DYER) VALUES (9003,'Izmir')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,TCKNO,MESKOD) VALUES (9002,'G','Mehmet','Kaya','22222222220',4)",
        "INSERT INTO MUKELLEF (TEKSICNO,MUKNO) VALUES (9001,56)",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,TCKNO) VALUES (9003,'G','Fatma','Demir','33333333330')",
        "INSERT INTO ADRES (TEKSICNO,EMAH,ECAD,EKAPI,EAPT,EDAIRE) "
        "VALUES (9001,'Cumhuriyet Mah.','Ataturk Cad.','12','Gul Apt.','3')",
        // Voucher 100: 118,00 overdue since 14.01., 50,00 due in April.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9001,100,'2026-01-01',55,'Temizlik 2026',168)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,1,100,'6',55,'2026-01-14','12',100,18,0,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,2,100,'6',55,'2026-04-14','12',50,0,0,0,0)",
        // Voucher 101: under enforcement, overdue since 01.02.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR,IRSNO) "
        "VALUES ('6',9001,101,'2026-01-20',55,'Icra',30,4)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,ICRANO) "
        "VALUES (9001,3,101,'6',55,'2026-02-01','12',30,0,0,0,0,7)",
        // Voucher 102: property tax in an instalment plan, its account bears no surcharge.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('2',9001,102,'2026-01-05',56,'Emlak 2026',40)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,TAKFISNO) "
        "VALUES (9001,4,102,'2',56,'2026-01-31','20',40,0,0,0,0,9)",
        // Voucher 104: not yet due.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9001,104,'2026-03-01',55,'Mart',10)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,5,104,'6',55,'2026-04-30','12',10,0,0,0,0)",
        // Voucher 105: its only line carries a receipt number.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9001,105,'2026-03-01',55,'Makbuzlu',20)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,6,105,'6',55,'2026-05-01','12',20,0,0,0,300)",
        // Voucher 106: a paid line first by line number, the open line first
        // by receipt number.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9001,106,'2026-03-01',777,'Kismi',30)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,7,106,'6',777,'2026-06-01','12',15,0,0,88,900)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,8,106,'6',777,'2026-06-01','12',15,0,0,0,0)",
        // Voucher 107: a negative line, listed but never owed.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9001,107,'2025-12-01',55,'Iade',-5)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,9,107,'6',55,'2025-12-01','12',-5,0,0,0,0)",
        // Voucher 108: paid.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9001,108,'2025-11-01',55,'Odenmis',25)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,10,108,'6',55,'2025-11-30','12',25,0,0,501,41)",
        // Voucher 109: no due date, overdue from its voucher date 10.02.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9001,109,'2026-02-10',55,'Vadesiz',60)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,11,109,'6',55,'12',60,0,0,0,0)",
        // Record 9002 shares subscriber 777.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9002,200,'2026-01-01',777,'Baska',1000)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9002,1,200,'6',777,'2026-01-10','12',1000,0,0,0,0)",
        // Collections of 9001: voucher 501 in two rows, 502 by bank with a
        // document number, 503; one not made at a desk.
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,ACIK,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
        "VALUES ('6',9001,501,'2025-12-20',55,'N','Tahsilat',10,41,'N',0,'E')",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,ACIK,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
        "VALUES ('2',9001,501,'2025-12-20',56,'N','Tahsilat',5,41,'N',0,'E')",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,ACIK,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
        "VALUES ('6',9001,502,'2026-03-15',55,'B','Banka',20,0,'N',88,'E')",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,ACIK,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
        "VALUES ('6',9001,503,'2026-02-01',55,'N','Taksit',7.5,42,'T',0,'E')",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,ACIK,TUTAR,MAKNO,THSTUR,BELGENO,VEZ) "
        "VALUES ('6',9001,504,'2026-03-15',55,'W','Internet',3,0,'N',0,'H')",
        // Water record 9003.
        "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',5,'Yeni Mah.')",
        "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',5,9,'Okul Sok.')",
        "INSERT INTO SAYDRM (SDKOD,SAYDRM) VALUES (1,'Normal')",
        "INSERT INTO ATUR (TKOD,TURADI) VALUES (2,'Mesken')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,MKOD,CKOD,KAPI,APT,BNO,DAIRE,KDUR,SDKOD,TKOD,SAYACNO,KAT,ILGILI,DNO) "
        "VALUES (7001,9003,5,9,'4','','B2','7','A',1,2,'S-123','2','Fatma',3)",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,KDUR) VALUES (7002,9003,'K')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO) VALUES (7003,9003)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('1',9003,300,'2026-02-01',7001,'Su Subat',29.5)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9003,1,300,'1',7001,'2026-02-20','01',25,4.5,0,0,0)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('1',9003,301,'2026-01-01',7002,'Su Ocak',12)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9003,2,301,'1',7002,'2026-01-20','01',12,0,0,600,50)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9003,302,'2026-01-01',60,'Temizlik',8)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9003,3,302,'6',60,'2026-01-20','12',8,0,0,0,0)",
    };
};

}  // namespace mrx::desk::test
