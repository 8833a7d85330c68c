/*
 * These tests check how the collection screen's header is read from the registry tables and how
 * the group-print box is set from the form layouts. Each test writes rows through exec on the
 * fixture's temporary database, then opens a Transaction on it for the call under test. SICOKUYAZ
 * fills the header fields and, depending on its flag, keeps or rebuilds the address passed by
 * reference. groupPrintBox follows only the active layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/database.h"
#include "desk/debts/collection_header.h"
#include "desk/desk_test_support.h"
#include "support/test_db.h"

namespace mrx::desk {
namespace {

class HeaderTest : public testing::Test {
protected:
    void exec(const std::string& sql) { test::exec(db.db(), sql); }
    mrx::test::TempDatabase db;
};

TEST_F(HeaderTest, HeaderAndTheAddressOfTheReceipt) {
    exec("INSERT INTO MESLEK (MESKOD,MESLEK) VALUES (4,'Ogretmen')");
    exec("INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO,MESKOD) "
         "VALUES (8001,'G','Ayse','Demir','Ali','12345678901',4)");
    exec("INSERT INTO KIMLIK (TEKSICNO,CINS) VALUES (8001,'K')");
    exec("INSERT INTO ADRES (TEKSICNO,EMAH,ECAD,EAPT,EKAPI,EDAIRE) VALUES (8001,'Cumhuriyet','Ata Cad.','','12','3')");
    data::Transaction tr(db.db());

    // With the flag true, the passed address is left as it is and copied into STADR; with false,
    // it is rebuilt from ADRES and written back into the argument.
    QString address = "handed over";
    const CollectionHeader one = SICOKUYAZ(tr, 8001, true, address);
    EXPECT_EQ(address, "handed over");
    EXPECT_EQ(one.STADR, "handed over");
    EXPECT_EQ(one.STSICNO, "8001");
    EXPECT_EQ(one.STTCK, "12345678901");
    EXPECT_EQ(one.STBILGI, "Ayse Demir");
    EXPECT_EQ(one.STBABA, "Ali");
    EXPECT_EQ(one.STCINS, "Kadın");
    EXPECT_EQ(one.STMES, "Ogretmen");

    const CollectionHeader all = SICOKUYAZ(tr, 8001, false, address);
    // The empty building name is left out with its blank.
    EXPECT_EQ(address, "Cumhuriyet Ata Cad. Kapı No:12 Daire No:3");
    EXPECT_EQ(all.STADR, address);
}

TEST_F(HeaderTest, GroupPrintBoxFollowsTheActiveLayout) {
    struct Case {
        const char* grpdur;
        bool visible, checked;
    };
    const Case cases[] = {{"E", true, true}, {"H", true, false}, {"1", false, false}, {"", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grpdur);
        // Cleared for each case so that only this case's two layouts exist; the inactive one
        // carries "1", which would hide the box if it were the one read.
        exec("DELETE FROM FORMTAN");
        exec(std::string("INSERT INTO FORMTAN (KAYNO,TUR,CTUR,YZTUR,GRPDUR) VALUES (1,'1','1','N','") + c.grpdur +
             "')");
        // A layout that is not the active one does not count.
        exec("INSERT INTO FORMTAN (KAYNO,TUR,CTUR,YZTUR,GRPDUR) VALUES (2,'1','2','N','1')");
        data::Transaction tr(db.db());
        const GroupPrintBox box = groupPrintBox(tr);
        EXPECT_EQ(box.visible, c.visible);
        EXPECT_EQ(box.checked, c.checked);
    }
}

}  // namespace
}  // namespace mrx::desk
