/*
 * Tests DebtPicker on the fixture's rows loaded under one work number. Picking an offered GECTHK
 * row copies its lines into GECTHS, unpicking gives them back, and the offered and picked totals
 * move with each step. The cases cover whole vouchers, surcharges at another pay date or left to
 * the cashier, refusals and their messages, and pickAll stopping at the first refusal. They also
 * cover free lines and their VAT, discounts, surcharges computed or set afterwards, taking VAT out
 * of a typed amount, and voucher numbers repeated under other revenue types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "desk/debt_fixture.h"
#include "desk/debts/debt_pick.h"
#include "desk/desk_test_support.h"
#include "desk/debts/picked_actions.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {
namespace {

using test::kRecord;
using test::m;

// The fixture loaded under a work number; KAYNO 1 is whole voucher 100,
// 2 water voucher 400, 3 and 4 property-tax lines, 5 to 7 instalments.
class PickTest : public test::DebtFixture {
protected:
    // The fixture's rows are inserted first. The transaction and WorkArea are held by pointer so
    // TearDown controls the order they are destroyed in. Every test starts from seven offered
    // rows.
    void SetUp() override {
        DebtFixture::SetUp();
        tr = std::make_unique<data::Transaction>(db.db());
        work = std::make_unique<WorkArea>(*tr);
        surcharges = rules(*tr);
        ASSERT_EQ(THKDOLDUR(*tr, work->GECNO(), request(), surcharges).rows, 7);
    }
    // Resets the work area before the transaction it was built on, the reverse of SetUp.
    void TearDown() override {
        work.reset();
        tr.reset();
    }
    // The defaults match request(): record kRecord, pay date 15.03.2026 10:00 and period 2026/3.
    PickSettings settings(bool gbhes = true, bool tekmuk = false, int mukno = 0) {
        PickSettings s;
        s.TEKSICNO = kRecord;
        s.MUKNO = mukno;
        s.TEKMUK = tekmuk;
        s.GBHES = gbhes;
        s.ETAR = QDate(2026, 3, 15);
        s.now = DateTime::of(QDate(2026, 3, 15), QTime(10, 0));
        s.YIL = "2026";
        s.AY = 3;
        s.vat = {"H", 18, {}};
        return s;
    }
    // Each picker works under this fixture's work number, with the rules loaded in SetUp.
    DebtPicker picker(PickSettings s) { return DebtPicker(*tr, work->GECNO(), std::move(s), surcharges); }
    // An offered row of our own, past the loaded ones.
    void offer(int kayno, const std::string& values) {
        // values must list the eleven columns from HARNO to TUT3 in order; TUT3 holds the registry
        // number the guard compares.
        exec("INSERT INTO GECTHK (USRNO,KAYNO,HARNO,THKFISNO,THSDUR,YHKOD,TUTAR,KDV,GEC,MUKNO,TUR,TAKNO,TUT3) "
             "VALUES (" + std::to_string(work->GECNO()) + "," + std::to_string(kayno) + "," + values + ")");
    }
    void exec(const std::string& sql) {
        data::Statement st(*tr, sql);
        st.execute();
    }
    // The HARNOs of this work number's picked lines, ordered by KAYNO and then HARNO, so tests can
    // compare whole lists.
    std::vector<int> pickedLines() {
        data::Statement st(*tr, "SELECT HARNO FROM GECTHS WHERE USRNO=:G ORDER BY KAYNO,HARNO");
        st.bind("G", work->GECNO());
        std::vector<int> harnos;
        while (st.next()) harnos.push_back(st.integer(0));
        return harnos;
    }

    std::unique_ptr<data::Transaction> tr;
    std::unique_ptr<WorkArea> work;
    SurchargeRules surcharges;
};

TEST_F(PickTest, WholeVoucherTakesItsOpenLinesAndLeavesTogether) {
    DebtPicker p = picker(settings());
    const Totals before = p.offeredTotals();
    EXPECT_TRUE(p.pick(1).done);
    // The credit line 1005 with the others; not the paid line 1003 nor the
    // enforcement line 1004.
    EXPECT_EQ(pickedLines(), (std::vector<int>{1001, 1002, 1005}));
    const Totals picked = p.pickedTotals();
    EXPECT_EQ(picked.TUTAR + picked.KDV, m("158,00"));
    EXPECT_EQ(picked.GEC, m("0,89"));
    const Totals after = p.offeredTotals();
    // Picking takes the row's amount and surcharge off the offered totals.
    EXPECT_EQ(after.TOPLAM(), before.TOPLAM() - m("158,89"));
    EXPECT_FALSE(p.pick(1).done);  // no longer offered

    // Unpicking any one of the voucher's lines, here 1002, gives back all three and restores the
    // offered totals.
    EXPECT_TRUE(p.unpick(1, 1002));
    EXPECT_TRUE(pickedLines().empty());
    EXPECT_EQ(p.offeredTotals().TOPLAM(), before.TOPLAM());
}

// A collection dated another day than the load's bears the surcharges of
// that day, whatever kind of row is picked.
TEST_F(PickTest, SurchargesToTheVoucherDate) {
    struct Case {
        QDate ETAR;
        Money wholeVoucher, line, instalment;
        const char* why;
    };
    const Case cases[] = {
        {QDate(2026, 3, 15), m("0,89"), m("5,00"), m("0,30"), "the load's day: the rows as offered"},
        // 118,00 × 3 months × 0,75 % = 2,655; 200,00 × 2 × 2,5 %; 40,00 × 3 × 0,75 % on "00".
        {QDate(2026, 4, 20), m("2,66"), m("10,00"), m("0,90"), "later: more whole months"},
        // Under a month at the fixed rate is nothing; the line falls due on 02.02.
        {QDate(2026, 2, 1), m("0"), m("0"), m("0"), "back-dated before the due dates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DebtPicker p = picker(settings());
        // The pay date is set before picking, so the surcharges written into GECTHS are those of
        // that date.
        p.setPayDate(c.ETAR);
        ASSERT_TRUE(p.pickAll({1, 3, 5}).done);
        // Summing GEC per KAYNO turns each row's several lines into one figure, so the voucher's
        // and the instalment's lines compare as one.
        data::Statement st(*tr, "SELECT KAYNO,SUM(GEC) FROM GECTHS WHERE USRNO=:G GROUP BY KAYNO ORDER BY KAYNO");
        st.bind("G", work->GECNO());
        std::vector<Money> gec;
        while (st.next()) gec.push_back(st.money(1));
        EXPECT_EQ(gec, (std::vector<Money>{c.wholeVoucher, c.line, c.instalment}));
        ASSERT_TRUE(p.unpick(1, 1001) && p.unpick(3, 2001) && p.unpick(5, 0));
    }
}

TEST_F(PickTest, SurchargesWaitForTheCashierUnlessGbhes) {
    struct Case {
        bool gbhes;
        Money gec;
    };
    // Whole voucher 0,89 and property-tax line 5,00.
    for (const Case& c : {Case{true, m("5,89")}, Case{false, m("0")}}) {
        SCOPED_TRACE(c.gbhes);
        // With GBHES false the picked rows come without surcharge; with it, the offered 0,89 and
        // 5,00 come along.
        DebtPicker p = picker(settings(c.gbhes));
        EXPECT_TRUE(p.pickAll({1, 3}).done);
        EXPECT_EQ(p.pickedTotals().GEC, c.gec);
        // Zeroes the picked surcharges whichever way they were picked.
        p.resetSurcharges();
        EXPECT_TRUE(p.pickedTotals().GEC.isZero());
        EXPECT_TRUE(p.unpick(1, 1001));
        EXPECT_TRUE(p.unpick(3, 2001));
    }
}

TEST_F(PickTest, RefusedRowsLeaveThePickedRowsAsTheyWere) {
    offer(50, "0,200,'A','20',0,0,0,55,'2',0,8001");        // nothing to pay
    offer(51, "2001,200,'A','20',-5,0,0,55,'2',0,8001");    // less than nothing
    offer(52, "0,300,'A','00',40,0,0,55,'6',0,8001");       // instalment without its number
    offer(53, "2001,200,'A','20',10,0,0,55,'2',0,9999");    // loaded for another record
    // The same line under subscriber 56, for the one-subscriber cases.
    offer(54, "2001,200,'A','20',10,0,0,56,'2',0,9999");
    struct Case {
        const char* name;
        int kayno;
        bool tekmuk;
        int mukno;
        bool done;
        QString message;
        // The guard is on unless a case turns it off, as the last two do.
        bool guard = true;
    };
    const Case cases[] = {
        {"zero total", 50, false, 0, false, ""},
        {"negative total", 51, false, 0, false, ""},
        {"instalment number", 52, false, 0, false, DebtPicker::kNoInstalmentMessage},
        {"other record", 53, false, 0, false, DebtPicker::kGuardMessage},
        // One subscriber: another record's row passes when it is the chosen subscriber's.
        {"other record, chosen subscriber", 53, true, 55, true, ""},
        {"other record, other subscriber", 54, true, 55, false, DebtPicker::kGuardMessage},
        // The older collection screen has no consistency guard; its other checks stay.
        {"without guard, other record", 54, true, 55, true, "", false},
        {"without guard, instalment number", 52, false, 0, false, DebtPicker::kNoInstalmentMessage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickSettings s = settings(true, c.tekmuk, c.mukno);
        // Turns off the registry check only; the other refusals still apply, as the last case
        // shows.
        s.registryGuard = c.guard;
        DebtPicker p = picker(s);
        const Verdict v = p.pick(c.kayno);
        EXPECT_EQ(v.done, c.done);
        EXPECT_EQ(v.message, c.message);
        // A refusal leaves GECTHS empty; an accepted pick of these rows adds exactly one line.
        EXPECT_EQ(pickedLines().size(), c.done ? 1U : 0U);
        if (c.done) {
            // Gives the row back, so the next case starts from an empty GECTHS.
            EXPECT_TRUE(p.unpick(c.kayno, 2001));
        }
    }
}

TEST_F(PickTest, PickAllStopsAtTheFirstRefusal) {
    DebtPicker p = picker(settings());
    const Totals offered = p.offeredTotals();
    // With all seven rows picked nothing is left offered, and the picked totals equal the offered
    // ones.
    EXPECT_TRUE(p.pickAll({1, 2, 3, 4, 5, 6, 7}).done);
    const Totals picked = p.pickedTotals();
    EXPECT_EQ(picked.TUTAR + picked.KDV, offered.TUTAR + offered.KDV);
    EXPECT_EQ(picked.GEC, offered.GEC);
    EXPECT_EQ(p.offeredTotals().TOPLAM(), Money());

    // Deleting the picked rows makes the loaded rows offered again, which the second pickAll
    // relies on.
    exec("DELETE FROM GECTHS");
    offer(60, "2001,200,'A','20',10,0,0,56,'2',0,9999");
    // Row 3 is picked, row 60 of another record is refused by the guard, and row 4 is never tried,
    // so only 2001 stays picked.
    const Verdict v = p.pickAll({3, 60, 4});
    EXPECT_EQ(v.message, DebtPicker::kGuardMessage);
    EXPECT_EQ(pickedLines(), (std::vector<int>{2001}));
}

TEST_F(PickTest, FreeLinesCarryTheirVatAndRefuseNothingToPay) {
    DebtPicker p = picker(settings());
    struct Case {
        const char* yhkod;
        const char* tutar;
        QString message;
    };
    const Case refused[] = {
        {"30", "0", "DİKKAT! Tahsilat tutarı boş olamaz.."},
        {"30", "-10,00", "DİKKAT! Tahsilat tutarı boş olamaz.."},
        {" ", "10,00", "DİKKAT! Hesap Kodu boş olamaz.."},
    };
    for (const Case& c : refused) EXPECT_EQ(p.addFreeLine(c.yhkod, m(c.tutar)).message, c.message);
    EXPECT_TRUE(pickedLines().empty());

    EXPECT_TRUE(p.addFreeLine("30", m("100,00")).done);
    EXPECT_TRUE(p.addFreeLine("30", m("10,00")).done);
    Totals t = p.pickedTotals();
    // The account's 18 %: 18,00 on 100,00 plus 1,80 on 10,00.
    EXPECT_EQ(t.TUTAR, m("110,00"));
    EXPECT_EQ(t.KDV, m("19,80"));
    // Numbered after the loaded rows; free-line numbers from 1.
    data::Statement st(*tr, "SELECT KAYNO,HARNO,THKFISNO,TUR,MUKNO,DONEM FROM GECTHS WHERE USRNO=:G ORDER BY KAYNO");
    st.bind("G", work->GECNO());
    ASSERT_TRUE(st.next());
    // KAYNO follows the seven loaded rows. The free line takes THKFISNO 0, the record as MUKNO,
    // and the settings' month as DONEM.
    EXPECT_EQ(st.integer("KAYNO"), 8);
    EXPECT_EQ(st.integer("HARNO"), 1);
    EXPECT_EQ(st.integer("THKFISNO"), 0);
    EXPECT_EQ(st.text("TUR"), "6");
    EXPECT_EQ(st.integer("MUKNO"), kRecord);
    EXPECT_EQ(st.integer("DONEM"), 3);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.integer("KAYNO"), 9);
    EXPECT_EQ(st.integer("HARNO"), 2);
    st.close();

    // 50,00 at 18 % is 9,00, so with the first free line's 18,00 the VAT is 27,00.
    EXPECT_TRUE(p.changeAmount(9, 2, m("50,00")).done);
    EXPECT_EQ(p.pickedTotals().KDV, m("27,00"));
    EXPECT_EQ(p.changeAmount(9, 2, m("0")).message, "DİKKAT! Tahsilat tutarı boş olamaz..");
    EXPECT_TRUE(p.pick(3).done);
    // The amount of a loaded row cannot be changed.
    EXPECT_EQ(p.changeAmount(3, 2001, m("1,00")).message,
              "DİKKAT! Tahakkuklu Tahsilat için Değişiklik Yapamazsınız.");
    EXPECT_TRUE(p.unpick(8, 1));  // a free line goes alone
    EXPECT_EQ(pickedLines(), (std::vector<int>{2001, 2}));
}

TEST_F(PickTest, PickedRowsOfAnotherWorkNumberAreNotCounted) {
    DebtPicker mine = picker(settings());
    EXPECT_TRUE(mine.pick(3).done);
    // A second work area in the same transaction loads its own copy of the seven rows.
    WorkArea other(*tr);
    ASSERT_EQ(THKDOLDUR(*tr, other.GECNO(), request(), surcharges).rows, 7);
    DebtPicker theirs(*tr, other.GECNO(), settings(), surcharges);
    EXPECT_TRUE(theirs.pick(1).done);
    EXPECT_EQ(mine.pickedTotals().TOPLAM(), m("205,00"));
    EXPECT_EQ(theirs.pickedTotals().TOPLAM(), m("158,89"));
    // Row 3 is still offered under the other number, because only mine picked it.
    EXPECT_TRUE(theirs.pick(3).done);  // its own offered row 3, still there
}

TEST_F(PickTest, DiscountOfThePickedSurcharges) {
    WorkArea w(*tr);
    // Rules with a 20 % discount, used for both this load and this picker in place of the
    // fixture's.
    const SurchargeRules discounted = session::loadSurchargeRules(*tr, {"A", 20, {}});
    ASSERT_EQ(THKDOLDUR(*tr, w.GECNO(), request(), discounted).rows, 7);
    DebtPicker p(*tr, w.GECNO(), settings(), discounted);
    // 5,00 on the rate table less 20 %; the fixed rate of voucher 100 takes no discount.
    EXPECT_TRUE(p.pickAll({1, 3}).done);
    // 0,89 + 5,00 less the 1,00 discount is 4,89.
    EXPECT_EQ(p.pickedTotals().GEC, m("4,89"));
    EXPECT_EQ(p.discountTotal(), m("1,00"));
}

TEST_F(PickTest, SurchargesComputedOrSetOnPickedRows) {
    // Picked without surcharge, so computeSurcharges alone fills it in below.
    DebtPicker p = picker(settings(false));
    EXPECT_TRUE(p.pickAll({1, 3, 5}).done);
    ASSERT_TRUE(p.pickedTotals().GEC.isZero());
    // Writes the surcharges of the given date into this work number's picked rows.
    computeSurcharges(*tr, work->GECNO(), surcharges, QDate(2026, 3, 15), DateTime::of(QDate(2026, 3, 15)));
    // 0,89 + 5,00, and the instalment's lines on "00": 0,19 + 0,11.
    EXPECT_EQ(p.pickedTotals().GEC, m("6,19"));

    const PickedKey instalment{work->GECNO(), 5, 0};
    EXPECT_EQ(mayChangeSurcharge(*tr, instalment).message,
              "Yapılandırma için sadece gecikme sıfırlama yapabilirsiniz.");
    const PickedKey line{work->GECNO(), 3, 2001};
    ASSERT_TRUE(mayChangeSurcharge(*tr, line).done);
    setSurcharge(*tr, line, m("1,25"));
    EXPECT_EQ(p.pickedTotals().GEC, m("2,44"));
}

TEST_F(PickTest, VatTakenOutOfTheAmountOnce) {
    // Account 31 has a KDV value and a rate, for the case refused on its VAT setting.
    exec("INSERT INTO HESKOD (TUR,YHKOD,KDV,KDVOR) VALUES ('6','31','H',18)");
    struct Case {
        const char* name;
        const char* yhkod;
        const char* tutar;
        bool done;
        QString message;
        const char *wantTutar, *wantKdv;
    };
    const Case cases[] = {
        {"rate 18", "30", "118,00", true, "", "100,00", "18,00"},
        // 100,00 x 18 / 118 = 15,2542..: stored to the kuruş, the rest is the amount.
        {"VAT beyond the kuruş", "30", "100,00", true, "", "84,75", "15,25"},
        // 0,05 x 18 / 118 = 0,00762..: the VAT rounds to 0,01.
        {"VAT of a few kuruş", "30", "0,05", true, "", "0,04", "0,01"},
        {"no account", "99", "10,00", false, "Lütfen Hesap Tanımını Kontrol Ediniz.", "10,00", "0"},
        {"no VAT on the account", "31", "10,00", false,
         "Lütfen Hesap Tanımlarından Kdv Hesabı durumunu tanımlayınız.", "10,00", "0"},
        {"no rate", "12", "10,00", false, "Lütfen Hesap Tanımlarından Kdv Oranını Belirtiniz.", "10,00", "0"},
        {"nothing to divide", "30", "0", false, "", "0", "0"},
    };
    // Each case gets its own HARNO under KAYNO 90, so rows never collide and the last check can
    // return to case 1's row.
    int harno = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++harno;
        // The typed amount goes into TUTAR with KDV 0, the state KdvHesapla starts from.
        exec("INSERT INTO GECTHS (USRNO,KAYNO,HARNO,THKFISNO,TUR,YHKOD,TUTAR,KDV,GEC) VALUES (" +
             std::to_string(work->GECNO()) + ",90," + std::to_string(harno) + ",0,'6','" + c.yhkod + "'," +
             test::lit(c.tutar) + ",0,0)");
        const PickedKey key{work->GECNO(), 90, harno};
        const Verdict v = KdvHesapla(*tr, key);
        EXPECT_EQ(v.done, c.done);
        EXPECT_EQ(v.message, c.message);
        data::Statement st(*tr, "SELECT TUTAR,KDV FROM GECTHS WHERE USRNO=:G AND KAYNO=90 AND HARNO=:H");
        st.bind("G", work->GECNO()).bind("H", harno).one();
        EXPECT_EQ(st.money("TUTAR"), m(c.wantTutar));
        EXPECT_EQ(st.money("KDV"), m(c.wantKdv));
        // Whatever happened, the row still holds what was typed.
        EXPECT_EQ(st.money("TUTAR") + st.money("KDV"), m(c.tutar));
    }
    // Case 1's row already holds VAT, so a second run is refused.
    EXPECT_EQ(KdvHesapla(*tr, {work->GECNO(), 90, 1}).message, "KDV Tutarı Tekrar Hesaplanamaz.");
}

// A voucher number repeated under another revenue type is a debt of its own:
// offered once, picked with its own lines only, given back on its own.
TEST_F(PickTest, VoucherNumberRepeatedUnderAnotherTypeIsItsOwnDebt) {
    // Marks the repeated-number vouchers' lines unpaid so they offer rows, and clears the earlier
    // load so it can run again, now giving ten rows.
    exec("UPDATE THKTHS SET THSFISNO=0 WHERE TEKSICNO=8001 AND HARNO IN (4101,2101,3101)");
    exec("DELETE FROM GECTHK WHERE USRNO=" + std::to_string(work->GECNO()));
    ASSERT_EQ(THKDOLDUR(*tr, work->GECNO(), request(), surcharges).rows, 10);
    data::Statement offered(*tr, "SELECT THKFISNO,TUR,HARNO,TUTAR+KDV T FROM GECTHK WHERE USRNO=:G"
                                 " AND THKFISNO IN (200,300,400) AND TUR IN ('1','3','4') ORDER BY THKFISNO,TUR,HARNO");
    offered.bind("G", work->GECNO());
    std::vector<std::string> rows;
    while (offered.next()) {
        rows.push_back(std::to_string(offered.integer(0)) + "/" + offered.text(1).toStdString() + "/" +
                       std::to_string(offered.integer(2)) + "=" + formatMoney(offered.money(3)).toStdString());
    }
    // Whole vouchers carry the registry number in HARNO.
    EXPECT_EQ(rows, (std::vector<std::string>{"200/3/2101=10,00", "300/4/3101=10,00", "400/1/8001=45,00",
                                              "400/3/8001=10,00"}));

    // Picks every offered row, so each debt's lines must land in GECTHS exactly once.
    DebtPicker p = picker(settings());
    std::vector<int> kaynos;
    data::Statement all(*tr, "SELECT KAYNO FROM GECTHK WHERE USRNO=:G ORDER BY KAYNO");
    all.bind("G", work->GECNO());
    while (all.next()) kaynos.push_back(all.integer(0));
    const Totals before = p.offeredTotals();
    ASSERT_TRUE(p.pickAll(kaynos).done);
    const Totals picked = p.pickedTotals();
    EXPECT_EQ(picked.TUTAR + picked.KDV, before.TUTAR + before.KDV);
    std::vector<int> lines = pickedLines();
    std::sort(lines.begin(), lines.end());
    // Each line once; the three instalments are picked as rows of line 0.
    EXPECT_EQ(lines, (std::vector<int>{0, 0, 0, 1001, 1002, 1005, 2001, 2004, 2101, 3101, 4001, 4101}));

    // Giving back the water voucher leaves the rent voucher of the same number.
    data::Statement water(*tr, "SELECT KAYNO FROM GECTHS WHERE USRNO=:G AND HARNO=4001");
    // Finds the water voucher's KAYNO by its line rather than assuming the load order.
    water.bind("G", work->GECNO()).one();
    EXPECT_TRUE(p.unpick(water.integer(0), 4001));
    std::vector<int> left = pickedLines();
    // Only the water line leaves; the rent line of voucher 400 stays picked.
    EXPECT_EQ(std::count(left.begin(), left.end(), 4001), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), 4101), 1);
}

}  // namespace
}  // namespace mrx::desk
