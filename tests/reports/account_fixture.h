#pragma once
// A registry record's account for the tests of the account summary and
// extract and of their screens.

#include <string>

#include "data/database.h"
#include "desk/desk_test_support.h"

namespace mrx::reports::test {

constexpr int kAccountRecord = 8201;

// Record 8201:
// - property tax 2024, voucher 10: 118,00 and 50,00, nothing paid;
// - property tax 2025, voucher 11: 236,00 paid with receipt 5001 (surcharge
//   4,50) and 118,00 open; 40,00 collected with receipt 5002 without accrual;
// - general accruals 2025, vouchers 20 and 21 of subscribers 56 and 57, paid
//   with the same receipt 5001 (surcharge 1,20 on the first): voucher 900
//   has a TAHSIL row for each type and subscriber;
// - general accruals 2026: voucher number 10 again, of another type, open.
// Record 8202 has a voucher 10 of its own that must never show.
inline void insertAccountRows(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (8201,'G','Ayse','Hesap','Veli','23456789012')",
        "INSERT INTO ADRES (TEKSICNO,EMAH,ECAD,EKAPI,EDAIRE) VALUES (8201,'Cumhuriyet','Lale Sok.','7','2')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','22','Emlak Vergisi','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','12','Cevre Temizlik','E','1')",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('2',8201,10,'A','2024-03-01',55,168)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('2',8201,11,'A','2025-03-01',55,354)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('6',8201,20,'A','2025-02-01',56,94.4)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('6',8201,21,'A','2025-02-01',57,23.6)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('6',8201,10,'A','2026-01-05',55,10)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('2',8202,10,'A','2024-09-09',58,999)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,TUTAR,MAKNO) VALUES ('2',8201,900,'2025-06-10',55,240.5,5001)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,TUTAR,MAKNO) VALUES ('6',8201,900,'2025-06-10',56,95.6,5001)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,TUTAR,MAKNO) VALUES ('6',8201,900,'2025-06-10',57,23.6,5001)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,TUTAR,MAKNO) VALUES ('2',8201,901,'2025-07-01',55,40,5002)",
    };
    // TEKSICNO, HARNO, THKFISNO, TUR, MUKNO, YIL, DONEM, YHKOD, TUTAR, KDV, GEC, THSFISNO, MAKNO
    static constexpr const char* kLines[] = {
        "8201,1,10,'2',55,'2024',1,'22',100,18,0,0,NULL",   "8201,2,10,'2',55,'2024',1,'22',50,0,0,0,NULL",
        "8201,3,11,'2',55,'2025',1,'22',200,36,4.5,900,5001", "8201,4,11,'2',55,'2025',1,'22',100,18,0,0,NULL",
        "8201,5,0,'2',55,'2025',1,'22',40,0,0,901,5002",      "8201,6,20,'6',56,'2025',1,'12',80,14.4,1.2,900,5001",
        "8201,7,21,'6',57,'2025',1,'12',20,3.6,0,900,5001",   "8201,9,10,'6',55,'2026',1,'12',10,0,0,0,NULL",
        "8202,8,10,'2',58,'2024',1,'22',999,0,0,0,NULL",
    };
    for (const char* sql : kRows) desk::test::exec(database, sql);
    for (const char* values : kLines) {
        desk::test::exec(database, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,"
                                               "TUTAR,KDV,GEC,THSFISNO,MAKNO) VALUES (") +
                                       values + ")");
    }
}

}  // namespace mrx::reports::test
