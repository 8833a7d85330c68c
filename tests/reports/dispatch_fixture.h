#pragma once
// A day of collections at the desk for the tests of the dispatch list and
// its summary (working year 2026):
// - 100 water, cash, receipt 500: 2025 line 100 + VAT 8 + surcharge 2 and a
//   2026 line 50 + VAT 4 (164,00);
// - 101 property tax, postal cheque, receipt 501: 2026 line 200;
// - 102 water, collector, receipt 502: 2026 line 30;
// - 103 water, internet ("W"), receipt 503: 2026 line 20;
// - 104 and 105 instalment collections (THSTUR "T") of water 40 and property
//   tax 60, receipts 504 and 505;
// - 106 a cancelled general collection "-Harç" 15, receipt 506;
// - 107 water of the day before, receipt 499, already in dispatch 5 (10,00);
// - 108 not a desk collection (VEZ "H"), receipt 507: of the dispatch
//   figures only in the printed
//   receipt range.
// Water refunds: 25 on the day, 5 the day before (already booked with
// dispatch 5), 7 three days before.

#include <string>

#include "data/database.h"
#include "desk/desk_test_support.h"

namespace mrx::reports::test {

inline void insertDispatchDay(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9001,'G','Ali','Veli')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (9002,'T','Deniz Ltd')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('1','01','Su Satis','600.01.01.01')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('2','22','Emlak Vergisi','800.01.02')",
        "INSERT INTO ODEME (TUR,TEKSICNO,ODENO,ODETUR,VEZNO,USRNO,TARIH,TUTAR) VALUES ('1',9001,1,'N',1,1,'2026-12-13',25)",
        "INSERT INTO ODEME (TUR,TEKSICNO,ODENO,ODETUR,VEZNO,USRNO,TARIH,TUTAR) VALUES ('1',9001,2,'N',1,1,'2026-12-12',5)",
        "INSERT INTO ODEME (TUR,TEKSICNO,ODENO,ODETUR,VEZNO,USRNO,TARIH,TUTAR) VALUES ('1',9001,3,'N',1,1,'2026-12-10',7)",
        "INSERT INTO IADEIRS (ODENO,IRSNO) VALUES (2,5)",
    };
    // TUR, TEKSICNO, THSFISNO, TARIH, MUKNO, ODTUR, ACIK, VEZNO, SERI, USRNO, TUTAR, MAKNO, THSTUR, BELGENO, VEZ, IRSNO
    static constexpr const char* kCollections[] = {
        "'1',9001,100,'2026-12-13',11,'N',NULL,1,'A',1,164,500,'N',70,'E',NULL",
        "'2',9002,101,'2026-12-13',12,'P',NULL,1,'A',1,200,501,'N',71,'E',0",
        "'1',9001,102,'2026-12-13',11,'T',NULL,1,'A',2,30,502,'N',72,'E',NULL",
        "'1',9001,103,'2026-12-13',11,'W',NULL,2,'A',2,20,503,'N',73,'E',NULL",
        "'1',9001,104,'2026-12-13',11,'N',NULL,1,'A',1,40,504,'T',74,'E',NULL",
        "'2',9002,105,'2026-12-13',12,'N',NULL,1,'A',1,60,505,'T',75,'E',NULL",
        "'6',9002,106,'2026-12-13',13,'N','-Harç',1,'A',1,15,506,'İ',76,'E',NULL",
        "'1',9001,107,'2026-12-12',11,'N',NULL,1,'A',1,10,499,'N',69,'E',5",
        "'1',9001,108,'2026-12-13',11,'N',NULL,1,'A',1,999,507,'N',0,'H',NULL",
    };
    // TEKSICNO, HARNO, TUR, MUKNO, YIL, YHKOD, TUTAR, KDV, GEC, THSFISNO
    static constexpr const char* kLines[] = {
        "9001,1,'1',11,'2025','01',100,8,2,100", "9001,2,'1',11,'2026','01',50,4,0,100",
        "9002,3,'2',12,'2026','22',200,0,0,101", "9001,4,'1',11,'2026','01',30,0,0,102",
        "9001,5,'1',11,'2026','01',20,0,0,103",  "9001,6,'1',11,'2026','01',10,0,0,107",
        "9001,7,'1',11,'2026','01',999,0,0,108",
    };
    for (const char* sql : kRows) desk::test::exec(database, sql);
    for (const char* values : kCollections) {
        desk::test::exec(database, std::string("INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,ACIK,VEZNO,"
                                               "SERI,USRNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO) VALUES (") +
                                       values + ")");
    }
    for (const char* values : kLines) {
        desk::test::exec(database, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,"
                                               "THSFISNO) VALUES (") +
                                       values + ")");
    }
}

}  // namespace mrx::reports::test
