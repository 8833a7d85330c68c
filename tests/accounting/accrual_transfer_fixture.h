#pragma once
// A main database with accruals on three days of December 2026 and the demo
// accounting database (working year 2026), for the accrual transfer.
//
// Accounts: water 01 "Su Satis" 120.01.01, property tax 22 "Emlak Vergisi"
// 120.05.02, general 01 "Genel Su" 120.06.01 (the same code under another
// type), general 40 "Harç" 600.01.02; general 41 has no account row.
// Accruals (voucher, type, record, user, lines):
// - 13th: 300 water of 9001, user 1: 100; 301 property tax of 9002, user 2,
//   IRSNO 0: 40 (the worked example: 120.01.01 100 and 120.05.02 40);
// - 14th: 302 water of 9001: 50 + VAT 9; 303 general of 9002, "Internet"
//   (THKTUR 6): 40 25, 01 10, 41 5;
// - 15th: 304 general of 9002: 40 30 (only a "600" account);
// - 30 November: 300 general of 9001 (the number of the 13th's water
//   voucher, under another type): 40 25; no day of December takes it.

#include <QStringList>

#include <string>

#include "accounting/accounting_schema.h"
#include "accounting/transfer/accrual_transfer.h"
#include "data/database.h"
#include "desk/desk_test_support.h"
#include "support/test_db.h"
#include "transfer_checks.h"

namespace mrx::accounting::test {

inline void insertAccrualDays(data::Database& db) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9001,'G','Ali','Veli')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (9002,'T','Deniz Ltd')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('1','01','Su Satis','120.01.01')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('2','22','Emlak Vergisi','120.05.02')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('6','01','Genel Su','120.06.01')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('6','40','Harç','600.01.02')",
    };
    // TUR, TEKSICNO, THKFISNO, TARIH, MUKNO, ACIK, TUTAR, THKTUR, USRNO, IRSNO
    static constexpr const char* kVouchers[] = {
        "'1',9001,300,'2026-12-13',11,'Su Aralık',100,'1',1,NULL",
        "'2',9002,301,'2026-12-13',12,'Emlak 2026',40,'1',2,0",
        "'1',9001,302,'2026-12-14',11,'Su Ek',59,'1',1,NULL",
        "'6',9002,303,'2026-12-14',13,'-Harç',40,'6',1,NULL",
        "'6',9002,304,'2026-12-15',13,'-Harç',30,'1',1,NULL",
        // November's general accrual of 9001, numbered 300 by its own module.
        "'6',9001,300,'2026-11-30',11,'Genel Kasım',25,'1',1,NULL",
    };
    // TEKSICNO, HARNO, THKFISNO, TUR, MUKNO, YHKOD, TUTAR, KDV
    static constexpr const char* kLines[] = {
        "9001,1,300,'1',11,'01',100,0", "9002,2,301,'2',12,'22',40,0", "9001,3,302,'1',11,'01',50,9",
        "9002,4,303,'6',13,'40',25,0",  "9002,5,303,'6',13,'01',10,0", "9002,6,303,'6',13,'41',5,0",
        "9002,7,304,'6',13,'40',30,0",  "9001,8,300,'6',11,'40',25,0",
    };
    for (const char* sql : kRows) exec(db, sql);
    for (const char* values : kVouchers) {
        exec(db, std::string("INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO,IRSNO)"
                             " VALUES (") +
                     values + ")");
    }
    for (const char* values : kLines) {
        exec(db, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,YIL,DONEM,GEC,"
                             "THSFISNO) VALUES (") +
                     values + ",'2026',12,0,0)");
    }
}

// Both databases of an accrual transfer.
struct AccrualDatabases {
    mrx::test::TempDatabase main;
    mrx::test::TempDatabase accounting{TransferDatabases::bareOptions()};

    AccrualDatabases() {
        createAccountingSchema(accounting.db());
        loadAccountingDemo(accounting.db(), kYear);
        insertAccrualDays(main.db());
    }
};

// The open accruals of a day, as the accrual list selects them.
inline reports::dispatch::Selection openAccrualDay(int dayOfMonth = 13) {
    reports::dispatch::Selection s;
    s.date1 = QDate(kYear, 12, dayOfMonth);
    s.year = kYear;
    s.openOnly = true;
    return s;
}

inline reports::dispatch::AccrualSummary accrualSummaryOf(data::Database& main,
                                                          const reports::dispatch::Selection& s) {
    data::Transaction tr(main);
    reports::dispatch::AccrualSummary summary = reports::dispatch::readAccrualSummary(tr, s);
    tr.commit();
    return summary;
}

