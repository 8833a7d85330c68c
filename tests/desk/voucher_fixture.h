/*
 * Seeds the test database with account codes, two registry records, vouchers 500 and 510 with
 * their paid lines, three water subscribers with deposit lines and one refund, and the TANIM
 * settings; the constants name the keys the tests look up. Both test fixtures call addDesk, then
 * insertVoucherRows, then their base SetUp. After a test has acted, expectLedgerKept checks the
 * ledger rules and the collection control in a read-only transaction, and count reads a single
 * number the same way.
 */
#pragma once
// Vouchers of record 8001 for the voucher detail and the deposit refund, on
// 15.03.2026 at 10:00, at desk 1 (counter 41):
//
// Voucher 500 (receipt 39, by card) paid a cleaning line of 2026/1 (100,00
// + 18,00 VAT + 2,00 surcharge) and two property lines of 2025, one whose
// declaration has parcel 14 and block 205, one whose declaration has none.
// Record 8002 is a company with voucher 510.
//
// Water subscribers of 8001 with a deposit line on account "09": 7001 paid
// 250,00 by voucher 600; 7002 paid 100,00 by voucher 601, refunded already
// (refund 1); 7003 owes its deposit.

#include <gtest/gtest.h>

#include <string>

#include "data/database.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/session_fixture.h"

namespace mrx::desk::test {

// Keys of the rows written below; kVoucher is THSFISNO 500, whose receipt number MAKNO is 39, and
// 7002's deposit voucher 601 has no constant.
constexpr int kRecord = 8001;
constexpr int kCompany = 8002;
constexpr int kVoucher = 500;
constexpr int kCompanyVoucher = 510;
constexpr int kDepositPaid = 7001;
constexpr int kDepositRefunded = 7002;
constexpr int kDepositOwed = 7003;
constexpr int kDepositVoucher = 600;

// Each statement runs once through mrx::test::execute, in array order, so the account codes and
// records go in before the rows that name them.
inline void insertVoucherRows(data::Database& database) {
    // Each TAHSIL amount is the sum of its THKTHS lines: TUR '6' gives 100 + 18 + 2 = 120, and TUR
    // '2' gives 40 + 0 + 0 plus 25 + 0 + 0,50 = 65,50. The two TAHSIL rows share THSFISNO 500 and
    // MAKNO 39, so they count as one voucher.
    static constexpr const char* kRows[] = {
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('6','12','Cevre Temizlik','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','20','Emlak Vergisi','H','N')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('1','09','Sayaç Depozitosu','H','N')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (8001,'G','Ayşe','Yılmaz','Ali','11111111110')",
        "INSERT INTO ADRES (TEKSICNO,EMAH,ECAD,EAPT,EKAPI,EDAIRE) "
        "VALUES (8001,'Cumhuriyet Mah.','Atatürk Cad.','Gül Apt.','12','3')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,KURUM) VALUES (8002,'T','Yok','Yok','Deniz Ltd.')",
        "INSERT INTO MUKELLEF (TEKSICNO,MUKNO) VALUES (8001,56)",
        "INSERT INTO BEYAN (MUKNO,BHARNO,PARSEL,ADA) VALUES (56,3,'14','205')",
        "INSERT INTO BEYAN (MUKNO,BHARNO) VALUES (56,4)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,"
        "IRSNO) VALUES ('6',8001,500,'2026-03-10',55,'K','Veznedar','Tahsilat',1,120,39,'N',0,'E',0)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,"
        "IRSNO) VALUES ('2',8001,500,'2026-03-10',56,'K','Veznedar','Tahsilat',1,65.5,39,'N',0,'E',0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,ILGNO) "
        "VALUES (8001,1,0,'6',55,2026,1,'12',100,18,2,500,39,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,ILGNO) "
        "VALUES (8001,2,0,'2',56,2025,2,'20',40,0,0,500,39,3)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,ILGNO) "
        "VALUES (8001,3,0,'2',56,2025,1,'20',25,0,0.5,500,39,4)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO) "
        "VALUES ('6',8002,510,'2026-03-11',57,'N',1,10,37,'N',0,'E',0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (8002,1,0,'6',57,2026,2,'12',10,0,0,510,37)",
        // Water.
        "INSERT INTO ATUR (TKOD,TURADI) VALUES (1,'Mesken')",
        "INSERT INTO SAYDRM (SDKOD,SAYDRM) VALUES (1,'Çalışıyor')",
        "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',3,'Yeni Mahalle')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SDKOD,MKOD,SAYACNO) VALUES (7001,8001,1,1,3,'S-123')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SDKOD,MKOD,SAYACNO) VALUES (7002,8001,1,1,3,'S-124')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SDKOD,MKOD,SAYACNO) VALUES (7003,8001,1,1,3,'S-125')",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO) "
        "VALUES ('1',8001,600,'2026-01-05',7001,'N',1,250,41,'N',0,'E',0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (8001,10,0,'1',7001,2026,1,'09',250,0,0,600,41)",
        "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO) "
        "VALUES ('1',8001,601,'2026-01-06',7002,'N',1,100,38,'N',0,'E',0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (8001,11,0,'1',7002,2026,1,'09',100,0,0,601,38)",
        "INSERT INTO ODEME (TUR,TEKSICNO,MUKNO,ODENO,THSFISNO,ODETUR,VEZNO,USRNO,TARIH,YHKOD,TUTAR,ACIK,DUZ) "
        "VALUES ('1',8001,7002,1,601,'N',1,0,'2026-02-01','09',100,'Depozito İadesi','Memur')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (8001,12,0,'1',7003,2026,1,'09',80,0,0,0,0)",
        "SET GENERATOR GEN_ODENO TO 1",
        "UPDATE TANIM SET DHKOD='09', KURUM='Deneme Belediyesi', THK='Tahakkuk Memuru'",
    };
    // The 7003 line has THSFISNO 0 and MAKNO 0, so its deposit stays unpaid. GEN_ODENO is set to
    // 1, matching the refund with ODENO 1, so the next refund saved is number 2. TANIM's DHKOD
    // '09' is the account of the deposit lines, KURUM is the name on the receipts, and THK is the
    // name that signs the refund voucher.
    for (const char* sql : kRows) mrx::test::execute(database, sql);
}

// The rules of vouchers, lines and refunds hold in the database.
inline void expectLedgerKept(data::Database& database) {
    // The read-only transaction lets the checks see the rows without changing them.
    data::Transaction tr(database, {.readOnly = true});
    // Every rule in ledgerRules is run against the rows; any broken row fails the test.
    mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
    mrx::test::expectControlFindsNothing(tr);
}

// Runs `sql` in its own read-only transaction and returns its single value, e.g. the number of
// ODEME rows.
inline std::int64_t count(data::Database& database, const std::string& sql) {
    data::Transaction tr(database, {.readOnly = true});
    return mrx::test::scalar(tr, sql);
}

}  // namespace mrx::desk::test
