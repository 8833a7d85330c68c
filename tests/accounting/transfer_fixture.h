#pragma once
// A main database with one day of water collections and the demo accounting
// database (working year 2026), for the tests of the collection transfer.
//
// On 13.12.2026, water ("1", code "01", HKOD 600.01.01.01, KDVHES 391.01, no
// GECHES), all at desk 1 by user 1:
// - voucher 200, cash, receipt 600: a 2025 line of 100 with VAT 54 and
//   surcharge 10 (164,00);
// - voucher 201, credit card, receipt 601: a 2026 line of 30;
// - voucher 202, cash, receipt 602: a 2026 line of 170;
// - voucher 203, an instalment collection of 50, receipt 603;
// - a water deposit refunded in cash, 20.
// So 100 earlier and 200 current principal, "TOPLAM" 414, card 30.

#include <QStringList>

#include <functional>
#include <string>

#include "accounting/accounting_schema.h"
#include "accounting/transfer/collection_transfer.h"
#include "data/database.h"
#include "desk/desk_test_support.h"
#include "support/qt_print.h"
#include "support/test_db.h"

namespace mrx::accounting::test {

using desk::test::exec;

inline constexpr int kYear = 2026;
inline constexpr const char* kBank = "102.01.01";  // the demo's first bank, BANKOD "01"
inline constexpr const char* kCard = "108.02.01";

// A collection voucher of one revenue type: its TAHSIL row.
inline void collect(data::Database& db, int fisno, const char* odtur, const char* tutar, int makno,
                    const char* thstur = "N", const char* tarih = "2026-12-13", const char* tur = "1") {
    exec(db, std::string("INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,SERI,USRNO,TUTAR,MAKNO,"
                         "THSTUR,BELGENO,VEZ) VALUES ('") +
                 tur + "',9001," + std::to_string(fisno) + ",'" + tarih + "',11,'" + odtur + "',1,'A',1," + tutar +
                 "," + std::to_string(makno) + ",'" + thstur + "'," + std::to_string(makno) + ",'E')");
}

// A paid accrual line of a voucher.
inline void paidLine(data::Database& db, int harno, int fisno, const char* yil, const char* yhkod, const char* tutar,
                     const char* kdv = "0", const char* gec = "0", const char* tur = "1") {
    exec(db, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO) VALUES (9001,") +
                 std::to_string(harno) + ",'" + tur + "',11,'" + yil + "','" + yhkod + "'," + tutar + "," + kdv +
                 "," + gec + "," + std::to_string(fisno) + ")");
}

inline void refund(data::Database& db, int odeno, const char* tutar, const char* tarih = "2026-12-13") {
    exec(db, std::string("INSERT INTO ODEME (TUR,TEKSICNO,ODENO,ODETUR,VEZNO,USRNO,TARIH,TUTAR) VALUES ('1',9001,") +
                 std::to_string(odeno) + ",'N',1,1,'" + tarih + "'," + tutar + ")");
}

inline void insertWaterDay(data::Database& db) {
    exec(db, "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9001,'G','Ali','Veli')");
    exec(db, "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDVHES) VALUES ('1','01','Su Satis','600.01.01.01','391.01')");
    collect(db, 200, "N", "164", 600);
    paidLine(db, 1, 200, "2025", "01", "100", "54", "10");
    collect(db, 201, "K", "30", 601);
    paidLine(db, 2, 201, "2026", "01", "30");
    collect(db, 202, "N", "170", 602);
    paidLine(db, 3, 202, "2026", "01", "170");
    collect(db, 203, "N", "50", 603, "T");
    refund(db, 1, "20");
}

// 16.12.2026 at desk 1, record 9001: the cases that used to put a wrong
// account or amount into accounting.
// - voucher 220, card, receipt 620: property-tax instalment 1 (100) of plan
//   700, whose lines are 22 "Emlak Vergisi" 200 and 23 "Çevre Temizlik" 100
//   (the type's lowest code is 00, the restructuring instalment account);
// - voucher 221, cash, receipt 621: water 1.000 less a deposit of 300 set
//   off (a credit line on 03 "Su Depozitosu", 330.02.01): 700;
// - voucher 222, cash, receipt 622: water 50; and a general voucher with
//   the same number, cash 40 on 40 "Harç".
// So "TOPLAM" 890: card 100, cash 790.
inline void insertMixedDay(data::Database& db) {
    for (const char* values : {"'1','03','Su Depozitosu','330.02.01'", "'2','00','Yapılandırma Taksiti','600.09.02'",
                               "'2','22','Emlak Vergisi','600.01.04'", "'2','23','Çevre Temizlik','600.01.05'",
                               "'6','40','Harç','600.01.02'"}) {
        exec(db, std::string("INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES (") + values + ")");
    }
    exec(db, "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAKFISNO)"
             " VALUES (9001,20,710,'2',11,'2025','22',200,0,0,0,700)");
    exec(db, "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAKFISNO)"
             " VALUES (9001,21,710,'2',11,'2025','23',100,0,0,0,700)");
    for (int takno = 1; takno <= 3; ++takno) {
        exec(db, "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TUTAR,GEC,THSFISNO) VALUES ('2',9001,11,700," +
                     std::to_string(takno) + ",100,0," + (takno == 1 ? "220" : "0") + ")");
    }
    collect(db, 220, "K", "100", 620, "T", "2026-12-16", "2");
    collect(db, 221, "N", "700", 621, "N", "2026-12-16");
    paidLine(db, 22, 221, "2026", "01", "1000");
    paidLine(db, 23, 221, "2026", "03", "-300");
    collect(db, 222, "N", "50", 622, "N", "2026-12-16");
    paidLine(db, 24, 222, "2026", "01", "50");
    collect(db, 222, "N", "40", 623, "N", "2026-12-16", "6");
    paidLine(db, 25, 222, "2026", "40", "40", "0", "0", "6");
}

// Both databases of a transfer.
struct TransferDatabases {
    mrx::test::TempDatabase main;
    mrx::test::TempDatabase accounting{bareOptions()};

