// The tariff snapshot read from a database: a fixture's rows, then the demo
// municipality's; the search over it sends no statement at all.

#include <gtest/gtest.h>

#include "data/database.h"
#include "data/statement.h"
#include "session/definitions.h"
#include "support/test_db.h"
#include "water/tariff_fixture.h"

namespace mrx::water::test {
namespace {

// Each statement gets its own committed transaction, so the rows are visible to the transactions
// each test opens later.
void exec(data::Database& db, const char* sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

// The count of statements sent since `before` is the growth in prepared plus executed statements.
std::int64_t sentSince(const data::StatementCount& before) {
    const data::StatementCount after = data::statementCount();
    return (after.prepared - before.prepared) + (after.executed - before.executed);
}

class TariffRead : public testing::Test {
protected:
    void SetUp() override {
        for (const char* sql : {
                 // Type 2's steps out of order, type 3's must not show.
                 "INSERT INTO SARF VALUES (2,2,11,0,3,1,0.5,0)",
                 "INSERT INTO SARF VALUES (2,1,1,10,2,0.5,0.25,0.1)",
                 "INSERT INTO SARF VALUES (3,1,1,0,9,9,9,9)",
                 "INSERT INTO TSABHAR VALUES (5,'09',NULL)",
                 "INSERT INTO TSABHAR VALUES (5,'01',NULL)",
                 "INSERT INTO TSABHAR VALUES (5,'05',12.5)",
                 "INSERT INTO TSABHAR VALUES (5,'04',0)",
                 "INSERT INTO TSABHAR VALUES (4,'06',30)",
                 // Revenue type 2 carries the same codes under other names.
                 "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('1','01','Su Satış','600.1','E',8)",
                 "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('2','01','Başka Su','600.9','',0)",
                 "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('1','04','Bağlantı','600.4','',0)",
                 "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('2','04','Başka','600.8','E',0)",
                 "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('1','09','Sayaç Bakım','600.5','',0)",
                 "INSERT INTO ATFIYAT VALUES ('04',2,7.25)",
                 "INSERT INTO ATFIYAT VALUES ('04',3,99)",
                 "INSERT INTO ATFIYAT VALUES ('05',2,40)",
                 "INSERT INTO ATFIYAT VALUES ('09',2,5)",
             }) {
            exec(db.db(), sql);
        }
    }

    // Every read uses stepped pricing and the settings' rate of 18, whatever the accounts' own
    // KDVOR.
    TariffSnapshot read(int tkod) {
        data::Transaction tr(db.db());
        TariffSettings settings;
        settings.KADEME = "E";
        settings.vat = {"G", 18, {}};
        return readTariff(tr, tkod, settings);
    }

    mrx::test::TempDatabase db;
};

// The steps come back ordered by ILK even though step 2 was inserted first, and type 3's step is
// left out.
TEST_F(TariffRead, ReadsTheTypesStepsAndTemplateFive) {
    const TariffSnapshot t = read(2);
    EXPECT_EQ(t.TKOD, 2);
    ASSERT_EQ(t.steps.size(), 2U);
    EXPECT_EQ(t.steps[0].ILK, 1);
    EXPECT_EQ(t.steps[0].SON, 10);
    EXPECT_EQ(t.steps[0].CFIYAT, m("0,50"));
    EXPECT_EQ(t.steps[0].KFIYAT, m("0,10"));
    EXPECT_EQ(t.steps[1].ILK, 11);
    EXPECT_EQ(t.steps[1].SFIYAT, m("3"));

    // One line per code, named from revenue type 1, in code order.
    ASSERT_EQ(t.lines.size(), 4U);
    const TemplateLine& water = t.lines[0];
    EXPECT_EQ(water.YHKOD, "01");
    EXPECT_EQ(water.YHADI, "Su Satış");
    EXPECT_EQ(water.HKOD, "600.1");
    EXPECT_TRUE(water.bearsVat());
    EXPECT_EQ(water.vat.KDVOR, 8);
    EXPECT_FALSE(water.TUTAR.has_value());
    EXPECT_EQ(t.lines[1].YHKOD, "04");
    EXPECT_EQ(t.lines[1].YHADI, "Bağlantı");
    EXPECT_FALSE(t.lines[1].bearsVat());
    EXPECT_EQ(t.lines[1].TUTAR, m("0"));
    EXPECT_EQ(t.lines[1].FIYAT, m("7,25"));
    EXPECT_EQ(t.lines[2].YHKOD, "05");
    EXPECT_EQ(t.lines[2].YHADI, "");  // no account of type 1
    EXPECT_EQ(t.lines[2].TUTAR, m("12,50"));
    EXPECT_EQ(t.lines[3].YHKOD, "09");
    EXPECT_EQ(t.lines[3].FIYAT, m("5"));

    // The first step's four prices and 18 % of its water price.
    EXPECT_EQ(t.BIRIMFIYAT, m("3,21"));  // 2 + 0,5 + 0,25 + 0,1 + 0,36
}

TEST_F(TariffRead, PricesFromTheSnapshot) {
    const Charge c = HESAPLA(read(2), 15);
    EXPECT_EQ(lineAmount(c, "01"), m("35"));      // 10 × 2 + 5 × 3
    EXPECT_EQ(lineAmount(c, "04"), m("7,25"));    // template 0: the type's price
    EXPECT_EQ(lineAmount(c, "05"), m("12,50"));   // the template's own amount
    EXPECT_EQ(lineAmount(c, "09"), m("1"));       // KFIYAT 0,10 × 10 m³ of step 1
    EXPECT_EQ(c.KDV, m("6,30"));
    EXPECT_EQ(c.T, m("62,05"));
}

TEST_F(TariffRead, TypeWithoutRowsReadsEmpty) {
    const TariffSnapshot t = read(7);
    EXPECT_TRUE(t.steps.empty());
    EXPECT_EQ(t.lines.size(), 4U);
    EXPECT_FALSE(t.lines[1].FIYAT.has_value());
    EXPECT_EQ(t.BIRIMFIYAT, m("0"));
    EXPECT_EQ(SGHESAPLA(t, Make::Baylan, "50", {}).message, kTarifeHatali);
}

// With template 5 deleted, the grid has only its header row, and a search is answered with
// kSablonYok.
TEST_F(TariffRead, EmptyTemplateIsReported) {
    exec(db.db(), "DELETE FROM TSABHAR WHERE SNO=5");
    const TariffSnapshot t = read(2);
    EXPECT_TRUE(t.lines.empty());
    EXPECT_TRUE(SG(t).size() == 1U);
    EXPECT_EQ(SGHESAPLA(t, Make::Manas, "50", {}).message, kSablonYok);
}

class TariffDemo : public testing::Test {
protected:
    mrx::test::TempDatabase db{mrx::test::demoTemplate()};
};

// The demo tariff is read with the demo's settings, switched to stepped pricing, and the
// statements sent are counted. The existing comment bounds reading at six.
TEST_F(TariffDemo, ReadsOnceAndSearchesWithoutTheDatabase) {
    data::Transaction tr(db.db());
    const session::Definitions defs = session::readDefinitions(tr, {});
    TariffSettings settings = tariffSettings(defs);
    settings.KADEME = "E";
    const data::StatementCount before = data::statementCount();
    const TariffSnapshot t = readTariff(tr, 1, settings);
    const std::int64_t reading = sentSince(before);
    EXPECT_GT(reading, 0);
    EXPECT_LE(reading, 6);  // three queries, each prepared and run

    ASSERT_EQ(t.steps.size(), 3U);
    ASSERT_EQ(t.lines.size(), 3U);
    EXPECT_EQ(t.lines[0].YHKOD, "01");
    EXPECT_EQ(t.lines[0].YHADI, "Su Satış Geliri");
    EXPECT_EQ(t.lines[2].YHADI, "Katı Atık Toplama Ücreti");

    // A short search and a long one (a litre at a time) send nothing.
    const data::StatementCount searched = data::statementCount();
    // "2750,35" is searched for a Manas card and "60" for a Baylan card. Neither search may send a
    // statement, because the search prices from the snapshot alone.
    const CreditPrice small = SGHESAPLA(t, Make::Baylan, "60", {});
    const CreditPrice large = SGHESAPLA(t, Make::Manas, "2750,35", {});
    EXPECT_EQ(sentSince(searched), 0);
    // Each result must be priced, its charge's lines with VAT must add up to its A, and HESAPLA at
    // its V must not exceed A.
    for (const CreditPrice* p : {&small, &large}) {
        ASSERT_TRUE(p->priced) << p->message.toStdString();
        EXPECT_EQ(linesTotal(p->charge), p->A);
        EXPECT_LE(HESAPLA(t, p->V).T, p->A);
    }
    EXPECT_EQ(small.A, m("60"));
    // 1 m³ with VAT costs 50,28 in the demo: less is refused.
    EXPECT_EQ(SGHESAPLA(t, Make::Baylan, "50", {}).message, kKrediTutariAz);
    EXPECT_EQ(large.A, m("2750,35"));
}

}  // namespace
}  // namespace mrx::water::test
