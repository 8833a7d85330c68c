#pragma once
// Accruals against collections of the working year 2026 for the tests of
// the accrued-against-collected lists and the parcel debts:
// - 9101 "Ali Veli" (a person) with subscribers 21 and 22 and two revenue
//   types: water voucher 300 of 10.03.2026 (subscriber 21) with line 1 of
//   100 + VAT 8 open and line 2 of 50 paid by collection 500 of 02.05.2026
//   with a surcharge of 3; property voucher 301 of 01.06.2026 (subscriber
//   22) with line 3 of 200 paid by collection 501 of 01.12.2026 and line 4
//   of 200 open without a due date (due on its voucher's date);
// - 9102 "Deniz Ltd" (a body): property voucher 302 of 05.12.2026 with line
//   5 of 80 due 25.12.2026, open; general voucher 303 of 01.02.2026 with
//   line 6 of 40 (account 40) paid by collection 502 of 05.03.2026 with a
//   surcharge of 1,50 and line 8 of 10 on account 01 of the general type
//   (the water account's code under another type), open;
// - 9103 "Boş Kayıt": water voucher 304 of 20.12.2025 with line 7 of 20
//   due 20.01.2026, open.
// Property lines name their declarations: line 4 subscriber 22's
// declaration 1 (parcel "101"), line 5 subscriber 23's 1 (parcel "1015").

#include <string>

#include "data/database.h"
#include "desk/desk_test_support.h"

namespace mrx::reports::test {

inline void insertAccruedCollected(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9101,'G','Ali','Veli')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (9102,'T','Deniz Ltd')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9103,'G','Boş','Kayıt')",
        "INSERT INTO MUKELLEF (TEKSICNO,MUKNO) VALUES (9101,21)",
        "INSERT INTO MUKELLEF (TEKSICNO,MUKNO) VALUES (9101,22)",
        "INSERT INTO MUKELLEF (TEKSICNO,MUKNO) VALUES (9102,23)",
        "INSERT INTO MUKELLEF (TEKSICNO,MUKNO) VALUES (9102,24)",
        "INSERT INTO MUKELLEF (TEKSICNO,MUKNO) VALUES (9103,25)",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('1','01','Su Satis')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','22','Emlak Vergisi','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('2','23','Arsa Vergisi')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('6','01','Genel Su')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('6','40','Harç')",
        "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,PARSEL) VALUES (22,1,'A','101')",
        "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,PARSEL) VALUES (23,1,'M','1015')",
        "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,PARSEL) VALUES (22,2,'A','205')",
    };
    // TUR, TEKSICNO, THKFISNO, TARIH, MUKNO
    static constexpr const char* kVouchers[] = {
        "'1',9101,300,'2026-03-10',21", "'2',9101,301,'2026-06-01',22", "'2',9102,302,'2026-12-05',23",
        "'6',9102,303,'2026-02-01',24", "'1',9103,304,'2025-12-20',25",
    };
    // TEKSICNO, HARNO, THKFISNO, TUR, MUKNO, YIL, DONEM, VTAR, YHKOD, TUTAR, KDV, THSFISNO, GEC, ILGNO
    static constexpr const char* kLines[] = {
        "9101,1,300,'1',21,'2026',3,'2026-04-10','01',100,8,0,0,NULL",
        "9101,2,300,'1',21,'2026',3,'2026-04-10','01',50,0,500,3,NULL",
        "9101,3,301,'2',22,'2026',1,'2026-11-30','22',200,0,501,0,1",
        "9101,4,301,'2',22,'2026',1,NULL,'22',200,0,0,0,1",
        "9102,5,302,'2',23,'2026',2,'2026-12-25','23',80,0,0,0,1",
        "9102,6,303,'6',24,'2026',2,'2026-03-01','40',40,0,502,1.5,NULL",
        "9103,7,304,'1',25,'2025',12,'2026-01-20','01',20,0,0,0,NULL",
        "9102,8,303,'6',24,'2026',2,'2026-03-01','01',10,0,0,0,NULL",
    };
    // TUR, TEKSICNO, THSFISNO, TARIH, MUKNO
    static constexpr const char* kCollections[] = {
        "'1',9101,500,'2026-05-02',21", "'2',9101,501,'2026-12-01',22", "'6',9102,502,'2026-03-05',24"};
    for (const char* sql : kRows) desk::test::exec(database, sql);
    for (const char* values : kVouchers) {
        desk::test::exec(database, std::string("INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,TUTAR) VALUES (") +
                                       values + ",0)");
    }
    for (const char* values : kLines) {
        desk::test::exec(database, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,VTAR,"
                                               "YHKOD,TUTAR,KDV,THSFISNO,GEC,ILGNO) VALUES (") +
                                       values + ")");
    }
    for (const char* values : kCollections) {
        desk::test::exec(database, std::string("INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,THSTUR,TUTAR,VEZ)"
                                               " VALUES (") +
                                       values + ",'N',0,'E')");
    }
}

}  // namespace mrx::reports::test
