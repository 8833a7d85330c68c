/*
 * Tests the voucher-change path on the debt fixture. THKDOLDUR first fills the work area with the
 * record's open debt rows; THSDOLDUR then adds the lines paid by one collection as picked GECTHS
 * rows. readVoucherForChange reads a voucher's header for editing or refuses it with a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "desk/debt_fixture.h"
#include "desk/desk_test_support.h"
#include "desk/debts/voucher_change.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {
namespace {

using test::DebtFixture;
using test::kRecord;
using test::m;

TEST_F(DebtFixture, ChangedVoucherComesBackAsPickedRows) {
    // Four lines paid by collection 900 and one paid by 901, which must not be loaded.
    for (const char* sql : {
             // Paid by collection 900: a plain line, an instalment-plan line and
             // two lines of one restructuring instalment.
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
             "VALUES (8001,6001,600,'6',55,'2026-01-14','2026',1,'12',30,5.4,1.1,900)",
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,"
             "TAKFISNO,TAKNO) VALUES (8001,6002,601,'6',55,'2026-01-14','2026',1,'12',20,0,0,900,61,2)",
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,"
             "YFISNO,TAKNO,YTAKNO) VALUES (8001,6003,602,'6',55,'2026-02-14','2026',2,'12',10,0,0.5,900,41,4,9)",
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,"
             "YFISNO,TAKNO,YTAKNO) VALUES (8001,6004,602,'6',55,'2026-02-14','2026',2,'13',12,0,0.25,900,41,4,9)",
             // Another collection's line.
             "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
             "VALUES (8001,6005,600,'6',55,'2026-01-14','2026',1,'12',99,0,0,901)",
         })
        exec(db.db(), sql);
    data::Transaction tr(db.db());
    WorkArea work(tr);
    // The fixture's open debts give 7 work rows, so the change rows are numbered from KAYNO 8.
    ASSERT_EQ(THKDOLDUR(tr, work.GECNO(), request(), rules(tr)).rows, 7);
    const ChangeLoad load = THSDOLDUR(tr, work.GECNO(), kRecord, 900);
    EXPECT_TRUE(load.errors.isEmpty());
    EXPECT_EQ(load.rows, 3);

    struct Row {
        int KAYNO, HARNO, THKFISNO;
        QString YHKOD;
        int TAKNO, YFISNO, TAKFISNO;
        Money TUTAR, KDV, GEC;
    };
    const Row want[] = {
        {8, 6001, 600, "12", 0, 0, 0, m("30,00"), m("5,40"), m("1,10")},
        {9, 6002, 601, "12", 2, 0, 61, m("20,00"), m("0"), m("0")},
        {10, 0, 602, "00", 4, 41, 0, m("22,00"), m("0"), m("0,75")},
    };
    data::Statement st(tr, "SELECT KAYNO,HARNO,THKFISNO,YHKOD,TAKNO,YFISNO,TAKFISNO,TUTAR,KDV,GEC FROM GECTHS "
                           "WHERE USRNO=:G ORDER BY KAYNO");
    st.bind("G", work.GECNO());
    for (const Row& w : want) {
        SCOPED_TRACE(w.KAYNO);
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.integer("KAYNO"), w.KAYNO);
        EXPECT_EQ(st.integer("HARNO"), w.HARNO);
        EXPECT_EQ(st.integer("THKFISNO"), w.THKFISNO);
        EXPECT_EQ(st.text("YHKOD"), w.YHKOD);
        EXPECT_EQ(st.integer("TAKNO"), w.TAKNO);
        EXPECT_EQ(st.integer("YFISNO"), w.YFISNO);
        EXPECT_EQ(st.integer("TAKFISNO"), w.TAKFISNO);
        EXPECT_EQ(st.money("TUTAR"), w.TUTAR);
        EXPECT_EQ(st.money("KDV"), w.KDV);
        EXPECT_EQ(st.money("GEC"), w.GEC);
    }
    // No fourth row: nothing beyond voucher 900's lines was added.
    EXPECT_FALSE(st.next());
}

TEST_F(DebtFixture, VoucherForChange) {
    // Voucher 900 is paid 'B' with document 77; it is read back as COTUR 2.
    exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,"
                  "MAKNO,BELGENO,IRSNO) VALUES ('6',8001,900,'2026-03-02',55,'B','Kasa','Havale',1,'AB12',3,"
                  "57.15,0,77,0)");
    // Voucher 901 carries IRSNO 4, which refuses the change with the accounting-entry message.
    exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,IRSNO) "
                  "VALUES ('6',8001,901,'2026-03-02',55,'N',99,4)");
    data::Transaction tr(db.db());
    const VoucherRead ok = readVoucherForChange(tr, 900, kRecord);
    ASSERT_TRUE(ok.fields);
    EXPECT_EQ(ok.fields->COTUR(), 2);
    EXPECT_EQ(ok.fields->TARIH, QDate(2026, 3, 2));
    EXPECT_EQ(ok.fields->BELGENO, 77);
    EXPECT_EQ(ok.fields->TUTAR, m("57,15"));
    EXPECT_EQ(ok.fields->ACIK, "Havale");

    struct Case {
        int thsfisno, teksicno;
        QString message;
    };
    // A voucher of another record and voucher 0 both get the generic error and no fields.
    const Case refused[] = {
        {901, kRecord, "DİKKAT! Muhasebe kaydı yapılmış Tahsilat Fişi Değiştirilemez."},
        {900, test::kOtherRecord, "Dikkat bir hata oluştu..."},
        {0, kRecord, "Dikkat bir hata oluştu..."},
    };
    for (const Case& c : refused) {
        const VoucherRead r = readVoucherForChange(tr, c.thsfisno, c.teksicno);
        EXPECT_FALSE(r.fields);
        EXPECT_EQ(r.message, c.message);
    }
}

}  // namespace
}  // namespace mrx::desk
