#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/database.h"
#include "desk/debts/accrual_split.h"
#include "desk/desk_test_support.h"
#include "support/test_db.h"

namespace mrx::desk {
namespace {

using test::lit;
using test::m;

struct AmountCase {
    const char* name;
    const char *T, *K, *G, *L;
    const char *P, *V, *S, *E, *F;
    bool remainder;
};

TEST(SplitAmounts, WorkedExamplesAndEdges) {
    const AmountCase cases[] = {
        {"with VAT", "100,00", "18,00", "5,00", "50,00", "40,65", "7,32", "2,03", "59,35", "10,68", true},
        {"without VAT", "250,00", "0", "12,40", "100,00", "95,27", "0", "4,73", "154,73", "0", true},
        // Paid in full: still split, the open line carries nothing.
        {"full payment", "100,00", "18,00", "5,00", "123,00", "100,00", "18,00", "5,00", "0", "0", true},
        {"zero payment", "100,00", "18,00", "5,00", "0", "0", "0", "0", "100,00", "18,00", true},
        // No principal: the surcharge share comes from the whole row, not from P / T.
        {"zero principal", "0", "18,00", "5,00", "10,00", "0", "7,83", "2,17", "0", "10,17", true},
        {"zero principal, no VAT", "0", "0", "5,00", "3,00", "0", "0", "3,00", "0", "0", true},
        // Nothing to divide by: stamped paid without a remainder.
        {"all zero", "0", "0", "0", "0", "0", "0", "0", "0", "0", false},
        // Negative VAT counts as none for the shares (over principal and surcharge only);
        // the credit stays with the open part, so the row still holds 78,00.
        {"negative VAT", "80,00", "-2,00", "0", "40,00", "40,00", "0", "0", "40,00", "-2,00", true},
        {"negative VAT, surcharge", "80,00", "-2,00", "4,00", "21,00", "20,00", "0", "1,00", "60,00", "-2,00", true},
        // The principal takes the rounding remainder: 1/3 shares each round down.
        {"rounding remainder", "10,00", "10,00", "10,00", "10,00", "3,34", "3,33", "3,33", "6,66", "6,67", true},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SplitAmounts a = splitAmounts(m(c.T), m(c.K), m(c.G), m(c.L));
        EXPECT_EQ(a.P, m(c.P));
        EXPECT_EQ(a.V, m(c.V));
        EXPECT_EQ(a.S, m(c.S));
        EXPECT_EQ(a.E, m(c.E));
        EXPECT_EQ(a.F, m(c.F));
        EXPECT_EQ(a.remainder, c.remainder);
        if (c.remainder) {
            EXPECT_EQ(a.P + a.V + a.S, m(c.L));
        }
        // Nothing of the row is lost or made up: the paid and the open part add
        // back to the principal and to the VAT; of the surcharge only a part is paid.
        EXPECT_EQ(a.P + a.E, m(c.T));
        EXPECT_EQ(a.V + a.F, m(c.K));
        EXPECT_GE(a.S, Money());
        EXPECT_LE(a.S, m(c.G));
    }
}

constexpr int kRecord = 7001;
constexpr int kMukno = 55;
constexpr int kWork = 900;

class SplitInDatabase : public testing::Test {
protected:
    // Whatever a split did, every voucher still equals its lines.
    void TearDown() override {
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK T WHERE T.TUTAR<>(SELECT SUM(L.TUTAR+L.KDV) FROM THKTHS L "
                        "WHERE L.TEKSICNO=T.TEKSICNO AND L.THKFISNO=T.THKFISNO)"),
                  0);
    }
    void exec(const std::string& sql) { test::exec(db.db(), sql); }
    // A voucher with its lines (TUTAR, KDV each) and the first line picked
    // into GECTHS with surcharge `gec`.
    void voucher(int thkfisno, const char* thsdur, const std::vector<std::pair<const char*, const char*>>& lines,
                 const char* gecText) {
        std::string total = "0";
        int harno = thkfisno * 10;
        const std::string gec = lit(gecText);
        for (const auto& [tutarText, kdvText] : lines) {
            const std::string tutar = lit(tutarText), kdv = lit(kdvText);
            total += "+" + tutar + "+" + kdv;
            exec("INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,ILGNO,"
                 "THSFISNO,TAKNO) VALUES (" +
                 std::to_string(kRecord) + "," + std::to_string(++harno) + "," + std::to_string(thkfisno) + ",'6'," +
                 std::to_string(kMukno) + ",'2025-03-10','2025',3,'12'," + tutar + "," + kdv + ",0,77,0,4)");
        }
        exec("INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO) VALUES ('6'," +
             std::to_string(kRecord) + "," + std::to_string(thkfisno) + ",'" + thsdur + "','2025-03-01'," +
             std::to_string(kMukno) + ",'Genel tahakkuk'," + total + ",'N',3)");
        const std::string tutar = lit(lines.front().first), kdv = lit(lines.front().second);
        exec("INSERT INTO GECTHS (USRNO,KAYNO,HARNO,THKFISNO,TUTAR,KDV,GEC,TUR,MUKNO,YHKOD) VALUES (" +
             std::to_string(kWork) + ",1," + std::to_string(thkfisno * 10 + 1) + "," + std::to_string(thkfisno) +
             "," + tutar + "," + kdv + "," + gec + ",'6'," + std::to_string(kMukno) + ",'12')");
    }
    SplitRow picked(int thkfisno, const char* t, const char* k, const char* g) {
        return {kWork, thkfisno, thkfisno * 10 + 1, kMukno, "6", m(t), m(k), m(g)};
    }
    Money single(const std::string& sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.one();
        return st.money(0);
    }
    int count(const std::string& sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.one();
        return st.integer(0);
    }

