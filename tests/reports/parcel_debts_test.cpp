// The parcel debts on a real database (see accrued_collected_fixture.h):
// the number and parcel filters, the order, "V.G.", the surcharges and the
// total, at 13.12.2026 17:00.

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "desk/desk_test_support.h"
#include "reports/accrued_collected_fixture.h"
#include "reports/debts/parcel_debts.h"
#include "session/accounts.h"
#include "support/surcharge_oracle.h"
#include "support/test_db.h"

namespace mrx::reports::debts {
namespace {

using desk::test::exec;
using desk::test::m;

// The fixed clock for every read: 17:00 on 13.12.2026, so a line due that day is already past due,
// while one due 14.12 is not.
const DateTime kNow = DateTime::of(QDate(2026, 12, 13), QTime(17, 0));

class ParcelDebtsTest : public testing::Test {
protected:
    void SetUp() override {
        test::insertAccruedCollected(db.db());
        // Subscriber 22's second declaration: a line of 2025 due 30.11.2025,
        // with VAT on top of its principal.
        exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,VTAR,YHKOD,TUTAR,KDV,THSFISNO,"
                      "GEC,ILGNO) VALUES (9101,9,301,'2',22,'2025',2,'2025-11-30','22',60,10,0,0,2)");
    }
    // Each read loads the surcharge rules with default settings in the caller's transaction, the
    // same settings the oracle gets in SurchargeOfEachLine.
    [[nodiscard]] ParcelDebts read(data::Transaction& tr, const ParcelFilter& filter) const {
        return readParcelDebts(tr, filter, session::loadSurchargeRules(tr, SurchargeSettings{}), kNow);
    }
    mrx::test::TempDatabase db;
};

// "parcel subscriber owner year/period due V.G. account amount VAT surcharge"
std::string shown(const ParcelDebts& debts) {
    // The last field only tells whether a surcharge exists ("GEC" or "0"), so the expected strings
    // do not depend on the rates.
    QStringList out;
    for (const ParcelRow& r : debts.rows) {
        out << QStringList{r.PARSEL,
                           QString::number(r.MUKNO),
                           r.BILGI,
                           r.YILDONEM(),
                           r.VTAR.isValid() ? r.VTAR.toString("dd.MM.yyyy") : QStringLiteral("-"),
                           r.VG.isEmpty() ? QStringLiteral("-") : r.VG,
                           r.YHADI,
                           formatMoney(r.TUTAR),
                           formatMoney(r.KDV),
                           r.GEC.isZero() ? QStringLiteral("0") : QStringLiteral("GEC")}
                   .join(' ');
    }
    return out.join(" | ").toStdString();
}

TEST_F(ParcelDebtsTest, NumberAndParcelFilters) {
    const char* const r101 = "101 22 Ali Veli 2026/1 - - Emlak Vergisi 200,00 0,00 0";
    const char* const r1015 = "1015 23 Deniz Ltd 2026/2 25.12.2026 - Arsa Vergisi 80,00 0,00 0";
    const char* const r205 = "205 22 Ali Veli 2025/2 30.11.2025 V.G. Emlak Vergisi 60,00 10,00 GEC";
    const struct {
        const char* why;
        ParcelFilter filter;
        std::string rows;
        const char* total;
    } cases[] = {
        {"every open property line, by parcel; the paid line 3 is out", {},
         std::string(r101) + " | " + r1015 + " | " + r205, "350"},
        {"taxpayer number 22", {22, {}}, std::string(r101) + " | " + r205, "270"},
        {"parcels starting with 101", {0, QStringLiteral("101")}, std::string(r101) + " | " + r1015, "280"},
        {"both", {23, QStringLiteral("10")}, r1015, "80"},
        {"no such parcel", {0, QStringLiteral("9")}, "", "0"},
        {"a hostile text is only the start of a parcel number", {0, QStringLiteral("1' OR '1'='1")}, "", "0"},
        {"a number without property lines", {25, {}}, "", "0"},
    };
    // Totals include VAT. For example, the full list is 200 + 80 + (60 + 10) = 350, taxpayer 22 is
    // 200 + 70 = 270, and parcels starting with 101 are 200 + 80 = 280.
    data::Transaction tr(db.db());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const ParcelDebts debts = read(tr, c.filter);
        EXPECT_EQ(shown(debts), c.rows);
        EXPECT_EQ(debts.STTHK, m(c.total));
        Money sum, surcharges;
        for (const ParcelRow& r : debts.rows) {
            sum += r.TUTAR + r.KDV;
            surcharges += r.GEC;
        }
        // STTHK must equal the sum of amount plus VAT over the shown rows, and STGEC the sum of
        // their surcharges.
        EXPECT_EQ(debts.STTHK, sum);
        EXPECT_EQ(debts.STGEC, surcharges);
    }
}

// The surcharge is on the principal alone, from the due date to now; a
// line without a due date and one not yet due bear none.
TEST_F(ParcelDebtsTest, SurchargeOfEachLine) {
    data::Transaction tr(db.db());
    const ParcelDebts debts = read(tr, {});
    // Rows are ordered by parcel as text ("101" < "1015" < "205"), so the 2025 line is rows[2].
    ASSERT_EQ(debts.rows.size(), 3u);
    // The oracle gets the principal 60 alone; the line's VAT of 10 stays out of the surcharge.
    const Surcharge expected = mrx::test::gecikmeBedeliPerCall(tr, SurchargeSettings{}, "2", "22", m("60"),
                                                               DateTime::of(QDate(2025, 11, 30)), kNow, kNow);
    EXPECT_GT(expected.fee, Money());
    EXPECT_EQ(debts.rows[2].GEC, expected.fee);
    EXPECT_EQ(debts.STGEC, expected.fee);
    EXPECT_EQ(debts.rows[0].GEC, Money());  // no due date
    EXPECT_EQ(debts.rows[1].GEC, Money());  // due 25.12.2026
}

// "V.G." once the due date lies before now: a line due today counts.
TEST_F(ParcelDebtsTest, DueBeforeNow) {
    const struct {
        const char* due;
        const char* shown;
    } cases[] = {{"'2026-12-13'", "V.G."}, {"'2026-12-14'", ""}, {"NULL", ""}, {"'2026-12-12'", "V.G."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.due);
        // The due date of taxpayer 23's only line is rewritten before the transaction opens, so
        // each read sees the new value.
        exec(db.db(), std::string("UPDATE THKTHS SET VTAR=") + c.due + " WHERE TEKSICNO=9102 AND HARNO=5");
        data::Transaction tr(db.db());
        const ParcelDebts debts = read(tr, {23, {}});
        ASSERT_EQ(debts.rows.size(), 1u);
        EXPECT_EQ(debts.rows[0].VG, c.shown);
    }
}

TEST_F(ParcelDebtsTest, TaxpayerNameOfTheNumberField) {
    data::Transaction tr(db.db());
    // taxpayerName gives the name for a taxpayer number and an empty optional for an unknown one.
    EXPECT_EQ(taxpayerName(tr, 22).value_or("?"), "Ali Veli");
    EXPECT_EQ(taxpayerName(tr, 23).value_or("?"), "Deniz Ltd");
    EXPECT_FALSE(taxpayerName(tr, 99).has_value());
}

}  // namespace
}  // namespace mrx::reports::debts
