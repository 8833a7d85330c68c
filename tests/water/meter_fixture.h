/*
 * Fills a test database with the rows the meter screens read. insertMeterRows first runs the
 * credit fixture's inserts, then runs a fixed list of SQL statements one at a time in the order
 * given. The UPDATE statements change subscriptions 100 and 102 and registry row 12, so they rely
 * on the credit fixture's rows already being there. MeterDb is a gtest fixture that does all of
 * this in SetUp, on a temporary database it owns for each test.
 */
#pragma once
// The credit fixture's subscriptions with what the meter screens read: meter
// states, an allocation and credit movements of subscription 100, a stock of
// meters, index readings of subscription 102 and open water lines.

#include "water/credit_fixture.h"

namespace mrx::water::meter::test {

using credit::test::count;
using credit::test::exec;

// Must come first: the statements below update ABONE and SICIL rows that this call inserts.
inline void insertMeterRows(data::Database& db) {
    credit::test::insertCreditRows(db);
    // Worked totals the screens check. Subscription 100's open water lines add up to 40 + 7.2 +
    // 1100 = 1147.20; the paid line (THSFISNO 9) and the type '2' line are not counted. Its
    // movements add up to 150 + 45 + 30 + 0 = 225 in money and 3000 + 2000 − 1500 = 3500 litres.
    // KAYNO 6 belongs to 101. Subscription 102 has five readings. Its allocation-free history is
    // what the make test relies on.
    for (const char* sql : {
             "INSERT INTO SAYDRM (SDKOD,SAYDRM) VALUES (1,'Normal')",
             "INSERT INTO SAYDRM (SDKOD,SAYDRM) VALUES (3,'Arızalı')",
             "INSERT INTO SAYDRM (SDKOD,SAYDRM) VALUES (10,'Kartlı Sayaç')",
             "UPDATE ABONE SET SDKOD=10,CIHAZNO='77' WHERE ABONENO=100",
             "UPDATE ABONE SET SDKOD=1,SAYHAR='T',SIRNO=42 WHERE ABONENO=102",
             "UPDATE SICIL SET BABA='Hasan' WHERE TEKSICNO=12",
             "INSERT INTO KSISLEM (KAYNO,ABONENO,TARIH,TUTAR,ACIK,KYAP,CKDUR,SAYACNO,KARTNO) VALUES "
             "(1,100,'2025-11-04',150,'SAYAÇ/KART TAHSİSİ VE MONTAJ','1','1','1234','900001')",
             // An allocated number with letters.
             "INSERT INTO KSISLEM (KAYNO,ABONENO,TARIH,TUTAR,ACIK,KYAP,CKDUR,SAYACNO,KARTNO) VALUES "
             "(2,101,'2025-12-01',0,'SAYAÇ/KART TAHSİSİ','0','1','A12X','900002')",
             "INSERT INTO KREDI (KAYNO,ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,ACIK) VALUES "
             "(3,100,'1234','900001','2026-03-20',45,3000,'Kredi Yükleme')",
             "INSERT INTO KREDI (KAYNO,ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,ACIK) VALUES "
             "(4,100,'1234','900001','2026-04-10',30,2000,'Kredi Yükleme')",
             "INSERT INTO KREDI (KAYNO,ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,ACIK) VALUES "
             "(5,100,'1234','900001','2026-04-11',0,-1500,'Kredi Silme')",
             "INSERT INTO KREDI (KAYNO,ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,ACIK) VALUES "
             "(6,101,'5678','900002','2026-04-11',99,9000,'Kredi Yükleme')",
             "INSERT INTO SSTOKHAR (KAYNO,CIHAZNO,MODEL,SERINO) VALUES (1,11,'MK-1',1234)",
             "INSERT INTO SSTOKHAR (KAYNO,CIHAZNO,MODEL,SERINO) VALUES (2,12,'MK-1',5001)",
             "INSERT INTO SSTOKHAR (KAYNO,CIHAZNO,MODEL,SERINO) VALUES (3,13,'MK-2',5010)",
             "INSERT INTO SSTOKHAR (KAYNO,CIHAZNO,MODEL,SERINO) VALUES (4,14,'MK-2',7000)",
             "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ACIK,SDKOD,SONEND,SARF,ENDTAR,YIL,DONEM)"
             " VALUES (1,102,12,'1',501,'Okundu',1,150,20,'2026-02-27','2026',2)",
             "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ACIK,SDKOD,SONEND,SARF,ENDTAR,YIL,DONEM)"
             " VALUES (2,102,12,'0',0,'Ara okuma',1,130,10,'2026-01-15','2026',1)",
             "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ACIK,SDKOD,SONEND,SARF,ENDTAR,YIL,DONEM)"
             " VALUES (3,102,12,'3',0,'Sayaç değişti',3,120,0,'2025-12-30','2025',12)",
             "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ACIK,SDKOD,SONEND,SARF,ENDTAR,YIL,DONEM)"
             " VALUES (4,102,12,'2',0,'Düzeltme',1,125,5,'2026-01-20','2026',1)",
             "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ACIK,SDKOD,SONEND,SARF,ENDTAR,YIL,DONEM)"
             " VALUES (5,102,12,'4',0,'Diğer',1,150,0,'2026-03-01','2026',3)",
             // Another subscription's reading.
             "INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ACIK,SDKOD,SONEND,SARF,ENDTAR,YIL,DONEM)"
             " VALUES (6,100,10,'1',0,'Başka',1,999,99,'2025-06-01','2025',6)",
             // Open water lines of 100, a paid one, another revenue type's.
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
             "VALUES (10,1,70,'1',100,'01',40,7.2,0,0)",
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
             "VALUES (10,2,70,'1',100,'01',1100,0,0,0)",
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
             "VALUES (10,3,71,'1',100,'01',500,0,0,9)",
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
             "VALUES (10,4,72,'2',100,'01',300,0,0,0)",
         }) {
        // Each statement runs on its own, in list order, so every UPDATE sees the rows inserted
        // before it.
        exec(db, QString::fromUtf8(sql));
    }
}

// Each test gets a fresh temporary database that holds both the credit rows and the meter rows.
class MeterDb : public ::testing::Test {
protected:
    mrx::test::TempDatabase db;

    // Runs before each test body, so every test starts from the same rows.
    void SetUp() override { insertMeterRows(db.db()); }
};

}  // namespace mrx::water::meter::test