    // Pays L of the first line of voucher `thkfisno` (100,00 + 18,00 VAT + 5,00 surcharge).
    SplitResult payFirstLine(int thkfisno, const char* L) {
        data::Transaction tr(db.db());
        const SplitResult r = TAHAKKUKBOL(tr, kRecord, picked(thkfisno, "100,00", "18,00", "5,00"), stamp, m(L));
        tr.commit();
        return r;
    }
    static void expectAmounts(const data::Statement& st, const char* tutar, const char* kdv, const char* gec) {
        EXPECT_EQ(st.money("TUTAR"), m(tutar));
        EXPECT_EQ(st.money("KDV"), m(kdv));
        EXPECT_EQ(st.money("GEC"), m(gec));
    }

    mrx::test::TempDatabase db;
    const PaymentStamp stamp{501, 1234, 0};
};

TEST_F(SplitInDatabase, LineVoucherKeepsPaidPartAndOpensTheRest) {
    voucher(10, "A", {{"100,00", "18,00"}, {"40,00", "0"}}, "5,00");
    const SplitResult r = payFirstLine(10, "50,00");

    EXPECT_EQ(r.newThkfisno, 0);
    ASSERT_GT(r.newHarno, 0);
    data::Transaction rd(db.db());
    data::Statement paid(rd, "SELECT TUTAR,KDV,GEC,THSFISNO,MAKNO FROM THKTHS WHERE TEKSICNO=7001 AND HARNO=101");
    paid.one();
    expectAmounts(paid, "40,65", "7,32", "2,03");
    EXPECT_EQ(paid.integer("THSFISNO"), 501);
    EXPECT_EQ(paid.integer("MAKNO"), 1234);
    data::Statement open(rd, "SELECT THKFISNO,TUTAR,KDV,GEC,THSFISNO,ILGNO,TAKNO,YHKOD,VTAR FROM THKTHS "
                             "WHERE TEKSICNO=7001 AND HARNO=:HN");
    open.bind("HN", r.newHarno).one();
    EXPECT_EQ(open.integer("THKFISNO"), 10);
    expectAmounts(open, "59,35", "10,68", "0");
    EXPECT_EQ(open.integer("THSFISNO"), 0);
    EXPECT_EQ(open.integer("ILGNO"), 77);
    EXPECT_EQ(open.integer("TAKNO"), 4);
    EXPECT_EQ(open.text("YHKOD"), "12");
    EXPECT_EQ(open.date("VTAR"), QDate(2025, 3, 10));
    // The receipt reads the paid part from the picked row.
    data::Statement work(rd, "SELECT TUTAR,KDV,GEC FROM GECTHS WHERE USRNO=900 AND HARNO=101");
    work.one();
    expectAmounts(work, "40,65", "7,32", "2,03");
}

TEST_F(SplitInDatabase, WholeVoucherRemainderMovesToANewVoucherAndTotalsStillAddUp) {
    voucher(20, "T", {{"100,00", "18,00"}, {"50,00", "9,00"}}, "5,00");
    const SplitResult r = payFirstLine(20, "50,00");

    ASSERT_GT(r.newThkfisno, 0);
    EXPECT_NE(r.newThkfisno, 20);
    data::Transaction rd(db.db());
    data::Statement nv(rd, "SELECT THSDUR,TUTAR,ACIK,TARIH,THKTUR,USRNO FROM TAHAK WHERE THKFISNO=:F");
    nv.bind("F", r.newThkfisno).one();
    EXPECT_EQ(nv.text("THSDUR"), "T");
    EXPECT_EQ(nv.money("TUTAR"), m("70,03"));
    EXPECT_EQ(nv.text("ACIK"), "Genel tahakkuk");
    EXPECT_EQ(nv.date("TARIH"), QDate(2025, 3, 1));
    EXPECT_EQ(nv.integer("USRNO"), 3);
    EXPECT_EQ(single("SELECT TUTAR FROM TAHAK WHERE THKFISNO=20"), m("106,97"));
    // Nothing was lost (and the teardown sees every voucher equal its lines).
    EXPECT_EQ(single("SELECT SUM(TUTAR) FROM TAHAK WHERE TEKSICNO=7001"), m("177,00"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=" + std::to_string(r.newThkfisno)), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK WHERE IRSNO IS NOT NULL AND THKFISNO=" + std::to_string(r.newThkfisno)),
              0);  // not yet handed to accounting, nor is its remainder
}

// A voucher already handed to accounting (dispatch 5) and paid in part: the
// remainder was booked with it, so the voucher it moves to carries dispatch
// 5 too and the next accrual transfer leaves it out.
TEST_F(SplitInDatabase, TheRemainderOfATransferredVoucherStaysTransferred) {
    voucher(21, "T", {{"100,00", "18,00"}}, "5,00");
    exec("UPDATE TAHAK SET IRSNO=5 WHERE THKFISNO=21");
    const SplitResult r = payFirstLine(21, "50,00");
    ASSERT_GT(r.newThkfisno, 0);
    EXPECT_EQ(count("SELECT IRSNO FROM TAHAK WHERE THKFISNO=" + std::to_string(r.newThkfisno)), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK WHERE TEKSICNO=7001 AND (IRSNO IS NULL OR IRSNO=0)"), 0);
}

// A line with a VAT credit (80,00 and -2,00) half paid: the credit stays open,
// in the open line and, for a whole voucher, in the voucher it moves to.
TEST_F(SplitInDatabase, AVatCreditStaysWithTheOpenPart) {
    struct Case {
        const char* kind;
        int thkfisno;
        const char* oldTotal;  // of the split voucher afterwards
    };
    for (const Case& c : {Case{"A", 40, "78,00"}, Case{"T", 41, "40,00"}}) {
        SCOPED_TRACE(c.kind);
        voucher(c.thkfisno, c.kind, {{"80,00", "-2,00"}}, "0");
        data::Transaction tr(db.db());
        const SplitResult r = TAHAKKUKBOL(tr, kRecord, picked(c.thkfisno, "80,00", "-2,00", "0"), stamp, m("40,00"));
        tr.commit();
        ASSERT_GT(r.newHarno, 0);
        data::Transaction rd(db.db());
        data::Statement open(rd, "SELECT TUTAR,KDV,GEC FROM THKTHS WHERE TEKSICNO=7001 AND HARNO=:HN");
        open.bind("HN", r.newHarno).one();
        expectAmounts(open, "40,00", "-2,00", "0");
        EXPECT_EQ(single("SELECT TUTAR FROM TAHAK WHERE THKFISNO=" + std::to_string(c.thkfisno)), m(c.oldTotal));
        EXPECT_EQ(single("SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE TEKSICNO=7001 AND THKFISNO IN (" +
                         std::to_string(c.thkfisno) + "," + std::to_string(r.newThkfisno) + ")"),
                  m("78,00"));
    }
}

TEST_F(SplitInDatabase, OpenLineOnlyWhenSomethingCanBeDivided) {
    struct Case {
        const char* name;
        int thkfisno;
        const char *T, *K, *G, *L;
        int linesAfter;  // of the voucher, the picked line included
    };
    const Case cases[] = {
        {"full payment leaves an empty open line", 30, "100,00", "18,00", "5,00", "123,00", 2},
        {"zero payment moves the whole debt", 31, "100,00", "18,00", "5,00", "0", 2},
        {"all zero is stamped without a remainder", 32, "0", "0", "0", "0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        voucher(c.thkfisno, "A", {{c.T, c.K}}, c.G);
        data::Transaction tr(db.db());
        const SplitResult r =
            TAHAKKUKBOL(tr, kRecord, picked(c.thkfisno, c.T, c.K, c.G), stamp, m(c.L));
        tr.commit();
        EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=" + std::to_string(c.thkfisno)), c.linesAfter);
        EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=501 AND THKFISNO=" + std::to_string(c.thkfisno)),
                  1);
        EXPECT_EQ(r.newHarno != 0, c.linesAfter == 2);
    }
}

}  // namespace
}  // namespace mrx::desk
