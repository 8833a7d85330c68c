#pragma once
// Checks of a work year's data shared by the tests of the demo and of the
// generated databases: rules that count the rows breaking them, and
// generators that must stand past the numbers in use.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/generators.h"
#include "support/rows_text.h"

namespace mrx::test {

// The one value of a query of one row.
inline std::int64_t scalar(data::Transaction& tr, const std::string& sql) {
    data::Statement st(tr, sql);
    st.one();
    return st.int64(0);
}

// A query counting the rows that break a rule of the data.
struct CountRule {
    const char* what;
    const char* sql;
};

inline void expectNoRowBreaks(data::Transaction& tr, const std::vector<CountRule>& rules) {
    for (const CountRule& r : rules) EXPECT_EQ(scalar(tr, r.sql), 0) << r.what;
}

inline void expectNoRowBreaks(data::Transaction& tr, std::initializer_list<CountRule> rules) {
    expectNoRowBreaks(tr, std::vector<CountRule>(rules));
}

// What every work year's data keeps, whoever filled it (the demo, the
// generator): paid lines and their collections, accruals and their lines,
// receipts and desk counters, the registry, subscriptions and readings.
// Each collection voucher row against its own lines is the collection
// control's check (collection_control_oracle.h), run beside these.
inline const std::vector<CountRule>& workYearRules() {
    static const std::vector<CountRule> rules = {
        // Cash, card and bank payments are found by their receipt number,
        // the other payment types by their document number.
        {"paid line without its desk collection of its receipt or document number",
         "SELECT COUNT(*) FROM THKTHS TH WHERE TH.THSFISNO>0 AND NOT EXISTS (SELECT 1 FROM TAHSIL HK WHERE "
         "HK.THSFISNO=TH.THSFISNO AND HK.TEKSICNO=TH.TEKSICNO AND HK.TUR=TH.TUR AND HK.MUKNO=TH.MUKNO AND "
         "(HK.ODTUR IN ('N','K','B') AND HK.MAKNO=TH.MAKNO OR HK.ODTUR IN ('M','T','P','D','W') AND "
         "HK.BELGENO=TH.BELGENO AND HK.BELGENO>0) AND (HK.VEZ='E' OR HK.TUR='8') AND HK.THSTUR='N')"},
        {"accrual total differs from its lines",
         "SELECT COUNT(*) FROM TAHAK T WHERE ABS(T.TUTAR-COALESCE((SELECT SUM(TH.TUTAR+TH.KDV) FROM THKTHS TH "
         "WHERE TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO),-1))>0.00005"},
        {"accrual line without its header",
         "SELECT COUNT(*) FROM THKTHS TH WHERE TH.THKFISNO>0 AND TH.TUR<>'8' AND NOT EXISTS (SELECT 1 FROM TAHAK T "
         "WHERE T.TUR=TH.TUR AND T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.MUKNO=TH.MUKNO)"},
        // A ticket line pays a handed-out range of its payer (the ticket office's accrual).
        {"ticket line without the range it pays",
         "SELECT COUNT(*) FROM THKTHS TH WHERE TH.TUR='8' AND NOT EXISTS (SELECT 1 FROM BLTTHK B WHERE "
         "B.HARNO=TH.ILGNO AND B.THKNO=TH.THKFISNO AND B.MUKNO=TH.MUKNO)"},
        {"line on an account its revenue type lacks",
         "SELECT COUNT(*) FROM THKTHS TH WHERE NOT EXISTS (SELECT 1 FROM HESKOD H WHERE H.TUR=TH.TUR AND "
         "H.YHKOD=TH.YHKOD)"},
        {"receipt number issued twice at a desk",
         "SELECT COUNT(*) FROM (SELECT VEZNO,MAKNO FROM TAHSIL GROUP BY VEZNO,MAKNO HAVING COUNT(*)>1)"},
        {"desk counter not at its last receipt",
         "SELECT COUNT(*) FROM VEZNE V WHERE V.MAKNO<>(SELECT COALESCE(MAX(MAKNO),0) FROM TAHSIL HK WHERE "
         "HK.VEZNO=V.VEZNO)"},
        {"desk closed to work without login (user 0)",
         "SELECT COUNT(*) FROM VEZNE V WHERE NOT EXISTS (SELECT 1 FROM VEZUSR U WHERE U.VEZNO=V.VEZNO AND "
         "U.USRNO=0)"},
        {"identity number used twice", "SELECT COUNT(*) FROM (SELECT TCKNO FROM SICIL GROUP BY TCKNO HAVING COUNT(*)>1)"},
        {"property line not tied to a declaration of a taxpayer of its record",
         "SELECT COUNT(*) FROM THKTHS TH WHERE TH.TUR='2' AND NOT EXISTS (SELECT 1 FROM BEYAN B JOIN MUKELLEF M "
         "ON M.MUKNO=B.MUKNO WHERE B.MUKNO=TH.MUKNO AND B.BHARNO=TH.ILGNO AND M.TEKSICNO=TH.TEKSICNO)"},
        // Water debts are raised under a subscription of the same registrant.
        {"water line under a subscription its registrant does not hold",
         "SELECT COUNT(*) FROM THKTHS TH WHERE TH.TUR='1' AND NOT EXISTS (SELECT 1 FROM ABONE A WHERE "
         "A.ABONENO=TH.MUKNO AND A.TEKSICNO=TH.TEKSICNO)"},
        {"water accrual under a subscription its registrant does not hold",
         "SELECT COUNT(*) FROM TAHAK T WHERE T.TUR='1' AND NOT EXISTS (SELECT 1 FROM ABONE A WHERE "
         "A.ABONENO=T.MUKNO AND A.TEKSICNO=T.TEKSICNO)"},
        {"water collection under a subscription its registrant does not hold",
         "SELECT COUNT(*) FROM TAHSIL HK WHERE HK.TUR='1' AND NOT EXISTS (SELECT 1 FROM ABONE A WHERE "
         "A.ABONENO=HK.MUKNO AND A.TEKSICNO=HK.TEKSICNO)"},
        {"subscription without its registry record, quarter, street, state or make",
         "SELECT COUNT(*) FROM ABONE A WHERE NOT EXISTS (SELECT 1 FROM SICIL S WHERE S.TEKSICNO=A.TEKSICNO) OR "
         "NOT EXISTS (SELECT 1 FROM MAHALLE M WHERE M.TUR='1' AND M.MKOD=A.MKOD) OR NOT EXISTS (SELECT 1 FROM "
         "CADDE C WHERE C.TUR='1' AND C.MKOD=A.MKOD AND C.CKOD=A.CKOD) OR NOT EXISTS (SELECT 1 FROM SAYDRM D "
         "WHERE D.SDKOD=A.SDKOD) OR NOT EXISTS (SELECT 1 FROM SAYAC Y WHERE Y.SAYKOD=A.SAYKOD)"},
        {"subscription of a type that is not defined",
         "SELECT COUNT(*) FROM ABONE A WHERE A.TKOD IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ATUR T WHERE "
         "T.TKOD=A.TKOD)"},
        {"subscription type without tariff steps",
         "SELECT COUNT(*) FROM ATUR T WHERE NOT EXISTS (SELECT 1 FROM SARF F WHERE F.TKOD=T.TKOD)"},
        {"water bill without the reading behind it",
         "SELECT COUNT(*) FROM TAHAK T WHERE T.TUR='1' AND T.THKTUR='1' AND NOT EXISTS (SELECT 1 FROM ENDEKS E WHERE "
         "E.THKFISNO=T.THKFISNO AND E.ABONENO=T.MUKNO AND E.TEKSICNO=T.TEKSICNO)"},
        {"reading whose consumption is not its index difference",
         "SELECT COUNT(*) FROM ENDEKS WHERE SARF<>SONEND-ILKEND OR SARF<=0"},
        {"reading that does not start where the previous one ended",
         "SELECT COUNT(*) FROM (SELECT ILKEND,LAG(SONEND) OVER (PARTITION BY ABONENO ORDER BY EKAYNO) P "
         "FROM ENDEKS) WHERE ILKEND<>COALESCE(P,ILKEND)"},
    };
    return rules;
}

// What ticket collections leave true (a ticket voucher against its lines is
// the collection control's), checked after every test that writes them; the
// last rule holds once every ticket collection screen is closed.
inline const std::vector<CountRule>& ticketRules() {
    static const std::vector<CountRule> rules = {
        {"ticket range named by two lines with a voucher",
         "SELECT COUNT(*) FROM (SELECT ILGNO FROM THKTHS WHERE TUR='8' AND THSFISNO<>0 AND ILGNO IS NOT NULL "
         "GROUP BY ILGNO HAVING COUNT(*)>1)"},
        {"ticket range stamped with a voucher that does not pay it",
         "SELECT COUNT(*) FROM BLTTHK B WHERE COALESCE(B.THSNO,0)<>0 AND NOT EXISTS (SELECT 1 FROM THKTHS L "
         "WHERE L.TUR='8' AND L.ILGNO=B.HARNO AND L.THSFISNO=B.THSNO)"},
        {"work rows of a closed ticket collection screen", "SELECT COUNT(*) FROM BGECTHS"},
    };
    return rules;
}

// What every collection, cancellation, deletion, instalment payment and
// refund leaves true of the books, checked after each test that writes them
// (with the collection control's check of each voucher row against its
// lines).
inline const std::vector<CountRule>& ledgerRules() {
    static const std::vector<CountRule> rules = {
        {"cancelled voucher with an amount", "SELECT COUNT(*) FROM TAHSIL WHERE THSTUR='İ' AND TUTAR<>0"},
        {"line or instalment still carrying a cancelled voucher",
         "SELECT (SELECT COUNT(*) FROM THKTHS TH WHERE TH.THSFISNO>0 AND EXISTS (SELECT 1 FROM TAHSIL HK WHERE "
         "HK.THSFISNO=TH.THSFISNO AND HK.TEKSICNO=TH.TEKSICNO AND HK.THSTUR='İ'))+(SELECT COUNT(*) FROM TAKSIT K "
         "WHERE K.THSFISNO>0 AND EXISTS (SELECT 1 FROM TAHSIL HK WHERE HK.THSFISNO=K.THSFISNO AND "
         "HK.TEKSICNO=K.TEKSICNO AND HK.THSTUR='İ')) FROM RDB$DATABASE"},
        {"line or instalment paid by a voucher that is not in the books",
         "SELECT (SELECT COUNT(*) FROM THKTHS TH WHERE TH.THSFISNO>0 AND NOT EXISTS (SELECT 1 FROM TAHSIL HK "
         "WHERE HK.THSFISNO=TH.THSFISNO AND HK.TEKSICNO=TH.TEKSICNO))+(SELECT COUNT(*) FROM TAKSIT K WHERE "
         "K.THSFISNO>0 AND NOT EXISTS (SELECT 1 FROM TAHSIL HK WHERE HK.THSFISNO=K.THSFISNO AND "
         "HK.TEKSICNO=K.TEKSICNO)) FROM RDB$DATABASE"},
        {"line of an instalment plan paid by a voucher other than an instalment one",
         "SELECT COUNT(*) FROM THKTHS TH WHERE TH.THSFISNO>0 AND TH.TAKFISNO>0 AND EXISTS (SELECT 1 FROM TAKSIT K "
         "WHERE K.TUR=TH.TUR AND K.TEKSICNO=TH.TEKSICNO AND K.TAKFISNO=TH.TAKFISNO) AND NOT EXISTS (SELECT 1 FROM "
         "TAHSIL HK WHERE HK.THSFISNO=TH.THSFISNO AND HK.TEKSICNO=TH.TEKSICNO AND HK.THSTUR='T')"},
        {"plan line closed while an instalment of its plan is open",
         "SELECT COUNT(*) FROM THKTHS TH WHERE TH.THSFISNO>0 AND TH.TAKFISNO>0 AND EXISTS (SELECT 1 FROM TAKSIT K "
         "WHERE K.TUR=TH.TUR AND K.TEKSICNO=TH.TEKSICNO AND K.TAKFISNO=TH.TAKFISNO AND K.THSFISNO=0)"},
        {"plan line open while every instalment of its plan is paid",
         "SELECT COUNT(*) FROM THKTHS TH WHERE TH.THSFISNO=0 AND TH.TAKFISNO>0 AND EXISTS (SELECT 1 FROM TAKSIT K "
         "WHERE K.TUR=TH.TUR AND K.TEKSICNO=TH.TEKSICNO AND K.TAKFISNO=TH.TAKFISNO) AND NOT EXISTS (SELECT 1 FROM "
         "TAKSIT K WHERE K.TUR=TH.TUR AND K.TEKSICNO=TH.TEKSICNO AND K.TAKFISNO=TH.TAKFISNO AND K.THSFISNO=0)"},
        {"deposit voucher refunded twice",
         "SELECT COUNT(*) FROM (SELECT THSFISNO FROM ODEME WHERE THSFISNO>0 GROUP BY THSFISNO HAVING COUNT(*)>1)"},
        {"desk counter below a receipt number of the desk",
         "SELECT COUNT(*) FROM VEZNE V WHERE V.MAKNO<(SELECT COALESCE(MAX(HK.MAKNO),0) FROM TAHSIL HK WHERE "
         "HK.VEZNO=V.VEZNO AND HK.ODTUR IN ('N','K','B'))"},
    };
    return rules;
}

// A generator and the query of the highest number it gave out.
struct GeneratorUse {
    data::Generator generator;
    const char* maxSql;
};

// Numbers drawn later must not collide with those in use.
inline void expectGeneratorsPastUse(data::Transaction& tr, const std::vector<GeneratorUse>& cases) {
    for (const GeneratorUse& c : cases) {
        const std::int64_t used = scalar(tr, c.maxSql);
        EXPECT_GT(used, 0) << c.maxSql;
        EXPECT_GE(data::currentId(tr, c.generator), used) << data::generatorName(c.generator);
    }
}

inline void expectGeneratorsPastUse(data::Transaction& tr, std::initializer_list<GeneratorUse> cases) {
    expectGeneratorsPastUse(tr, std::vector<GeneratorUse>(cases));
}

// The numbers every filled work year has given out.
inline const std::vector<GeneratorUse>& workYearGenerators() {
    using data::Generator;
    static const std::vector<GeneratorUse> cases = {
        {Generator::TEKSICNO, "SELECT MAX(TEKSICNO) FROM SICIL"},
        {Generator::MESKOD, "SELECT MAX(MESKOD) FROM MESLEK"},
        {Generator::THKFISNO, "SELECT MAX(THKFISNO) FROM TAHAK"},
        {Generator::THSFISNO, "SELECT MAX(THSFISNO) FROM TAHSIL"},
        {Generator::HARNO, "SELECT MAX(HARNO) FROM THKTHS"},
        {Generator::MAKNO, "SELECT MAX(MAKNO) FROM TAHSIL"},
    };
    return cases;
}

}  // namespace mrx::test
