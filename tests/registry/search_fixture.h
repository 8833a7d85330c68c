#pragma once
// A session on a schema-only database holding a small registry: six
// records (persons, bodies, one with a "%" in its name), their identity
// details, four water subscriptions and one taxpayer number under two
// registry numbers.

#include "support/screen_fixture.h"

namespace mrx::registry::test {

class SearchTest : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        mrx::test::SessionTest::SetUp();
        for (const char* sql : kFixture) mrx::test::execute(db.db(), sql);
    }

    static constexpr const char* kFixture[] = {
        "INSERT INTO MESLEK (MESKOD,MESLEK) VALUES (1,'MEMUR')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO,MESKOD) "
        "VALUES (1,'G','AHMET','YILMAZ','ALİ','11111111110',1)",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,BABA,TCKNO) VALUES (2,'G','AYŞE','YILDIZ','VELİ','22222222220')",
        // First name YILMAZ: found by name, never by surname.
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,TCKNO) VALUES (3,'G','YILMAZ','KAYA','33333333330')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (4,'T','ÖRNEK İNŞAAT LTD')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (5,'K','BELEDİYE SPOR KULÜBÜ')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (6,'T','%100 YERLİ A.Ş.')",
        "INSERT INTO KIMLIK (TEKSICNO,CINS) VALUES (1,'E')",
        "INSERT INTO KIMLIK (TEKSICNO,CINS) VALUES (2,'K')",
        "INSERT INTO KIMLIK (TEKSICNO) VALUES (4)",
        "INSERT INTO ATUR (TKOD,TURADI) VALUES (1,'MESKEN')",
        "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',1,'MERKEZ')",
        "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',1,1,'ATATÜRK CAD.')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SAYACNO,MKOD,CKOD,KAPI,DNO,KAT,APT,ILGILI,ACIK) "
        "VALUES (100,1,1,'M-1001',1,1,'12',3,'2','GÜL APT','KİRACI','Sayaç bodrumda')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SAYACNO,APT) VALUES (101,1,1,'M-1002','LALE APT')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,SAYACNO) VALUES (102,2,'B-2001')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO) VALUES (103,4)",
        // Taxpayer number 500: water and rent under record 1 (water twice),
        // a general accrual under record 2.
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('1',1,1,500,10)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('1',1,2,500,12)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('3',1,3,500,100)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('6',2,4,500,7)",
        "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('2',3,5,501,7)",
    };
};

}  // namespace mrx::registry::test
