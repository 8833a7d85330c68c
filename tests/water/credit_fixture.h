#pragma once
// A fresh database with the rows the card credit logic reads: subscribers of
// card meters, their registry rows, districts and streets, types and meters.

#include <gtest/gtest.h>

#include <QString>

#include "data/database.h"
#include "data/statement.h"
#include "support/test_db.h"

namespace mrx::water::credit::test {

inline void exec(data::Database& db, const QString& sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql.toStdString());
    tr.commit();
}

inline std::int64_t count(data::Database& db, const QString& sql) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql.toStdString());
    st.one();
    return st.int64(0);
}

// Districts, streets, types, a meter make, three registry records and the
// subscriptions 100 (a person), 101 (a company, no type) and 102 (sharing
// 101's meter number).
inline void insertCreditRows(data::Database& db) {
    for (const char* sql : {
             "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',1,'Cumhuriyet Mah.')",
             "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',1,7,'Atatürk Cad.')",
             "INSERT INTO ATUR (TKOD,TURADI) VALUES (1,'MESKEN')",
             "INSERT INTO ATUR (TKOD,TURADI) VALUES (2,'İŞYERİ')",
             "INSERT INTO SAYAC (SAYKOD,MARKA,CAP) VALUES (3,'B',20)",
             // A person, a company and a second person.
             "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,KURUM) VALUES (10,'G','Ayşe','Yılmaz',NULL)",
             "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,KURUM) VALUES (11,'T','Ali','Veli','Çınar Gıda A.Ş.')",
             "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI,KURUM) VALUES (12,'G','Mehmet','Öz',NULL)",
             "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SAYKOD,SAYACNO,KARTNO,MKOD,CKOD,KAPI,DAIRE,APT,KAT,"
             "ILGILI,SGTAR,ACIK) VALUES (100,10,2,3,'1234','900001',1,7,'5','3','Gül Apt.','2','Can Yılmaz',"
             "'2025-11-04','Sayaç bahçe duvarında')",
             "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SAYACNO,KARTNO,MKOD,CKOD,KAPI) "
             "VALUES (101,11,NULL,'5678','900002',1,7,'12')",
             "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SAYACNO,KARTNO,MKOD,CKOD) "
             "VALUES (102,12,1,'5678','900003',1,7)",
         }) {
        exec(db, QString::fromUtf8(sql));
    }
}

class CreditDb : public ::testing::Test {
protected:
    mrx::test::TempDatabase db;

    void SetUp() override { insertCreditRows(db.db()); }
};

}  // namespace mrx::water::credit::test
