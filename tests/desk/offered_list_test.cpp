#include <gtest/gtest.h>

#include <vector>

#include "desk/debt_fixture.h"
#include "desk/debts/debt_pick.h"
#include "desk/desk_test_support.h"
#include "desk/debts/offered_list.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {
namespace {

using test::DebtFixture;
using test::m;

std::vector<int> kaynos(const std::vector<OfferedListRow>& rows) {
    std::vector<int> k;
    for (const OfferedListRow& r : rows) k.push_back(r.KAYNO);
    return k;
}

// KAYNO 1 whole voucher 100 ("İcr"), 2 water voucher 400 (period 2), 3 the
// property-tax line with its declaration (period 2), 4 subscriber 56's line,
// 5 to 7 instalments (account "00", no year).
TEST_F(DebtFixture, OfferedListFiltersOrdersAndTotals) {
    data::Transaction tr(db.db());
    WorkArea work(tr);
    ASSERT_EQ(THKDOLDUR(tr, work.GECNO(), request(), rules(tr)).rows, 7);
    const DateTime now = DateTime::of(QDate(2026, 3, 15), QTime(10, 0));

    struct Case {
        const char* name;
        OfferedFilter filter;
        std::vector<int> want;
        const char* total;  // STTHK
    };
    const Case cases[] = {
        {"everything", {}, {5, 3, 2, 4, 1, 6, 7}, "639,99"},
        {"property tax", {.TUR = 2}, {3, 4}, "275,80"},
        {"subscriber 56", {.MUKNO = 56}, {4}, "70,80"},
        {"account and year", {.YHKOD = "20:Emlak Vergisi", .YIL = "2026"}, {3, 4}, "275,80"},
        {"period 2", {.DONEM = 2}, {3, 2}, "250,00"},
        {"block number", {.EDACK = "101"}, {3}, "205,00"},
        {"enforcement mark", {.EDACK = "İcr"}, {1}, "158,89"},
        // The cashier's wildcards are plain characters.
        {"percent sign", {.EDACK = "%"}, {}, "0"},
        {"underscore", {.EDACK = "N_:"}, {}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kaynos(THKAC(tr, work.GECNO(), c.filter, OfferedOrder::VadeT, now)), c.want);
        EXPECT_EQ(THKTOPLAM(tr, work.GECNO(), c.filter).TOPLAM(), m(c.total));
    }

    EXPECT_EQ(kaynos(THKAC(tr, work.GECNO(), {}, OfferedOrder::PTuru, now)), (std::vector<int>{2, 3, 4, 1, 5, 6, 7}));
    // A picked row leaves the list and its totals.
    const SurchargeRules surcharges = rules(tr);
    ASSERT_TRUE(DebtPicker(tr, work.GECNO(), {.TEKSICNO = test::kRecord}, surcharges).pick(3).done);
    EXPECT_EQ(kaynos(THKAC(tr, work.GECNO(), {.TUR = 2}, OfferedOrder::VadeT, now)), (std::vector<int>{4}));
    EXPECT_EQ(THKTOPLAM(tr, work.GECNO(), {.TUR = 2}).TOPLAM(), m("70,80"));

    const std::vector<OfferedListRow> rows = THKAC(tr, work.GECNO(), {.MUKNO = 55}, OfferedOrder::VadeT, now);
    for (const OfferedListRow& r : rows) {
        SCOPED_TRACE(r.KAYNO);
        // Line rows due before yesterday; whole vouchers never say so.
        const bool overdue = r.THSDUR == "A" && r.VTAR < QDate(2026, 3, 14);
        EXPECT_EQ(r.DUR, overdue ? "Vadesi Geçmiş" : "");
    }

    const FilterChoices choices = filterChoices(tr, work.GECNO());
    EXPECT_EQ(choices.MUKNO, (QStringList{"TÜMÜ", "55", "56", "70"}));
    EXPECT_EQ(choices.YHKOD,
              (QStringList{"TÜMÜ", "00:Taksit Tutarı", "00:Yapılandırma Tutarı", "20:Emlak Vergisi"}));
}

// The detail of a whole voucher shows the lines its offered row stands for:
// not the line paid already (1003) nor the one handed to enforcement
// (1004); they add up to the row's amount.
TEST_F(DebtFixture, WholeVoucherDetailShowsItsOpenLines) {
    data::Transaction tr(db.db());
    const std::vector<VoucherLine> lines = voucherLines(tr, 100, "6", test::kRecord);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].YDON, "2026/1");
    EXPECT_EQ(lines[0].HARNO, 1001);
    EXPECT_EQ(lines[0].YHADI, "Cevre Temizlik");
    EXPECT_EQ(lines[0].TUTAR, m("100,00"));
    EXPECT_EQ(lines[0].KDV, m("18,00"));
    EXPECT_EQ(lines[1].YDON, "2026/5");
    EXPECT_EQ(lines[1].HARNO, 1002);
    EXPECT_EQ(lines[2].HARNO, 1005);
    EXPECT_EQ(lines[2].TUTAR, m("-10,00"));
    // Water voucher 400 shows its own line, not the open line of rent voucher 400.
    test::exec(db.db(), "UPDATE THKTHS SET THSFISNO=0 WHERE HARNO=4101");
    data::Transaction after(db.db());
    const std::vector<VoucherLine> water = voucherLines(after, 400, "1", test::kRecord);
    ASSERT_EQ(water.size(), 1U);
    EXPECT_EQ(water[0].HARNO, 4001);
    after.rollback();
    test::exec(db.db(), "UPDATE THKTHS SET THSFISNO=77 WHERE HARNO=4101");
    WorkArea work(tr);
    ASSERT_EQ(THKDOLDUR(tr, work.GECNO(), request(), rules(tr)).rows, 7);
    const DateTime now = DateTime::of(QDate(2026, 3, 15), QTime(10, 0));
    Money sum;
    for (const VoucherLine& l : lines) sum += l.TUTAR + l.KDV;
    int rows = 0;
    for (const OfferedListRow& r : THKAC(tr, work.GECNO(), {}, OfferedOrder::VadeT, now)) {
        if (r.THKFISNO != 100) continue;
        ++rows;
        EXPECT_EQ(r.TOPLAM, sum);
    }
    EXPECT_EQ(rows, 1);
}

TEST(SearchPatterns, MarkersAndEscapes) {
    const std::array<QString, 6> p = searchPatterns("1_0%\\");
    EXPECT_EQ(p[0], "%No:1\\_0\\%\\\\%");
    EXPECT_EQ(p[1], "%Ada:1\\_0\\%\\\\%");
    EXPECT_EQ(p[4], "%S:1\\_0\\%\\\\%");
    EXPECT_EQ(p[5], "%1\\_0\\%\\\\%");
}

}  // namespace
}  // namespace mrx::desk
