#pragma once
// Small books for the desk's lists (working year 2026).
//
// Receipts: record 9101 (Ali Veli) and 9102 (Deniz Ltd, a body):
// - voucher 200, receipt 600, the 13th, desk 1: water 50 and cleaning tax
//   30 of subscriber 11 (one row of 80,00 in the list);
// - 201, receipt 601, the 13th, desk 2, card: property tax 200 of 21;
// - 202, receipt 602, the 13th, a cancelled general voucher "-Harç" 15;
// - 203, receipt 603, 31.12.2025: before the working year;
// - 204, receipt 604, the 13th, not a desk collection (VEZ "H"), 999;
// - 205, receipt 605, the 14th, water 40;
// - 206, no receipt (a document), the 14th, water 10.
//
// Enforcement: record 9201 (Selim Kaya) with two files, 17 (general
// accruals of subscriber 31, dated 15.01.2026, open) and 18 (water of 32,
// dated 01.06.2026), and a line under no file.

#include <string>

#include "data/database.h"
#include "desk/desk_test_support.h"

namespace mrx::reports::test {

inline constexpr int kEnforcedRecord = 9201;

inline void insertReceiptBooks(data::Database& database) {
    desk::test::exec(database, "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9101,'G','Ali','Veli')");
    desk::test::exec(database, "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (9102,'T','Deniz Ltd')");
    // TUR, TEKSICNO, THSFISNO, TARIH, MUKNO, ODTUR, ACIK, VEZNO, TUTAR, MAKNO, THSTUR, VEZ
    static constexpr const char* kCollections[] = {
        "'1',9101,200,'2026-12-13',11,'N',NULL,1,50,600,'N','E'",
        "'5',9101,200,'2026-12-13',11,'N',NULL,1,30,600,'N','E'",
        "'2',9102,201,'2026-12-13',21,'K',NULL,2,200,601,'N','E'",
        "'6',9102,202,'2026-12-13',22,'N','-Harç',1,15,602,'İ','E'",
        "'1',9101,203,'2025-12-31',11,'N',NULL,1,70,603,'N','E'",
        "'1',9101,204,'2026-12-13',11,'N',NULL,1,999,604,'N','H'",
        "'1',9101,205,'2026-12-14',11,'N',NULL,1,40,605,'N','E'",
        "'1',9101,206,'2026-12-14',11,'T',NULL,1,10,0,'N','E'",
    };
    for (const char* values : kCollections) {
        desk::test::exec(database, std::string("INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,ACIK,VEZNO,"
                                               "TUTAR,MAKNO,THSTUR,VEZ) VALUES (") +
                                       values + ")");
    }
}

// File 17: HARNO 1 overdue 1000 + VAT 180; 2 without due date 500 (an old
// surcharge of 12 stored on it); 3 paid with surcharge 37,50 by voucher
// 900; 4 not yet due; 5 in an instalment plan. File 18: HARNO 6 overdue
// 250 + VAT 20. HARNO 7 is under no file. Surcharges at 0,75 % a month.
inline void insertEnforcementBooks(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9201,'G','Selim','Kaya')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','51','Harç','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('1','01','Su Satış','E','1')",
        "INSERT INTO ICRA (ICRANO,TUR,TEKSICNO,MUKNO,TARIH,DURUM) VALUES (17,'6',9201,31,'2026-01-15','A')",
        "INSERT INTO ICRA (ICRANO,TUR,TEKSICNO,MUKNO,TARIH) VALUES (18,'1',9201,32,'2026-06-01')",
    };
    for (const char* sql : kRows) desk::test::exec(database, sql);
    // HARNO, THKFISNO, TUR, MUKNO, VTAR, YHKOD, TUTAR, KDV, GEC, THSFISNO, TAKFISNO, ICRANO
    static constexpr const char* kLines[] = {
        "1,300,'6',31,'2026-02-10','51',1000,180,0,0,0,17",  "2,300,'6',31,NULL,'51',500,0,12,0,0,17",
        "3,300,'6',31,'2026-03-01','51',400,0,37.5,900,0,17", "4,300,'6',31,'2026-12-30','51',200,0,0,0,0,17",
        "5,300,'6',31,'2026-02-10','51',300,0,0,0,5,17",      "6,301,'1',32,'2026-04-01','01',250,20,0,0,0,18",
        "7,302,'6',31,'2026-02-10','51',90,0,0,0,0,0",
    };
    for (const char* values : kLines) {
        desk::test::exec(database, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,"
                                               "KDV,GEC,THSFISNO,TAKFISNO,ICRANO) VALUES (9201,") +
                                       values + ")");
    }
}

}  // namespace mrx::reports::test

namespace mrx::reports::test {

// What the entry screen needs beside the enforcement books: record 9201's
// accrual vouchers (300 and 302 general accruals of 31, 301 water of 32)
// and its property taxpayer 20001 with a voucher 303 and two 2026
// declarations on street 1 of quarters 1 and 2.
inline void insertEnforcedRecordsDesk(data::Database& database) {
    insertEnforcementBooks(database);
    static constexpr const char* kRows[] = {
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) VALUES ('6',9201,300,'2026-01-05',31,"
        "'Harçlar',2580)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) VALUES ('1',9201,301,'2026-03-05',32,"
        "'Su',270)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) VALUES ('6',9201,302,'2026-01-05',31,"
        "'Ruhsat',90)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR) VALUES ('2',9201,303,'2026-01-02',20001,"
        "'Emlak Vergisi',100)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAKFISNO,ICRANO)"
        " VALUES (9201,8,303,'2',20001,'2026-05-31','11',100,0,0,0,0,0)",
        "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('2',1,'Cumhuriyet Mahallesi')",
        "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('2',2,'Yenice Mahallesi')",
        "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('2',1,1,'Lale Sokak')",
        "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('2',2,1,'Çınar Caddesi')",
        "INSERT INTO KULSEK (KSKOD,ACIK) VALUES ('1','Mesken')",
        "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,EMHARNO,YIL,MKOD,CKOD,APT,KAPI,DAIRE,KULSEK,ACIK) VALUES"
        " (20001,1,'1',10,'2026',1,1,'Gül Apt.','5','3','1','Kat irtifakı')",
        "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,EMHARNO,YIL,MKOD,CKOD,ACKOD,ACIK) VALUES"
        " (20001,2,'3',11,'2026',2,1,3,'Tarla')",
        "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,EMHARNO,YIL,MKOD,CKOD) VALUES (20001,3,'1',10,'2025',1,1)",
    };
    for (const char* sql : kRows) desk::test::exec(database, sql);
}

}  // namespace mrx::reports::test
