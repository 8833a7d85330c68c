/*
 * Exercises the accrual edit against the fixture's record: how it splits a line's amount and VAT,
 * the order of its refusals for editing, deleting, splitting and saving, the defaults of a new
 * line, and saves that meet another connection's committed or held changes. Each test opens an
 * AccrualEdit on one voucher and calls its methods, which answer with an empty string when they
 * accept and with the desk's message when they refuse. It then reads the tables back through fresh
 * transactions. The fixture's TearDown checks, after every test, that each voucher still adds up
 * to its lines and that no paid line changed. Tests that let another desk write put those rows
 * back before the next case, so each case starts from the fixture's rows.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "desk/accrual_edit_fixture.h"
#include "support/lock_wait.h"
#include "desk/debts/accrual_split.h"

namespace mrx::desk {
namespace {

using test::AccrualEditFixture;
using test::m;

// Adds helpers for saves that meet a row held by another connection, and for totals compared
// before and after a split.
class AccrualEditTest : public AccrualEditFixture {
protected:
    // Saves `e` while `holder` holds a row the save writes (the statement
    // `waiting` meets it): the save must wait for the holder, which then
    // commits or gives up. The save's answer.
    QString saveWhileHeld(AccrualEdit& e, data::Transaction& holder, const char* waiting, bool holderCommits) {
        // A third connection watches for the save's `waiting` statement; once it has been seen,
        // the second lambda commits or rolls back the holder, which lets the blocked save finish
        // and return its answer.
        data::Database monitor = db.attachAgain();  // the save's own connection is busy waiting
        return mrx::test::whileHeld(monitor, waiting, [&] { return e.save(); }, [&] {
            if (holderCommits) {
                holder.commit();
            } else {
                holder.rollback();
            }
        });
    }

    // Σ TUTAR and Σ KDV over all lines and Σ TUTAR over all vouchers of the record.
    std::string sums() {
        // Totals cast to two decimals, so the text compared before and after a split does not
        // depend on the scale of the summed columns.
        return rowsText("SELECT CAST(SUM(TUTAR) AS NUMERIC(18,2)),CAST(SUM(KDV) AS NUMERIC(18,2)) FROM THKTHS") +
               rowsText("SELECT CAST(SUM(TUTAR) AS NUMERIC(18,2)) FROM TAHAK");
    }
};

// One split: the mode set on the voucher, the voucher and line, the amount c taken off the gross
// amount, and the expected TUTAR and KDV left on the line and moved off it.
struct SplitCase {
    const char* mode;
    int thkfisno;
    int harno;
    const char* c;
    const char *leftTutar, *leftKdv;  // what stays on the line
    const char *offTutar, *offKdv;    // what is split off
};

// The VAT of the part split off is the line's VAT share of it, rounded as a
// partial payment of the line at the desk would round it.
TEST(AccrualSplitVat, TakesTheShareAPaymentWouldTake) {
    // Each case gives the line's TUTAR, its KDV, the gross amount split off and the VAT part
    // expected.
    const struct {
        const char *tutar, *kdv, *c, *vat;
    } cases[] = {
        {"100,00", "18,00", "59,00", "9,00"},
        {"100,00", "18,00", "10,01", "1,53"},
        // 9,99 × 1 / 2.000 = 0,004995: 0,0050 at four decimals, so 0,01
        // (straight to the kuruş this split once took 0,00).
        {"1.990,01", "9,99", "1,00", "0,01"},
        {"100,00", "0,00", "59,00", "0,00"},  // a line without VAT
    };
    for (const auto& c : cases) {
        // The split must also agree with splitAmounts, the collection's own division of the same
        // payment, so that a split and a payment round alike.
        EXPECT_EQ(splitVatPart(m(c.tutar), m(c.kdv), m(c.c)), m(c.vat)) << c.tutar << " + " << c.kdv << ": " << c.c;
        EXPECT_EQ(splitVatPart(m(c.tutar), m(c.kdv), m(c.c)),
                  splitAmounts(m(c.tutar), m(c.kdv), Money(), m(c.c)).V)
            << "the collection's split of the same payment";
    }
}

TEST_F(AccrualEditTest, SplitTakesOffExactlyTheAmountInBothModes) {
    const SplitCase cases[] = {
        {"A", 500, 5001, "59,00", "50,00", "9,00", "50,00", "9,00"},
        // 20 × 6 / 39,33 = 3,0511: the VAT split off is 3,05.
        {"A", 500, 5002, "20,00", "16,38", "2,95", "16,95", "3,05"},
        {"T", 501, 5101, "59,00", "50,00", "9,00", "50,00", "9,00"},
        {"T", 501, 5102, "20,00", "16,38", "2,95", "16,95", "3,05"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.c);
        const std::string before = sums();
        AccrualEdit e = open(c.thkfisno);
        const int i = indexOf(e, c.harno);
        ASSERT_EQ(e.split(i, m(c.c)), QString());
        // After a successful split the mode can no longer be changed; a refused split leaves it
        // free, as the refusal tests check.
        EXPECT_TRUE(e.modeLocked());
        EXPECT_EQ(e.lines()[static_cast<std::size_t>(i)].TUTAR, m(c.leftTutar));
        EXPECT_EQ(e.lines()[static_cast<std::size_t>(i)].KDV, m(c.leftKdv));
        ASSERT_EQ(e.save(), QString());

        data::Transaction tr(db.db());
        data::Statement line(tr, "SELECT TUTAR,KDV FROM THKTHS WHERE HARNO=:H");
        line.bind("H", c.harno).one();
        EXPECT_EQ(line.money("TUTAR"), m(c.leftTutar));
        EXPECT_EQ(line.money("KDV"), m(c.leftKdv));
        // The part split off: the newest line, in the same voucher or in a new one.
        data::Statement off(tr,
                            "SELECT FIRST 1 TH.THKFISNO,TH.TUTAR,TH.KDV,TH.YHKOD,TH.VTAR,T.TUTAR VTUTAR,T.THSDUR,T.ACIK"
                            " FROM THKTHS TH JOIN TAHAK T ON T.TUR=TH.TUR AND T.TEKSICNO=TH.TEKSICNO AND"
                            " T.THKFISNO=TH.THKFISNO ORDER BY TH.HARNO DESC");
        off.one();
        EXPECT_EQ(off.money("TUTAR"), m(c.offTutar));
        EXPECT_EQ(off.money("KDV"), m(c.offKdv));
        EXPECT_EQ(off.text("YHKOD").trimmed(), QStringLiteral("30"));
        EXPECT_EQ(off.date("VTAR"), QDate(2026, 5, 31));
        // In mode A the part stays in the same voucher. In mode T it goes to a new whole voucher
        // whose total is the amount split off and whose description gains "(B)".
        if (QString::fromLatin1(c.mode) == QLatin1String("A")) {
            EXPECT_EQ(off.integer("THKFISNO"), c.thkfisno);
        } else {
            EXPECT_NE(off.integer("THKFISNO"), c.thkfisno);
            EXPECT_EQ(off.money("VTUTAR"), m(c.c));
            EXPECT_EQ(off.text("THSDUR").trimmed(), QStringLiteral("T"));
            EXPECT_EQ(off.text("ACIK").trimmed(), QStringLiteral("Ruhsat toplu(B)"));
        }
        // Only reads were made here. The splits saved in earlier iterations stay, which is why
        // `before` is taken again at the start of each one.
        tr.rollback();
        EXPECT_EQ(sums(), before) << "a split moves money, it never makes or loses any";
    }
}

TEST_F(AccrualEditTest, SplitRefusalsInOrder) {
    struct Case {
        int thkfisno;
        const char* tur;
        int harno;
        const char* c;
        const char* message;
    };
    // Each row meets the first check that applies, in this order: property tax, paid, instalment,
    // amount not above zero, amount not below the gross. 118,00 is exactly 100+18, so a split
    // equal to the gross amount is refused too.
    const Case cases[] = {
        {503, "2", 5301, "10,00", "Dikkat! Emlak Vergi Tahakkuku bölünemez."},
        {500, "6", 5003, "5,00", "Dikkat! Ödenmiş Tahakkuk bölünemez."},
        {500, "6", 5004, "5,00", "Dikkat! Taksit Tahakkuku bölünemez."},
        {500, "6", 5001, "0", "Dikkat! Bölünecek tutar sıfırdan büyük olmalıdır."},
        {500, "6", 5001, "-5,00", "Dikkat! Bölünecek tutar sıfırdan büyük olmalıdır."},
        // The whole gross amount, or more, is not a split.
        {500, "6", 5001, "118,00", "Dikkat! Tahakkuk tutarından küçük değer girmelisiniz."},
        {500, "6", 5001, "200,00", "Dikkat! Tahakkuk tutarından küçük değer girmelisiniz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        AccrualEdit e = open(c.thkfisno, c.tur);
        // A refused split must leave the lines, the list of split vouchers and the mode lock as
        // they were.
        const auto linesBefore = e.lines().size();
        EXPECT_EQ(e.split(indexOf(e, c.harno), m(c.c)), QString::fromUtf8(c.message));
        EXPECT_EQ(e.lines().size(), linesBefore);
        EXPECT_TRUE(e.splitVouchers().empty());
        EXPECT_FALSE(e.modeLocked());
    }
}

TEST_F(AccrualEditTest, EditAndDeleteRefusalsInOrder) {
    struct Case {
        int thkfisno;
        int harno;
        const char* edit;
        const char* remove;
    };
    const Case cases[] = {
        // Paid without a receipt number: still never deleted.
        {500, 5003, "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız.",
         "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz"},
        {500, 5005, "DİKKAT! Bu Fiş Beyan İşlemiyle Oluşturulmuştur Değiştiremezsiniz",
         "DİKKAT! Bu Fiş Beyan İşlemiyle Oluşturulmuştur Silemezsiniz"},
        {500, 5004, "DİKKAT! Bu Fiş için Taksit Yapılmıştır Değiştiremezsiniz",
         "DİKKAT! Bu Fiş için Taksit Yapılmıştır Silemezsiniz"},
        {504, 5401, "", "DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Kaydını Silemezsiniz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.harno);
        AccrualEdit e = open(c.thkfisno);
        const int i = indexOf(e, c.harno);
        const AccrualLine before = e.lines()[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.setAmount(i, m("1,00")), QString::fromUtf8(c.edit));
        // Only a refused edit must leave the amount alone; voucher 504's line accepts the typed
        // amount.
        if (*c.edit) {
            EXPECT_EQ(e.lines()[static_cast<std::size_t>(i)].TUTAR, before.TUTAR);
        }
        EXPECT_EQ(e.remove(i), QString::fromUtf8(c.remove));
        // A refused delete keeps the line at the same index.
        EXPECT_EQ(e.lines()[static_cast<std::size_t>(i)].HARNO, c.harno);
    }
}

TEST_F(AccrualEditTest, NewLineDefaultsFollowTheVoucherYear) {
    struct Case {
        int thkfisno;
        const char* yil;
        QDate vtar;
        int donem;
    };
    // 500 is dated in March of the work year: period 1 and its due date;
    // 502 in August of the year before: period 2 and the voucher's own date.
    const Case cases[] = {{500, "2026", QDate(2026, 5, 31), 1}, {502, "2025", QDate(2025, 8, 20), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thkfisno);
        AccrualEdit e = open(c.thkfisno);
        const int i = e.addLine();
        // The messages come in this order: empty code, then a wrong code, then an empty amount.
        // Code 20 exists only under TUR 2, the property tax, so it is wrong for this TUR 6
        // voucher.
        EXPECT_EQ(e.post(i), QStringLiteral("DİKKAT! Hesap Kodu boş olamaz.."));
        EXPECT_EQ(e.setCode(i, QStringLiteral("20")), QStringLiteral("DİKKAT! Hesap Kodunu Hatalı Girdiniz.."));
        ASSERT_EQ(e.setCode(i, QStringLiteral("30")), QString());
        EXPECT_EQ(e.post(i), QStringLiteral("DİKKAT! Tahakkuk tutarı boş olamaz.."));
        ASSERT_EQ(e.setAmount(i, m("50,00")), QString());
        ASSERT_EQ(e.post(i), QString());
        const AccrualLine& l = e.lines()[static_cast<std::size_t>(i)];
        EXPECT_EQ(l.YIL, QString::fromLatin1(c.yil));
        EXPECT_EQ(l.VTAR, c.vtar);
        EXPECT_EQ(l.DONEM, c.donem);
        // 18 percent of 50,00 for code 30, the code the fixture gives VAT at 18.
        EXPECT_EQ(l.KDV, m("9,00"));
        ASSERT_EQ(e.save(), QString());
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=:F AND TUTAR=50 AND KDV=9 AND YIL=:Y");
        st.bind("F", c.thkfisno).bind("Y", c.yil).one();
        // Exactly one stored line carries the new amount, the VAT and the year.
        EXPECT_EQ(st.integer(0), 1);
    }
}

TEST_F(AccrualEditTest, AmountAndPeriodChangesBringVatAndDueDate) {
    AccrualEdit e = open(500);
    const int i = indexOf(e, 5001);
    // 200,00 × 18 percent gives a VAT of 36,00.
    ASSERT_EQ(e.setAmount(i, m("200,00")), QString());
    EXPECT_EQ(e.lines()[static_cast<std::size_t>(i)].KDV, m("36,00"));
    ASSERT_EQ(e.setPeriod(i, 2), QString());
    EXPECT_EQ(e.lines()[static_cast<std::size_t>(i)].VTAR, QDate(2026, 11, 30));
    // 200 + 36 + 33,33 + 6 for the two VAT lines, plus 20 + 10 + 15 for the other three, gives
    // 320,33.
    EXPECT_EQ(e.total(), m("320,33"));
    EXPECT_EQ(e.vatTotal(), m("42,00"));  // 36,00 + 6,00
    ASSERT_EQ(e.save(), QString());
    // The save rewrites the voucher's own TUTAR to the new sum of its lines.
    EXPECT_EQ(rowsText("SELECT CAST(TUTAR AS NUMERIC(18,2)) FROM TAHAK WHERE THKFISNO=500"), "320.33|");
}

TEST_F(AccrualEditTest, CancelledEditLeavesNothing) {
    const std::string before = vouchersText();
    {
        AccrualEdit e = open(501);
        // A split, a delete, a new line and a new description, none of them saved; the edit goes
        // out of scope at the closing brace.
        ASSERT_EQ(e.split(indexOf(e, 5101), m("59,00")), QString());
        ASSERT_EQ(e.remove(indexOf(e, 5102)), QString());
        const int i = e.addLine();
        ASSERT_EQ(e.setCode(i, QStringLiteral("12")), QString());
        ASSERT_EQ(e.setAmount(i, m("7,00")), QString());
        ASSERT_EQ(e.setDescription(QStringLiteral("Vazgecildi")), QString());
    }
    EXPECT_EQ(vouchersText(), before);
}

TEST_F(AccrualEditTest, SaveRefusalsLeaveTheDatabaseAsItWas) {
    const std::string before = vouchersText();
    {
        AccrualEdit e = open(502);
        // Deleting the only line of voucher 502 is accepted; the save then refuses a voucher left
        // with no lines.
        ASSERT_EQ(e.remove(0), QString());
        EXPECT_EQ(e.save(), QStringLiteral("DİKKAT! Tahakkuk Hareketi Girmelisiniz"));
    }
    {
        AccrualEdit e = open(500);
        // Ж is outside the Turkish character set, so the description keeps its old text.
        EXPECT_EQ(e.setDescription(QStringLiteral("Ruhsat Ж")),
                  QStringLiteral("DİKKAT! Türkçe Karakter Setinde Olmayan Karakter Kaydedilemez.."));
        EXPECT_EQ(e.header().ACIK, QStringLiteral("Ruhsat 2026"));
        EXPECT_EQ(e.setYear(indexOf(e, 5001), QStringLiteral("2ж26")),
                  QStringLiteral("DİKKAT! Türkçe Karakter Setinde Olmayan Karakter Kaydedilemez.."));
        // Accepted, and the stored year reads 2026, the first four characters of what was typed.
        ASSERT_EQ(e.setYear(indexOf(e, 5001), QStringLiteral("202627")), QString());
        EXPECT_EQ(e.lines()[static_cast<std::size_t>(indexOf(e, 5001))].YIL, QStringLiteral("2026"));
    }
    {
        // The second and fourth entries of `right` are H here. A delete is refused at once, while
        // a typed amount is accepted and only refused at the save.
        AccrualEdit e = open(500, "6", settings("H", "H"));
        EXPECT_EQ(e.remove(indexOf(e, 5001)), QStringLiteral("Dikkat! İşlem Yetkiniz Yoktur.."));
        ASSERT_EQ(e.setAmount(indexOf(e, 5001), m("1,00")), QString());
        EXPECT_EQ(e.save(), QStringLiteral("Dikkat! İşlem Yetkiniz Yoktur.."));
    }
    EXPECT_EQ(vouchersText(), before);
}

TEST_F(AccrualEditTest, DescriptionIsCutToItsColumnAndSaved) {
    AccrualEdit e = open(500);
    ASSERT_EQ(e.setDescription(QStringLiteral("Çok uzun bir açıklama, otuz karakteri aşan")), QString());
    ASSERT_EQ(e.setMode(QStringLiteral("T")), QString());
    ASSERT_EQ(e.save(), QString());
    // The description is cut to its first 30 characters, and the mode T is saved as THSDUR.
    EXPECT_EQ(rowsText("SELECT ACIK,THSDUR FROM TAHAK WHERE THKFISNO=500"), "Çok uzun bir açıklama, otuz ka|T|");
}

// What another desk did, and committed, between this desk's read and its
// save of lines 5001 (changed or deleted here) and 5002 (deleted here): the
// save says why and writes nothing; what the other desk wrote stays.
TEST_F(AccrualEditTest, AnotherDeskWinsAndTheWholeSaveRollsBack) {
    const char* const changed = "DİKKAT! Bu Tahakkuk Fişi başka bir veznede değiştirilmiş. Fişi yeniden açınız..";
    struct Case {
        const char* other;
        const char* message;
        bool deleteHere = false;  // line 5001 deleted here rather than changed
    };
    // The first three changes make the voucher meet the same refusals an edit would meet (paid,
    // instalment, transferred); every other change gets the one "changed elsewhere" message.
    const Case cases[] = {
        {"UPDATE THKTHS SET THSFISNO=88,MAKNO=5 WHERE HARNO=5001",
         "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız."},
        {"UPDATE THKTHS SET TAKFISNO=6 WHERE HARNO=5002", "DİKKAT! Bu Fiş için Taksit Yapılmıştır Silemezsiniz"},
        {"UPDATE TAHAK SET IRSNO=12 WHERE THKFISNO=500",
         "DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Fişi Değiştirilemez."},
        {"UPDATE THKTHS SET TUTAR=300,KDV=54 WHERE HARNO=5001", changed},  // raised there
        {"UPDATE THKTHS SET TUTAR=300,KDV=54 WHERE HARNO=5001", changed, true},
        {"UPDATE THKTHS SET TUTAR=50,KDV=9 WHERE HARNO=5001", changed},  // split there
        {"UPDATE THKTHS SET KDV=17 WHERE HARNO=5001", changed, true},
        {"UPDATE THKTHS SET VTAR='2026-06-30' WHERE HARNO=5001", changed},
        {"UPDATE THKTHS SET YHKOD='12',KDV=0 WHERE HARNO=5001", changed, true},
        {"UPDATE THKTHS SET DONEM=2,YIL='2027' WHERE HARNO=5001", changed},
        {"UPDATE THKTHS SET TUTAR=33.34 WHERE HARNO=5002", changed},
        {"DELETE FROM THKTHS WHERE HARNO=5001", changed},
        {"UPDATE TAHAK SET ACIK='Baska vezne' WHERE THKFISNO=500", changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        AccrualEdit e = open(500);
        ASSERT_EQ(e.setDescription(QStringLiteral("Degisti")), QString());
        const int line = indexOf(e, 5001);
        ASSERT_EQ(c.deleteHere ? e.remove(line) : e.setAmount(line, m("80,00")), QString());
        ASSERT_EQ(e.remove(indexOf(e, 5002)), QString());
        const int added = e.addLine();
        ASSERT_EQ(e.setCode(added, QStringLiteral("12")), QString());
        ASSERT_EQ(e.setAmount(added, m("3,00")), QString());
        // The other desk commits on its own connection between the edit's read and its save; the
        // ASSERT_NE makes sure its change took.
        const std::string before = vouchersText();
        {
            data::Database other = db.attachAgain();
            test::exec(other, c.other);
        }
        const std::string afterOther = vouchersText();
        ASSERT_NE(afterOther, before);
        EXPECT_EQ(e.save(), QString::fromUtf8(c.message));
        // The whole save is undone: the new description and the added line are missing too, not
        // only the part that met the other desk.
        EXPECT_EQ(vouchersText(), afterOther) << "nothing of the edit was written";
        // Put the other desk's work back for the next row.
        data::Database other = db.attachAgain();
        test::exec(other, "DELETE FROM THKTHS WHERE HARNO IN (5001,5002)");
        test::exec(other, "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,"
                          "THSFISNO) SELECT 9001,HARNO,500,'6',91,'2026-05-31','2026',1,'30',TUTAR,KDV,0,0 FROM"
                          " (SELECT 5001 HARNO,100 TUTAR,18 KDV FROM RDB$DATABASE UNION ALL"
                          " SELECT 5002,33.33,6 FROM RDB$DATABASE)");
        test::exec(other, "UPDATE TAHAK SET IRSNO=NULL,ACIK='Ruhsat 2026' WHERE THKFISNO=500");
    }
}

// Another desk holds a row the save writes, with a change not yet
// committed, while this desk saves its change of line 5001 and of the
// description: the save waits for the row. When the other desk commits, the
// save finds the row changed and writes nothing; when it gives up, the save
// goes through.
TEST_F(AccrualEditTest, ASaveWaitsForADeskHoldingItsRows) {
    const char* const changed = "DİKKAT! Bu Tahakkuk Fişi başka bir veznede değiştirilmiş. Fişi yeniden açınız..";
    const char* const transferred = "DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Fişi Değiştirilemez.";
    const char* const transfer = "UPDATE TAHAK SET IRSNO=12 WHERE THKFISNO=500 AND (IRSNO IS NULL OR IRSNO=0)";
    const char* const raise = "UPDATE THKTHS SET TUTAR=300,KDV=54 WHERE HARNO=5001";
    struct Case {
        const char* held;     // the other desk's change
        const char* waiting;  // the save's statement that meets it
        bool holderCommits;
        const char* message;
        const char* after;  // line 5001's TUTAR|KDV| and the voucher's ACIK|IRSNO| afterwards
    };
    // When the holder gives up, the save goes through: 80,00 with 14,40 VAT (18 percent), the new
    // description and no IRSNO. When it commits, the other desk's values stay.
    const Case cases[] = {
        {transfer, "UPDATE TAHAK SET", true, transferred, "100|18|\nRuhsat 2026|12|"},
        {transfer, "UPDATE TAHAK SET", false, "", "80|14.4|\nDegisti|0|"},
        {raise, "UPDATE THKTHS SET", true, changed, "300|54|\nRuhsat 2026|0|"},
        {raise, "UPDATE THKTHS SET", false, "", "80|14.4|\nDegisti|0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + (c.holderCommits ? " committed" : " given up"));
        AccrualEdit e = open(500);
        ASSERT_EQ(e.setDescription(QStringLiteral("Degisti")), QString());
        ASSERT_EQ(e.setAmount(indexOf(e, 5001), m("80,00")), QString());
        data::Database other = db.attachAgain();
        data::Transaction holder(other);
        data::executeImmediate(holder, c.held);
        EXPECT_EQ(saveWhileHeld(e, holder, c.waiting, c.holderCommits), QString::fromUtf8(c.message));
        EXPECT_EQ(rowsText("SELECT CAST(TUTAR AS NUMERIC(18,2)),CAST(KDV AS NUMERIC(18,2)) FROM THKTHS"
                           " WHERE HARNO=5001") +
                      "\n" + rowsText("SELECT ACIK,COALESCE(IRSNO,0) FROM TAHAK WHERE THKFISNO=500"),
                  c.after);
        // Restores the voucher's TUTAR as well, since a save that went through rewrote it to
        // 178,73.
        test::exec(other, "UPDATE THKTHS SET TUTAR=100,KDV=18 WHERE HARNO=5001");
        test::exec(other, "UPDATE TAHAK SET TUTAR=202.33,IRSNO=NULL,ACIK='Ruhsat 2026' WHERE THKFISNO=500");
    }
}

// The voucher's lines are kept to the kuruş: a typed amount or a split
// amount finer than that is refused and the edit stays as it was.
TEST_F(AccrualEditTest, AmountsFinerThanTheKurusAreRefused) {
    struct Case {
        bool split;
        const char* amount;
    };
    // Amounts with more than two decimals, negative ones included, for a typed amount and for a
    // split alike.
    const Case cases[] = {{false, "12,3456"}, {false, "0,005"}, {false, "-1,001"}, {true, "10,005"}, {true, "0,0001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        AccrualEdit e = open(501);
        const int i = indexOf(e, 5101);
        const QString refusal = c.split ? e.split(i, m(c.amount)) : e.setAmount(i, m(c.amount));
        EXPECT_EQ(refusal, QStringLiteral("DİKKAT! Tutar Hatalı.."));
        // Voucher 501 still has exactly its two fixture lines, with nothing added by a split.
        ASSERT_EQ(e.lines().size(), 2U);
        EXPECT_EQ(formatMoney(e.lines()[static_cast<std::size_t>(i)].TUTAR), QStringLiteral("100,00"));
        EXPECT_EQ(formatMoney(e.lines()[static_cast<std::size_t>(i)].KDV), QStringLiteral("18,00"));
        EXPECT_TRUE(e.splitVouchers().empty());
        EXPECT_FALSE(e.modeLocked());
    }
}

TEST_F(AccrualEditTest, AuditEntryDescribesTheVoucher) {
    AccrualEdit e = open(500);
    // The name, job and address are passed in; the voucher number, its date as dd.MM.yyyy, its
    // description and its total come from the voucher.
    const session::AuditEntry a = e.auditEntry(QStringLiteral("Ayse Tahakkuk"), QStringLiteral("Memur"),
                                               QStringLiteral("Merkez"));
    EXPECT_EQ(a.IZLACIK, QStringLiteral("Ad:Ayse Tahakkuk MesleğiMemur Adresi:Merkez Fiş No:500 Tar:10.03.2026 "
                                        "Açık:Ruhsat 2026 Tut:202,33"));
    EXPECT_EQ(a.IZLBOLUM, QStringLiteral("TAHAKKUK"));
    EXPECT_EQ(a.IZLTUR, QStringLiteral("D"));
    // The first record number is the voucher's MUKNO (91) and the second is the fixture's record.
    EXPECT_EQ(a.IZLKAYNO1, 91);
    EXPECT_EQ(a.IZLKAYNO2, test::kEditRecord);
}

}  // namespace
}  // namespace mrx::desk
