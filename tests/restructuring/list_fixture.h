#pragma once
// Restructurings for the list tests on a throwaway database.
//  Restructurings (TAHAK.YFISNO > 0), number: type, record, taxpayer, date,
//  amount, instalments (YTAKNO of its lines):
//   11: "6", 501 Ali Veli, 501, 01.03.2015, 1.000,00, 1..6
//   12: "1", 502 Deniz Ltd (a body), 77, 20.11.2014, 250,50, 1 (paid at once)
//   13: "6", 503, 503, 01.01.2014 (not after 1 January 2014), 400,00, 1
//   14: "1", 501 Ali Veli, 60, 05.06.2014, 300,00, 1..12
//   15: "2", 504, 40, 31.12.2013, 80,00, 1
//  and two ordinary accruals of 501 (YFISNO 0), one a rent voucher that
//  repeats restructuring 11's voucher number.
//  Marked restructurings (lines of year "2014", TAK ending in "Tk"):
//   601 Ayşe Kaya, accrual 9001 of 01.09.2014: four lines of 100,00 (one
//     of them 90,00 + 10,00 VAT), instalments 1 and 2 paid, 3 due
//     20.01.2015, 4 due 20.01.2030; beside them a line of 2014 marked "X"
//     and a line of 2013 marked "Tk", neither of the family;
//   602 Kuzey A.Ş. (a body), accrual 9002 of 01.10.2014: three lines of
//     50,00, all paid.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/money.h"
#include "support/session_fixture.h"

namespace mrx::restructuring::test {

inline void exec(data::Database& db, const std::string& sql) { mrx::test::execute(db, sql); }

struct Restructuring {
    int YFISNO;
    const char* TUR;
    int TEKSICNO, MUKNO;
    const char* TARIH;
    const char* TUTAR;
    int instalments;
};

inline const Restructuring kRestructurings[] = {
    {11, "6", 501, 501, "2015-03-01", "1000.00", 6}, {12, "1", 502, 77, "2014-11-20", "250.50", 1},
    {13, "6", 503, 503, "2014-01-01", "400.00", 1},  {14, "1", 501, 60, "2014-06-05", "300.00", 12},
    {15, "2", 504, 40, "2013-12-31", "80.00", 1},
};

// The amount of restructuring `yfisno` as the fixture wrote it.
inline Money amountOf(int yfisno) {
    for (const Restructuring& r : kRestructurings)
        if (r.YFISNO == yfisno) return Money::fromDouble(std::stod(r.TUTAR));
    return {};
}

inline void insertRestructurings(data::Database& db) {
    static constexpr const char* kRegistry[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (501,'G','Ali','Veli')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,KURUM) VALUES (502,'T','x','y','Deniz Ltd')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (503,'G','Can','Er')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (504,'G','Nur','Ak')",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR,YFISNO) "
        "VALUES ('6',501,8000,'T','2015-02-01',501,55,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
        "VALUES (501,80000,8000,'6',501,'2015-02-01','2015',1,'01',55,0,0,0)",
        // A rent voucher numbered by its own module as restructuring 11's accrual,
        // with a rent instalment of its own numbered 9.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR,YFISNO) "
        "VALUES ('3',501,7011,'A','2015-02-01',501,20,0)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,YTAKNO) "
        "VALUES (501,80001,7011,'3',501,'2015-02-01','2015',1,'01',20,0,0,0,9)",
    };
    for (const char* sql : kRegistry) exec(db, sql);
    int harno = 1000;
    for (const Restructuring& r : kRestructurings) {
        const std::string fis = std::to_string(7000 + r.YFISNO), sic = std::to_string(r.TEKSICNO),
                          muk = std::to_string(r.MUKNO);
        exec(db, std::string("INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR,THKTUR,YFISNO) "
                             "VALUES ('") + r.TUR + "'," + sic + "," + fis + ",'A','" + r.TARIH + "'," + muk +
                     ",'6552 S.K. YAPILANDIRMA'," + r.TUTAR + ",'6'," + std::to_string(r.YFISNO) + ")");
        for (int k = 1; k <= r.instalments; ++k) {
            exec(db, std::string("INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,"
                                 "TUTAR,KDV,GEC,THSFISNO,YFISNO,YTAKNO) VALUES (") +
                         sic + "," + std::to_string(++harno) + "," + fis + ",'" + r.TUR + "'," + muk +
                         ",'2015-02-02','2015'," + std::to_string(k) + ",'00',1,0,0,0," +
                         std::to_string(r.YFISNO) + "," + std::to_string(k) + ")");
        }
    }
}

inline void insertMarked(data::Database& db) {
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (601,'G','Ayşe','Kaya','Hasan','12345678901')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (602,'T','Kuzey A.Ş.')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('6','01','Genel Tahakkuk Geliri')",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('6',601,9001,'A','2014-09-01',601,400)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR) VALUES ('6',602,9002,'A','2014-10-01',602,150)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (601,90011,9001,'6',601,'2014-11-20','2014',1,'01',100,0,0,7001,'14Tk')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (601,90012,9001,'6',601,'2014-12-20','2014',2,'01',90,10,0,7002,'14Tk')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (601,90013,9001,'6',601,'2015-01-20','2014',3,'01',100,0,0,0,'14Tk')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (601,90014,9001,'6',601,'2030-01-20','2014',4,'01',100,0,0,0,'14Tk')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (601,90015,9001,'6',601,'2014-11-20','2014',1,'01',70,0,0,0,'X')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (601,90016,9001,'6',601,'2013-11-20','2013',1,'01',60,0,0,0,'13Tk')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (602,90021,9002,'6',602,'2014-11-20','2014',1,'01',50,0,0,7003,'14Tk')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (602,90022,9002,'6',602,'2014-12-20','2014',2,'01',50,0,0,7004,'14Tk')",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAK) "
        "VALUES (602,90023,9002,'6',602,'2015-01-20','2014',3,'01',50,0,0,7005,'14Tk')",
    };
    for (const char* sql : kRows) exec(db, sql);
}

}  // namespace mrx::restructuring::test
