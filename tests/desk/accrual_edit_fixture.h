#pragma once
// A registry record with vouchers for every case of the accrual editing: a
// line voucher and a whole voucher with open lines (with and without VAT), a
// paid line without a receipt number, an instalment line, a declaration
// line, a voucher of another year, a property-tax voucher and a voucher
// already transferred to accounting. After every test the vouchers still
// add up to their lines and no paid line has changed.

#include <gtest/gtest.h>

#include <string>

#include "data/database.h"
#include "desk/accrual_edit/accrual_edit.h"
#include "desk/desk_test_support.h"
#include "support/rows_text.h"
#include "support/test_db.h"

namespace mrx::desk::test {

constexpr int kEditRecord = 9001;

inline void insertAccrualEditRows(data::Database& database) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9001,'G','Ayse','Tahakkuk')",
        // New numbers come after the ones below.
        "ALTER SEQUENCE GEN_HARNO RESTART WITH 6000",
        "ALTER SEQUENCE GEN_THKFISNO RESTART WITH 600",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,KDV,KDVOR) VALUES ('6','30','Ruhsat Harci','E',18)",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,KDV) VALUES ('6','12','Cevre Temizlik','H')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,KDV) VALUES ('2','20','Emlak Vergisi','H')",
        "INSERT INTO DONEM (TUR,DON,DONEM,VTAR,BASAY) VALUES ('6',1,'1. Dönem','2026-05-31',1)",
        "INSERT INTO DONEM (TUR,DON,DONEM,VTAR,BASAY) VALUES ('6',2,'2. Dönem','2026-11-30',7)",
        // Line voucher 500: two open lines with VAT, a paid line without a receipt
        // number, an instalment line and a declaration line.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO) "
        "VALUES ('6',9001,500,'A','2026-03-10',91,'Ruhsat 2026',202.33,'1',1)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (9001,5001,500,'6',91,'2026-05-31','2026',1,'30',100,18,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (9001,5002,500,'6',91,'2026-05-31','2026',1,'30',33.33,6,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO) "
        "VALUES (9001,5003,500,'6',91,'2026-05-31','2026',1,'12',20,0,0,77,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAKFISNO) "
        "VALUES (9001,5004,500,'6',91,'2026-05-31','2026',1,'12',10,0,0,0,3)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,ILGNO) "
        "VALUES (9001,5005,500,'6',91,'2026-05-31','2026',1,'12',15,0,0,0,4)",
        // Whole voucher 501 with the same two open lines.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO,YFISNO) "
        "VALUES ('6',9001,501,'T','2026-03-10',91,'Ruhsat toplu',157.33,'1',1,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (9001,5101,501,'6',91,'2026-05-31','2026',1,'30',100,18,0,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (9001,5102,501,'6',91,'2026-05-31','2026',1,'30',33.33,6,0,0)",
        // Voucher 502 dated in the year before the work year.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('6',9001,502,'A','2025-08-20',91,'Eski yil',40)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (9001,5201,502,'6',91,'2025-11-30','2025',2,'12',40,0,0,0)",
        // Property-tax voucher 503 and voucher 504 in an accrual dispatch.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) "
        "VALUES ('2',9001,503,'A','2026-03-10',91,'Emlak',50)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (9001,5301,503,'2',91,'2026-05-31','2026',1,'20',50,0,0,0)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR,IRSNO) "
        "VALUES ('6',9001,504,'A','2026-03-10',91,'Aktarildi',10,9)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (9001,5401,504,'6',91,'2026-05-31','2026',1,'12',10,0,0,0)",
    };
    for (const char* sql : kRows) exec(database, sql);
}

// The paid lines as text, to compare before and after.
inline std::string paidLinesText(data::Database& database) {
    data::Transaction tr(database);
    data::Statement st(tr, "SELECT HARNO,THKFISNO,TUTAR,KDV,THSFISNO,MAKNO FROM THKTHS WHERE THSFISNO>0 ORDER BY HARNO");
    return mrx::test::rowsAsText(st).join('\n').toStdString();
}

// Each voucher adds up to its lines; the paid lines are as they were.
inline void expectVoucherRules(data::Database& database, const std::string& paidBefore) {
    data::Transaction tr(database);
    data::Statement st(tr,
                       "SELECT COUNT(*) FROM TAHAK T WHERE ABS(T.TUTAR-COALESCE((SELECT SUM(TH.TUTAR+TH.KDV)"
                       " FROM THKTHS TH WHERE TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND"
                       " TH.THKFISNO=T.THKFISNO),-1))>0.00005");
    st.one();
    EXPECT_EQ(st.integer(0), 0) << "a voucher differs from its lines";
    EXPECT_EQ(paidLinesText(database), paidBefore) << "a paid line changed or went";
}

class AccrualEditFixture : public testing::Test {
protected:
    void SetUp() override {
        insertAccrualEditRows(db.db());
        paidBefore_ = paidLinesText(db.db());
    }

    // What every edit keeps, saved or not.
    void TearDown() override { expectVoucherRules(db.db(), paidBefore_); }

    static AccrualEditSettings settings(const char* k = "E", const char* s = "E") {
        AccrualEditSettings st;
        st.YIL = QStringLiteral("2026");
        st.vat = {QStringLiteral("H"), 18, Money()};
        st.right = {QStringLiteral("E"), QString::fromLatin1(k), QStringLiteral("E"), QString::fromLatin1(s)};
        return st;
    }

    AccrualEdit open(int thkfisno, const char* tur = "6", AccrualEditSettings st = settings()) {
        data::Transaction tr(db.db());
        return AccrualEdit(tr, {QString::fromLatin1(tur), kEditRecord, 91, thkfisno}, std::move(st));
    }

    static int indexOf(const AccrualEdit& e, int harno) {
        for (std::size_t i = 0; i < e.lines().size(); ++i) {
            if (e.lines()[i].HARNO == harno) return static_cast<int>(i);
        }
        ADD_FAILURE() << "no line " << harno;
        return -1;
    }

    // Every stored row of the record's vouchers and lines, as text.
    std::string vouchersText() {
        return rowsText("SELECT THKFISNO,TUR,THSDUR,ACIK,TUTAR,IRSNO FROM TAHAK ORDER BY THKFISNO") +
               rowsText("SELECT HARNO,THKFISNO,YHKOD,TUTAR,KDV,YIL,DONEM,VTAR,THSFISNO,TAKFISNO,ILGNO FROM THKTHS"
                        " ORDER BY HARNO");
    }

    std::string rowsText(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        return mrx::test::rowsAsText(st).join('\n').toStdString();
    }

    mrx::test::TempDatabase db;

private:
    std::string paidBefore_;
};

}  // namespace mrx::desk::test
