// The demo's enforcement files and property declarations, as the README's
// walk-through finds them: record 1's file 17 open and file 41 closed at the
// desk by the chief cashier, who holds right 241; taxpayer 20001 (record 2)
// declaring a field and a flat of the working year on one street code of
// two quarters (the demo is made on 13.12.2026).

#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

#include "reports/lists/enforcement.h"
#include "reports/lists/property_list.h"
#include "sample/demo_enforcement.h"
#include "session/accounts.h"
#include "support/rows_text.h"
#include "support/test_db.h"

namespace mrx::reports::lists {
namespace {

class DemoLists : public testing::Test {
protected:
    QStringList rows(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        return mrx::test::rowsAsText(st);
    }
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true}};
};

TEST_F(DemoLists, OneFileOpenOneClosedAtTheDesk) {
    EXPECT_EQ(rows("SELECT CAST(ICRANO AS VARCHAR(9)),TUR,CAST(TEKSICNO AS VARCHAR(9)),DURUM,KACIK FROM ICRA"
                   " ORDER BY ICRANO"),
              QStringList({"17|6|1|A|<null>|", "41|6|1|K|Borç icra dairesine ödendi|"}));
    // The closed file's line keeps its number apart; no line carries it.
    EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM THKTHS WHERE EICRNO=41 AND ICRANO=0 AND GEC=0"),
              QStringList({"1|"}));
    EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM THKTHS WHERE ICRANO=41"), QStringList({"0|"}));
    EXPECT_EQ(rows("SELECT BOLUM,TUR,CAST(KAYNO1 AS VARCHAR(9)),USR FROM IZLEM WHERE BOLUM='İCRA'"),
              QStringList({"İCRA|D|41|SOZTURK|"}));
    EXPECT_EQ(rows("SELECT G,K,D,S FROM RIGHTS R JOIN USERS U ON U.HNO=R.HNO WHERE U.USR='SOZTURK' AND R.KOD='241'"),
              QStringList({"E|E|E|E|"}));
    data::Transaction tr(db.db());
    const EnforcementList list = readEnforcementList(tr, session::loadSurchargeRules(tr, {}), 1,
                                                     DateTime::of(QDate(2026, 12, 13), QTime(12, 0)));
    ASSERT_EQ(list.rows.size(), 1U);
    EXPECT_EQ(list.rows[0].ICRANO, 17);
    EXPECT_GT(list.rows[0].GEC, Money());  // overdue for months
}

TEST_F(DemoLists, TheDeclaringTaxpayersDeclarationsShareAStreetCodeInTwoQuarters) {
    data::Transaction tr(db.db());
    const std::vector<PropertyRow> rows =
        readPropertyList(tr, sample::demo::kDeclaringTaxpayer, QStringLiteral("2026"));
    ASSERT_EQ(rows.size(), 2U);
    QSet<QString> quarters, streets;
    for (const PropertyRow& r : rows) {
        EXPECT_FALSE(r.MAHALLE.isEmpty());
        EXPECT_FALSE(r.CADDE.isEmpty());
        EXPECT_FALSE(r.ACK().isEmpty()) << r.BHARNO;
        quarters << r.MAHALLE;
        streets << r.CADDE;
    }
    EXPECT_EQ(quarters.size(), 2);
    EXPECT_EQ(streets.size(), 2);  // one code, a street of each quarter
    EXPECT_EQ(rows[0].EMTUR, "1");
    EXPECT_EQ(rows[0].APTKDNO(), "Gül Apt. No:12/4");
    // Every declaration of the demo is one of the working year.
    EXPECT_EQ(this->rows("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM BEYAN WHERE YIL IS NULL OR MKOD IS NULL"),
              QStringList({"0|"}));
}

}  // namespace
}  // namespace mrx::reports::lists
