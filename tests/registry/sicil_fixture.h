#pragma once
// A session on a schema-only database holding two occupations, two
// provinces with their districts, and two registry records: record 1 with
// its identity and address rows, record 2 with a SICIL row only.

#include <string>

#include "support/data_checks.h"
#include "support/session_fixture.h"

namespace mrx::registry::test {

// The rows, with TANIM's province, district and town, before the session
// reads the definitions; `Base` is the session fixture or the screen one.
template <typename Base>
class SicilFixture : public Base {
protected:
    void SetUp() override {
        for (const char* sql : kFixture) mrx::test::execute(this->db.db(), sql);
        mrx::test::SessionTest::SetUp();
    }

    // The one value of `sql`, read on a connection of its own.
    std::int64_t scalar(const std::string& sql) {
        data::Transaction tr(this->db.db());
        return mrx::test::scalar(tr, sql);
    }

    static constexpr const char* kFixture[] = {
        "UPDATE TANIM SET ILKD='06',ILCEKD=2,BELDE='MERKEZ',IZL='E'",
        "INSERT INTO MESLEK (MESKOD,MESLEK) VALUES (1,'MEMUR')",
        "INSERT INTO MESLEK (MESKOD,MESLEK) VALUES (2,'ÇİFTÇİ')",
        "INSERT INTO IL (ILKOD,ILADI) VALUES ('06','ANKARA')",
        "INSERT INTO IL (ILKOD,ILADI) VALUES ('35','İZMİR')",
        "INSERT INTO ILCE (ILKOD,ILCEKOD,ILCE) VALUES ('06',1,'ALTINDAĞ')",
        "INSERT INTO ILCE (ILKOD,ILCEKOD,ILCE) VALUES ('06',2,'KEÇİÖREN')",
        "INSERT INTO ILCE (ILKOD,ILCEKOD,ILCE) VALUES ('35',1,'KONAK')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO,MESKOD) "
        "VALUES (1,'G','AHMET','YILMAZ','ALİ','11111111110',1)",
        "INSERT INTO KIMLIK (TEKSICNO,CINS,ANA,ILKOD,ILCE) VALUES (1,'E','FATMA','06',1)",
        "INSERT INTO ADRES (TEKSICNO,EIL,EILCE,EMAH) VALUES (1,'06',1,'KIZILAY')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,TCKNO) VALUES (2,'G','AYŞE','YILDIZ','22222222220')",
        "SET GENERATOR GEN_TEKSICNO TO 100",
        "SET GENERATOR GEN_MESKOD TO 2",
    };
};

using SicilTest = SicilFixture<mrx::test::SessionTest>;

}  // namespace mrx::registry::test
