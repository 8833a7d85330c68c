#pragma once
// Open debts for the tests of the debt lists, looked at on 10.12.2026 at
// noon (start month December 2026: "Vadesi Gelen" takes lines due by
// 31.12.2026). Accounts: water 01 and general 40 at the fixed 0,75 % a
// month, property tax 22 by the rate table (2,5 % a month from 2020).
// - 9101 "Ali Veli", two subscribers and two revenue types:
//   voucher 300 (water, 01.09.2026, subscriber 26): line 1 of 100 without
//   VTAR (due at the voucher date: 3 months, 2,25), line 2 of 50 + VAT 9
//   due 25.11.2026 (less than a month: none), line 3 of 40 due 25.12.2026
//   (not yet due); voucher 301 (water, subscriber 21): line 4 of 200 of year
//   2025 due 20.01.2026 (10 months, 15,00), line 5 of 30 paid; voucher 302
//   (property tax, subscriber 26): line 6 of 300 due 01.06.2026 (6 months,
//   45,00), line 7 of 70 due 31.01.2027 (beyond the month).
// - 9102 "Deniz Ltd" (no first or last name), subscriber 23, general
//   accrual 303: line 8 of 120 in an instalment plan (0,90) and line 9 of 80
//   restructured (0,60), both due 15.10.2026.
// - 9103 "Ayşe Kaya", subscriber 24: line 10 of 60, year 2024, due on
//   Saturday 05.12.2026 (none).
// - 9104, without a registry row, subscriber 25: line 11 of 25 due
//   10.11.2026 (none).

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <string>

#include "common/datetime.h"
#include "data/database.h"
#include "desk/desk_test_support.h"

namespace mrx::reports::test {

inline const QDateTime kDebtListMoment(QDate(2026, 12, 10), QTime(12, 0));

inline DateTime debtListNow() { return DateTime::of(kDebtListMoment); }

inline void insertOpenDebts(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (9101,'G','Ali','Veli','Hasan','11111111110')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (9102,'T','Deniz Ltd')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (9103,'G','Ayşe','Kaya','Can','22222222220')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('1','01','Su Satis','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','22','Emlak Vergisi','E','0')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','40','Harç','E','1')",
        "INSERT INTO FAIZ (TAR,ORAN) VALUES ('2020-01-01',2.5)",
    };
    // TUR, TEKSICNO, THKFISNO, TARIH, MUKNO
    static constexpr const char* kVouchers[] = {
        "'1',9101,300,'2026-09-01',26", "'1',9101,301,'2026-01-05',21", "'2',9101,302,'2026-03-01',26",
        "'6',9102,303,'2026-10-01',23", "'1',9103,304,'2026-12-01',24", "'1',9104,305,'2026-11-01',25",
        // A general accrual of 9101 that another module numbered 300 as well, its
        // lines not written yet: line 1's due date stays its water voucher's date.
        "'6',9101,300,'2026-12-01',26",
    };
    // TEKSICNO, HARNO, THKFISNO, TUR, MUKNO, YIL, DONEM, VTAR, YHKOD, TUTAR, KDV, THSFISNO, TAKFISNO, YFISNO
    static constexpr const char* kLines[] = {
        "9101,1,300,'1',26,'2026',9,NULL,'01',100,0,0,0,0",
        "9101,2,300,'1',26,'2026',11,'2026-11-25','01',50,9,0,0,0",
        "9101,3,300,'1',26,'2026',12,'2026-12-25','01',40,0,0,0,0",
        "9101,4,301,'1',21,'2025',12,'2026-01-20','01',200,0,0,0,0",
        "9101,5,301,'1',21,'2026',1,'2026-01-20','01',30,0,500,0,0",
        "9101,6,302,'2',26,'2026',6,'2026-06-01','22',300,0,0,0,0",
        "9101,7,302,'2',26,'2026',11,'2027-01-31','22',70,0,0,0,0",
        "9102,8,303,'6',23,'2026',10,'2026-10-15','40',120,0,0,900,0",
        "9102,9,303,'6',23,'2026',10,'2026-10-15','40',80,0,0,NULL,700",
        "9103,10,304,'1',24,'2024',12,'2026-12-05','01',60,0,0,0,0",
        "9104,11,305,'1',25,'2026',11,'2026-11-10','01',25,0,0,0,0",
    };
    for (const char* sql : kRows) desk::test::exec(database, sql);
    for (const char* values : kVouchers) {
        desk::test::exec(database, std::string("INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,TUTAR) VALUES (") +
                                       values + ",0)");
    }
    for (const char* values : kLines) {
        desk::test::exec(database, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,VTAR,"
                                               "YHKOD,TUTAR,KDV,THSFISNO,TAKFISNO,YFISNO,GEC) VALUES (") +
                                       values + ",0)");
    }
}

}  // namespace mrx::reports::test
