/*
 * Checks the registry list: for each RegistryFilter, registryList must give the expected records
 * in order, and outsideFilter must refuse a record exactly when that list omits it. A second test
 * checks one row's fields and the occupation list. All data comes from EntryFixture and is read in
 * one uncommitted transaction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "desk/entry/entry_list.h"
#include "entry_fixture.h"

namespace mrx::desk::test {
namespace {

class EntryListTest : public EntryFixture {};

// Every filter gives its list, and a record found elsewhere is refused
// exactly when it is not in that list.
TEST_F(EntryListTest, ListAndFilterCheckAgree) {
    struct Case {
        const char* name;
        // Positional fields: APTUR, a flag that in water mode lists every record, an occupation
        // name, and ordering by name.
        RegistryFilter filter;
        std::vector<int> listed;
    };
    // The occupation narrows after the taxpayer condition: "Esnaf" keeps 9001, while "Memur"
    // belongs to 9002, which is not a taxpayer, so that list is empty.
    const std::vector<Case> cases = {
        {"all records by number", {"0", false, "", false}, {kRecord, kOther, kWaterRecord}},
        {"all records by name", {"0", false, "", true}, {kRecord, kWaterRecord, kOther}},
        {"water subscribers", {"1", false, "", false}, {kWaterRecord}},
        {"water mode, all records", {"1", true, "", false}, {kRecord, kOther, kWaterRecord}},
        {"property taxpayers", {"2", false, "", false}, {kRecord}},
        {"occupation alone", {"0", false, "Memur", false}, {kOther}},
        {"occupation after the taxpayer condition", {"2", false, "Esnaf", false}, {kRecord}},
        {"occupation outside the taxpayers", {"2", false, "Memur", false}, {}},
        {"unknown occupation", {"0", false, "Yok", false}, {}},
    };
    data::Transaction tr(db.db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> listed;
        for (const RegistryRow& row : registryList(tr, c.filter)) listed.push_back(row.TEKSICNO);
        EXPECT_EQ(listed, c.listed);
        // The refusal text depends only on whether APTUR is "1".
        const QString refusal = c.filter.APTUR == "1" ? "Bu Abone Seçmiş olduğunuz filtreye uygun değil."
                                                      : "Bu Mükellef Seçmiş olduğunuz filtreye uygun değil.";
        // All three fixture records are checked against every filter, so a mismatch in either
        // direction fails.
        for (int record : {kRecord, kOther, kWaterRecord}) {
            const bool inList = std::find(listed.begin(), listed.end(), record) != listed.end();
            EXPECT_EQ(outsideFilter(tr, c.filter, record), inList ? QString() : refusal) << record;
        }
    }
}

TEST_F(EntryListTest, RowsAndOccupations) {
    data::Transaction tr(db.db());
    // The default filter orders by number, so rows[1] is record 9002.
    const std::vector<RegistryRow> rows = registryList(tr, {});
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[1].BILGI(), "Mehmet Kaya");
    EXPECT_EQ(rows[1].TCKNO, "22222222220");
    EXPECT_EQ(rows[1].TUR, "G");
    EXPECT_EQ(occupations(tr), (std::vector<QString>{"Esnaf", "Memur"}));
}

}  // namespace
}  // namespace mrx::desk::test
