// The demo's restructurings: made by the save, paid at the desk, and what
// the list's actions do to them.
#include <gtest/gtest.h>

#include "restructuring/plan/restructuring_actions.h"
#include "restructuring/plan/restructuring_archive.h"
#include "sample/demo_restructuring.h"
#include "support/test_db.h"

namespace mrx::test {
namespace {

using namespace mrx::restructuring;

// Opens its own read-only transaction on each call and expects exactly one result row, so each
// query passed in must be a single aggregate that binds the `:YF` parameter.
int count(data::Database& db, const std::string& sql, int yfisno) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    st.bind("YF", yfisno).one();
    return st.integer(0);
}

class DemoRestructuringTest : public testing::Test {
protected:
    void SetUp() override {
        data::Transaction tr(db.db(), {.readOnly = true});
        // Only restructuring headers with YFISNO above zero and THKTUR '6' are gathered, ordered
        // by YFISNO, so made[0], made[1] and made[2] keep fixed positions that the case tables of
        // both tests index into.
        data::Statement st(tr, "SELECT TUR,TEKSICNO,MUKNO,YFISNO FROM TAHAK WHERE YFISNO>0 AND THKTUR='6' ORDER BY YFISNO");
        while (st.next()) {
            made.push_back({st.text(0).trimmed(), st.integer(1), st.integer(2), st.integer(3)});
        }
    }
    TempDatabase db{{.demo = true}};
    std::vector<RestructuringKey> made;
    const Actor actor{{QStringLiteral("SOZTURK"), QStringLiteral("Şükrü Öztürk")}, true, 3,
                      QStringLiteral("Şükrü Öztürk")};
};

TEST_F(DemoRestructuringTest, MadeBySaveAndPaidAtTheDesk) {
    ASSERT_EQ(made.size(), 3u);
    struct Case {
        int lines, paid;
    };
    // Each case lines up with `made` in YFISNO order and gives its line count and how many of
    // those lines are paid.
    const Case cases[] = {{6, 0}, {6, 2}, {1, 1}};  // unpaid, two instalments paid, paid at once
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int yf = made[i].YFISNO;
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE YFISNO=:YF", yf), cases[i].lines);
        // The inner join counts a line as paid only when its THSFISNO matches a TAHSIL row, so a
        // non-zero THSFISNO with no collection row behind it does not count.
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM THKTHS H JOIN TAHSIL T ON(T.THSFISNO=H.THSFISNO)"
                                 " WHERE H.YFISNO=:YF", yf),
                  cases[i].paid)
            << "paid by vouchers the desk recorded";
        EXPECT_GT(count(db.db(), "SELECT COUNT(*) FROM ESTHK WHERE YFISNO=:YF", yf), 0);
        data::Transaction tr(db.db(), {.readOnly = true});
        // The header amount must equal the sum of TUTAR+KDV over every line carrying the same
        // YFISNO; for example, six lines of 100,00 + 18,00 would need a header of 708,00.
        data::Statement sums(tr, "SELECT T.TUTAR,(SELECT SUM(H.TUTAR+H.KDV) FROM THKTHS H WHERE H.YFISNO=T.YFISNO)"
                                 " FROM TAHAK T WHERE T.YFISNO=:YF");
        sums.bind("YF", yf).one();
        EXPECT_EQ(sums.money(0), sums.money(1));
    }
    // The general debts are still open to restructure, across the cut-off.
    const RestructuringKey general{"6", made[0].TEKSICNO, made[0].TEKSICNO, 0};
    // The key's MUKNO is the record number itself, and an empty QString from startRefusal means
    // starting is allowed.
    EXPECT_EQ(startRefusal(db.db(), "6", general.TEKSICNO, general.MUKNO), QString());
    EXPECT_EQ(subscribersOf(db.db(), "1", general.TEKSICNO).size(), 2u);
}

TEST_F(DemoRestructuringTest, TheListActionsOnTheDemo) {
    ASSERT_EQ(made.size(), 3u);
    struct Case {
        std::size_t which;
        bool cancel;
        const char* refusal;  // empty: goes through
    };
    // The order matters because each action that goes through changes the database for later
    // cases. Restructuring 2 is refused both ways. Restructuring 1 is refused deletion and then
    // cancelled. Restructuring 0 is refused cancelling and then deleted.
    const Case cases[] = {
        {2, false, kPaidCannotDelete}, {2, true, kAllPaid}, {1, false, kPaidCannotDelete},
        {0, true, kNothingPaid},       {1, true, ""},        {0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.which) + (c.cancel ? " cancel" : " delete"));
        const RestructuringKey& key = made[c.which];
        QString refused;
        try {
            if (c.cancel) {
                (void)cancelRestructuring(db.db(), key, actor, QStringLiteral("Demo"));
            } else {
                deleteRestructuring(db.db(), key, actor, QStringLiteral("Demo"));
            }
        } catch (const Refused& r) {
            refused = r.text();
        }
        EXPECT_EQ(refused, QString::fromUtf8(c.refusal));
        // A refused action leaves its rows in place, so the emptiness checks below apply only to
        // actions that went through.
        if (!refused.isEmpty()) continue;
        // After a cancel or delete, no ESTHK rows and no unpaid lines (THSFISNO 0) may still carry
        // the restructuring's number.
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM ESTHK WHERE YFISNO=:YF", key.YFISNO), 0);
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=0 AND YFISNO=:YF", key.YFISNO), 0);
    }
    // The water debts are back: both subscriptions may be restructured again.
    for (std::size_t i : {0u, 1u}) {
        // This runs only after restructuring 0 was deleted and restructuring 1 was cancelled by
        // the loop above.
        EXPECT_EQ(startRefusal(db.db(), "1", made[i].TEKSICNO, made[i].MUKNO), QString());
    }
}

}  // namespace
}  // namespace mrx::test