    TransferDatabases() {
        createAccountingSchema(accounting.db());
        loadAccountingDemo(accounting.db(), kYear);
        insertWaterDay(main.db());
    }

    static mrx::test::TempDatabase::Options bareOptions() {
        mrx::test::TempDatabase::Options o;
        o.schema = false;
        return o;
    }
};

// The day's open collections, as the dispatch list selects them.
inline reports::dispatch::Selection openDay(int dayOfMonth = 13) {
    reports::dispatch::Selection s;
    s.date1 = QDate(kYear, 12, dayOfMonth);
    s.year = kYear;
    s.openOnly = true;
    return s;
}

inline reports::dispatch::CollectionSummary summaryOf(data::Database& main, const reports::dispatch::Selection& s) {
    data::Transaction tr(main);
    reports::dispatch::CollectionSummary summary = reports::dispatch::readSummary(tr, s);
    tr.commit();
    return summary;
}

// A transfer of the selection as its summary shows it now.
inline TransferRequest requestFor(data::Database& main, const reports::dispatch::Selection& s,
                                  Variant variant = Variant::LineByLine) {
    TransferRequest r;
    r.selection = s;
    r.summary = summaryOf(main, s);
    r.choices.voucherDate = QStringLiteral("13.12.2026");
    r.choices.description = proposedDescription(s);
    r.choices.unitCode = QStringLiteral("02");
    r.choices.bankAccount = QString::fromLatin1(kBank);
    r.choices.cardAccount = QString::fromLatin1(kCard);
    r.choices.currentAccount = 1;
    r.choices.variant = variant;
    r.year = kYear;
    r.userNo = 1;
    r.userName = QStringLiteral("SOZTURK");
    return r;
}

inline constexpr Variant kVariants[] = {Variant::LineByLine, Variant::Grouped, Variant::Merged};

// A day written by `fill` on fresh databases and its open collections of day
// `day` transferred in each variant, each transfer handed to `check`; one
// that fails is a test failure.
inline void transferInEachVariant(const std::function<void(data::Database&)>& fill, int day,
                                  const std::function<void(TransferDatabases&, const TransferOutcome&)>& check) {
    for (Variant variant : kVariants) {
        SCOPED_TRACE(static_cast<int>(variant));
        TransferDatabases d;
        fill(d.main.db());
        TransferOutcome out;
        try {
            out = transferCollections(d.main.db(), d.accounting.db(), requestFor(d.main.db(), openDay(day), variant));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not transferred: " << e.what();
            continue;
        }
        check(d, out);
    }
}

// Voucher lines as "HKOD B amount" (debit) or "HKOD A amount" (credit).
inline QString shownLine(const QString& hkod, Money borc, Money alacak) {
    return borc.isZero() && !alacak.isZero() ? hkod + " A " + formatMoney(alacak) : hkod + " B " + formatMoney(borc);
}

inline QStringList shownLines(const Voucher& v) {
    QStringList out;
    for (const VoucherLine& l : v.lines) out << shownLine(l.HKOD, l.BORC, l.ALACAK);
    return out;
}

}  // namespace mrx::accounting::test