// A transfer of the selection as its summary shows it now.
inline AccrualTransferRequest accrualRequestFor(data::Database& main, const reports::dispatch::Selection& s) {
    AccrualTransferRequest r;
    r.selection = s;
    r.summary = accrualSummaryOf(main, s);
    r.choices.voucherDate = QStringLiteral("13.12.2026");
    r.choices.description = accrualDescription(s);
    r.choices.unitCode = QStringLiteral("02");
    r.choices.currentAccount = 1;
    r.year = kYear;
    r.userNo = 1;
    r.userName = QStringLiteral("SOZTURK");
    return r;
}

// Everything an accrual transfer writes, as text: a refusal leaves it as it was.
inline std::string accrualBooks(AccrualDatabases& d) {
    std::string out;
    for (const char* table : {"YEVMIYE", "HYEVMIYE", "MUHHAR", "HMUHHAR"}) {
        out += std::string(table) + "=" +
               std::to_string(countOf(d.accounting.db(), std::string("SELECT COUNT(*) FROM ") + table)) + " ";
    }
    out += "IRSALIYE=" + std::to_string(countOf(d.main.db(), "SELECT COUNT(*) FROM IRSALIYE"));
    data::Transaction tr(d.main.db());
    data::Statement st(tr, "SELECT THKFISNO,COALESCE(IRSNO,0) FROM TAHAK ORDER BY THKFISNO");
    while (st.next()) out += " " + std::to_string(st.integer(0)) + ":" + std::to_string(st.integer(1));
    tr.commit();
    return out;
}

// The vouchers a dispatch stamped, "300,301".
inline QString stampedBy(data::Database& main, int irsno) {
    data::Transaction tr(main);
    data::Statement st(tr, "SELECT THKFISNO FROM TAHAK WHERE IRSNO=:K ORDER BY THKFISNO");
    st.bind("K", irsno);
    QStringList out;
    while (st.next()) out << QString::number(st.integer(0));
    tr.commit();
    return out.join(',');
}

// The invariants of the books after any number of accrual transfers: each
// accrual dispatch has one voucher that balances, whose TAH is its "120"
// debits; its TUTAR is the summary of the accruals it stamped and the sum of
// their lines' TUTAR + KDV; no accrual carries a dispatch that does not exist.
inline void expectAccrualsConsistent(AccrualDatabases& d) {
    data::Database& acc = d.accounting.db();
    data::Database& main = d.main.db();
    expectEveryDispatch(main, acc, "1", "TAHAK", [&](int irsno, Money total, const DispatchedVoucher& voucher) {
        const std::string receivables = "SELECT SUM(BORC) FROM " + voucher.lines + " WHERE KAYNO=:K AND HKOD LIKE '120%'";
        EXPECT_EQ(moneyOf(acc, "SELECT TAH FROM " + voucher.header + " WHERE KAYNO=:K", voucher.kayno),
                  moneyOf(acc, receivables, voucher.kayno));
        EXPECT_EQ(moneyOf(acc, "SELECT SUM(BORC) FROM " + voucher.lines + " WHERE KAYNO=:K", voucher.kayno),
                  moneyOf(acc, receivables, voucher.kayno));
        reports::dispatch::Selection stamped;
        stamped.type = reports::dispatch::ReportType::DateRange;
        stamped.date1 = QDate(2000, 1, 1);
        stamped.markedWith = irsno;
        EXPECT_EQ(accrualSummaryOf(main, stamped).STTHKTOP, total);
        EXPECT_EQ(moneyOf(main,
                          "SELECT SUM(TH.TUTAR+TH.KDV) FROM TAHAK HK JOIN THKTHS TH ON(HK.TEKSICNO=TH.TEKSICNO"
                          " AND HK.THKFISNO=TH.THKFISNO AND HK.TUR=TH.TUR) WHERE HK.IRSNO=:K",
                          irsno),
                  total);
    });
}

// After a transfer: the same request, and the summary read again, stamp and
// write nothing more, and the books keep their invariants.
inline void expectBookedOnce(AccrualDatabases& d, const AccrualTransferRequest& done) {
    const std::string after = accrualBooks(d);
    for (const AccrualTransferRequest& again : {done, accrualRequestFor(d.main.db(), done.selection)}) {
        try {
            (void)transferAccruals(d.main.db(), d.accounting.db(), again);
            ADD_FAILURE() << "transferred twice";
        } catch (const TransferRefused& e) {
            EXPECT_STREQ(e.what(), kNoAccrualToBook);
        }
    }
    EXPECT_EQ(accrualBooks(d), after);
    expectAccrualsConsistent(d);
}

}  // namespace mrx::accounting::test
