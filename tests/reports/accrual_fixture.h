#pragma once
// Accruals around one day for the tests of the accrual lists (working year
// 2026), on 13.12.2026 unless said:
// - 200 water of 9001 (subscriber 11), user 1, open: line 100 + VAT 8 (108);
// - 201 property tax of 9002 (12), user 2, IRSNO 0: lines 150 (paid by
//   collection 300) and 50, period 6 (200);
// - 202 general accrual of 9002 (13), "Internet" (THKTUR 6), "-Harç": line
//   40 of account 40 and line 5 of code 41, which has no account row (45);
// - 203 water of 9001 (11) whose line of 30 carries subscriber 14;
// - 204 water of 9001 of the 12th, already in dispatch 7: line 10;
// - 205 water of 9001 of 20.12.2025: line 20 of year 2025.
// Record 9003 has no accrual at all. Account codes: water 01 "Su Satis"
// (120.01.01), property tax 22 "Emlak Vergisi" (120.05.02), general 40
// "Harç" (600.01.02).

#include <string>

#include "data/database.h"
#include "desk/desk_test_support.h"

namespace mrx::reports::test {

inline void insertAccrualDay(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (9001,'G','Ali','Veli','Hasan','11111111110')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (9002,'T','Deniz Ltd')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9003,'G','Boş','Kayıt')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('1','01','Su Satis','120.01.01')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('2','22','Emlak Vergisi','120.05.02')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('6','40','Harç','600.01.02')",
    };
    // TUR, TEKSICNO, THKFISNO, TARIH, MUKNO, ACIK, TUTAR, THKTUR, USRNO, IRSNO
    static constexpr const char* kVouchers[] = {
        "'1',9001,200,'2026-12-13',11,'Su Aralık',108,'1',1,NULL",
        "'2',9002,201,'2026-12-13',12,'Emlak 2026',200,'1',2,0",
        "'6',9002,202,'2026-12-13',13,'-Harç',45,'6',1,NULL",
        "'1',9001,203,'2026-12-13',11,'Su Ek',30,'1',1,NULL",
        "'1',9001,204,'2026-12-12',11,'Su Kasım',10,'1',1,7",
        "'1',9001,205,'2025-12-20',11,'Su 2025',20,'1',1,NULL",
    };
    // TEKSICNO, HARNO, THKFISNO, TUR, MUKNO, YIL, DONEM, YHKOD, TUTAR, KDV, THSFISNO
    static constexpr const char* kLines[] = {
        "9001,1,200,'1',11,'2026',12,'01',100,8,0",   "9002,2,201,'2',12,'2026',6,'22',150,0,300",
        "9002,3,201,'2',12,'2026',6,'22',50,0,0",     "9002,4,202,'6',13,'2026',12,'40',40,0,0",
        "9002,5,202,'6',13,'2026',12,'41',5,0,0",     "9001,6,203,'1',14,'2026',12,'01',30,0,0",
        "9001,7,204,'1',11,'2026',11,'01',10,0,0",    "9001,8,205,'1',11,'2025',12,'01',20,0,0",
    };
    for (const char* sql : kRows) desk::test::exec(database, sql);
    for (const char* values : kVouchers) {
        desk::test::exec(database, std::string("INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR,THKTUR,"
                                               "USRNO,IRSNO) VALUES (") +
                                       values + ")");
    }
    for (const char* values : kLines) {
        desk::test::exec(database, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,"
                                               "TUTAR,KDV,THSFISNO,GEC) VALUES (") +
                                       values + ",0)");
    }
}

}  // namespace mrx::reports::test
