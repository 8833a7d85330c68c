// The schema of a work-year database, the demo municipality and the
// operator's tool that creates database files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "data/database.h"
#include "data/generators.h"
#include "data/schema.h"
#include "sample/demo.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/small_disk.h"
#include "support/test_db.h"

using namespace mrx::data;
using mrx::test::TempDatabase;

namespace {

// ---------------------------------------------------------------------------
// What the schema must hold: per table its columns as "NAME TYPE", or a bare
// "NAME" where the width is ours to choose. Amounts are floating columns.

struct TableCase {
    // Catalogue name of the table, upper case as stored, because the lookup key is built from
    // TRIM'd RDB$RELATION_NAME values.
    const char* table;
    // Comma-separated entries. Each entry is split on spaces: the first word is the column name
    // and the optional second word is the type string typeName must return. For example, "TUTAR
    // DOUBLE" checks name and type, while a bare "MKOD" only checks that the column exists. A type
    // therefore has to be written as one word.
    const char* columns;
};

// Only the listed columns are checked. A table that has further columns in the database still
// passes, so removing a column from the schema needs its entry removed here as well.
const TableCase kTables[] = {
    {"SICIL", "TEKSICNO INTEGER, TUR VARCHAR(1), ADI VARCHAR(25), SOYADI VARCHAR(25), "
              "BABA VARCHAR(15), KURUM VARCHAR(50), TCKNO VARCHAR(11), MESKOD SMALLINT"},
    {"KIMLIK", "TEKSICNO INTEGER, ANA VARCHAR(15), CINS VARCHAR(1), DYER VARCHAR(20), DTAR DATE, "
               "MHALI VARCHAR(1), DIN VARCHAR(1), UY VARCHAR(2), KAN VARCHAR(1), ILKOD VARCHAR(2), "
               "ILCE SMALLINT, MAH VARCHAR(20), CILT VARCHAR(5), AILE VARCHAR(5), SIRA VARCHAR(5), "
               "VYER VARCHAR(20), VNKOD VARCHAR(1), VERTAR DATE, OSOYAD VARCHAR(15), "
               "EMAIL VARCHAR(50)"},
    {"ADRES", "TEKSICNO INTEGER, TEL1 VARCHAR(20), TEL2 VARCHAR(20), "
              "EMAH VARCHAR(25), ECAD VARCHAR(25), EAPT VARCHAR(15), EKAPI VARCHAR(5), "
              "EDAIRE VARCHAR(2), EIL VARCHAR(2), EILCE SMALLINT, EBELDE VARCHAR(15), "
              "EPKOD VARCHAR(6), IMAH VARCHAR(25), ICAD VARCHAR(25), IAPT VARCHAR(15), "
              "IKAPI VARCHAR(5), IDAIRE VARCHAR(2), IIL VARCHAR(2), IILCE SMALLINT, "
              "IBELDE VARCHAR(15), IPKOD VARCHAR(6)"},
    {"MESLEK", "MESKOD SMALLINT, MESLEK VARCHAR(20)"},
    {"IL", "ILKOD VARCHAR(2), ILADI VARCHAR(20)"},
    {"ILCE", "ILCEKOD SMALLINT, ILKOD VARCHAR(2), ILCE VARCHAR(20)"},
    {"MAHALLE", "TUR, MKOD, MAHALLE VARCHAR(30)"},
    {"CADDE", "TUR, MKOD, CKOD, CADDE VARCHAR(30)"},
    {"MUKELLEF", "TEKSICNO, MUKNO"},
    {"HESKOD", "TUR VARCHAR(1), YHKOD VARCHAR(2), YHADI VARCHAR(30), HKOD VARCHAR(18), "
               "KDV VARCHAR(1), KDVOR, GEC VARCHAR(1), YOR VARCHAR(1), GECHES, KDVHES, "
               "ITUR VARCHAR(1)"},
    {"TANIM", "KURUM VARCHAR(30), SUBE VARCHAR(30), ILKD VARCHAR(2), ILCEKD SMALLINT, "
              "BELDE VARCHAR(20), CYIL VARCHAR(4), RNK VARCHAR(1), VER VARCHAR(10), "
              "BFORM VARCHAR(1), THK VARCHAR(15), TKGOR VARCHAR(15), UDUR VARCHAR(1), "
              "THS VARCHAR(15), TSGOR VARCHAR(15), ONIZ VARCHAR(1), GDUR VARCHAR(1), "
              "THSACK VARCHAR(30), THKACK VARCHAR(30), ENDACK VARCHAR(30), THKFRM SMALLINT, "
              "THSFRM SMALLINT, ARAFRM SMALLINT, YUV, GYUV, GBHES, IZL, KADEME, KDVOR, "
              "EMAIL VARCHAR(60), VEZNE, GBIND SMALLINT, MAKDUR, KDVSEK, GBSEK, MAKNODUR, NUSR, "
              "NPAS, LOGO BLOB, SAYTUR, SAYTIP, KSIND, MUHFIS, DHKOD, SAY, SUNV, BRMKOD, "
              "BANKOD, CKOD, KREDI, TESYAZ, TMDUR"},
    {"DONEM", "TUR, DON, DONEM, VTAR DATE, BASAY"},
    {"FAIZ", "TAR DATE, ORAN"},
    {"VEZNE", "VEZNO SMALLINT, VEZNE VARCHAR(25), SERI VARCHAR(4), MAKNO INTEGER"},
    {"VEZUSR", "VEZNO SMALLINT, USRNO SMALLINT, SERI VARCHAR(4), MAKNO INTEGER"},
    {"USERS", "USR VARCHAR(10), HNO SMALLINT, PSSWD VARCHAR(5), ACIK VARCHAR(30), "
              "ACIK1 VARCHAR(30), OZEL INTEGER"},
    {"RIGHTS", "HNO, KOD, G, K, D, S"},
    {"FORMTAN", "KAYNO SMALLINT, TUR VARCHAR(1), CTUR VARCHAR(1), YZTUR VARCHAR(1), "
                "FTYPE VARCHAR(1), FNTSIZE SMALLINT, YUKSEK SMALLINT, GENIS SMALLINT, "
                "YAZSEK VARCHAR(1), ARALIK SMALLINT, ABNNO1 SMALLINT, ABNNO2 SMALLINT, "
                "SCLNO1 SMALLINT, SCLNO2 SMALLINT, ADSOY1 SMALLINT, ADSOY2 SMALLINT, "
                "ADRES1 SMALLINT, ADRES2 SMALLINT, SAYDRM1 SMALLINT, SAYDRM2 SMALLINT, "
                "ABNTUR1 SMALLINT, ABNTUR2 SMALLINT, FISNO1 SMALLINT, FISNO2 SMALLINT, "
                "TARIH1 SMALLINT, TARIH2 SMALLINT, SAYNO1 SMALLINT, SAYNO2 SMALLINT, "
                "DONEM1 SMALLINT, DONEM2 SMALLINT, MAKNO1 SMALLINT, MAKNO2 SMALLINT, "
                "SERI1 SMALLINT, SERI2 SMALLINT, HBASSAT SMALLINT, HSONSAT SMALLINT, "
                "HACIK SMALLINT, HTUT SMALLINT, HDON SMALLINT, HBYIL SMALLINT, HDONYIL SMALLINT, "
                "HHKOD SMALLINT, HHADI SMALLINT, KDVDUR VARCHAR(1), GECDUR VARCHAR(1), "
                "ENDDUR VARCHAR(1), GRPDUR VARCHAR(1), DONDUR VARCHAR(1), TOPTUT1 SMALLINT, "
                "TOPTUT2 SMALLINT, BORC1 SMALLINT, BORC2 SMALLINT, ILKEND1 SMALLINT, "
                "ILKEND2 SMALLINT, SONEND1 SMALLINT, SONEND2 SMALLINT, SARF1 SMALLINT, "
                "SARF2 SMALLINT, GBED1 SMALLINT, GBED2 SMALLINT, YAZI1 SMALLINT, YAZI2 SMALLINT, "
                "YET1 SMALLINT, YET2 SMALLINT, SONOD1 SMALLINT, SONOD2 SMALLINT, "
                "ACK1, ACK2, ACK3, ACK4, ACK5, ACK6, ACK7, ACK8, ACK1_1 SMALLINT, ACK1_2 SMALLINT, "
                "ACK5_1 SMALLINT, ACK8_2 SMALLINT"},
    {"TAHAK", "TUR VARCHAR(1), TEKSICNO INTEGER, THKFISNO INTEGER, THSDUR VARCHAR(1), "
              "TARIH DATE, MUKNO INTEGER, DUZ VARCHAR(20), ACIK VARCHAR(30), TUTAR DOUBLE, "
              "THKTUR VARCHAR(1), USRNO SMALLINT, YFISNO INTEGER, BKAYNO INTEGER, FATNO INTEGER, "
              "TKAYNO INTEGER, IRSNO INTEGER, TAKFISNO INTEGER, ICRANO INTEGER"},
    {"THKTHS", "TEKSICNO INTEGER, HARNO INTEGER, THKFISNO INTEGER, TUR VARCHAR(1), "
               "MUKNO INTEGER, VTAR DATE, YIL VARCHAR(4), DONEM SMALLINT, TAKNO SMALLINT, "
               "YHKOD VARCHAR(2), TUTAR DOUBLE, KDV DOUBLE, GEC DOUBLE, ILGNO INTEGER, "
               "THSFISNO INTEGER, MAKNO INTEGER, BELGENO INTEGER, TAKFISNO INTEGER, "
               "YFISNO INTEGER, YTAKNO INTEGER, ICRANO INTEGER, EICRNO INTEGER, ESIRNO INTEGER, "
               "TEFE DOUBLE, KATS DOUBLE, EKSILEN DOUBLE, ARTAN DOUBLE, SUBEDEL DOUBLE, "
               "SUCTV DOUBLE, SUTAMIR DOUBLE, SUBAKIM DOUBLE, SUTEMFARK DOUBLE, SUMUHX DOUBLE, "
               "ETUTAR DOUBLE, SEQ VARCHAR(40), THKACIK VARCHAR(40), THSACIK VARCHAR(40), "
               "KISAKOD VARCHAR(15), TIP VARCHAR(2), TURKOD VARCHAR(3), THK_NO INTEGER, "
               "SIRA INTEGER, BASVURUID INTEGER, M_GRUP SMALLINT, THKTAR DATE, IPTAL VARCHAR(1), "
               "ETAK, TAK"},
    {"TAHSIL", "TUR VARCHAR(1), TEKSICNO INTEGER, THSFISNO INTEGER, TARIH DATE, MUKNO INTEGER, "
               "ODTUR VARCHAR(1), DUZ VARCHAR(20), ACIK VARCHAR(50), VEZNO SMALLINT, "
               "SERI VARCHAR(4), USRNO SMALLINT, TUTAR DOUBLE, MAKNO INTEGER, THSTUR VARCHAR(1), "
               "BELGENO INTEGER, VEZ VARCHAR(1), IRSNO INTEGER"},
    {"THKHAR", "THKFISNO, THKHARNO, TUTAR DOUBLE"},
    {"TAKSIT", "TUR, TEKSICNO, MUKNO, TAKFISNO, TAKNO, TARIH DATE, VTAR DATE, TUTAR DOUBLE, "
               "GEC DOUBLE, THSFISNO, MAKNO, BELGENO"},
    {"ODEME", "TUR, TEKSICNO, MUKNO, ODENO, THSFISNO, ODETUR, VEZNO, USRNO, TARIH DATE, YHKOD, "
              "TUTAR DOUBLE, ACIK VARCHAR(60), DUZ"},
    {"EMANET", "TUR, TEKSICNO, EMKAYNO, MUKNO, TARIH DATE, BELGENO, ISTUR, GONTUR, ILGNO, ACIK, "
               "TUTAR DOUBLE"},
    {"IPTAL", "TUR, THKFISNO, TEKSICNO, HARNO, MUKNO, THSFISNO, MAKNO"},
    {"IRSALIYE", "IRSNO INTEGER, YIL VARCHAR(4), TUR VARCHAR(1), IRTUR VARCHAR(1), "
                 "AKPAR VARCHAR(1), TAR1 DATE, TAR2 DATE, NO1 INTEGER, NO2 INTEGER, TUTAR DOUBLE, "
                 "YEVKAYNO INTEGER, USRNO, DUZ VARCHAR(30), KAYTAR, HYEVKAYNO INTEGER"},
    {"BEYAN", "MUKNO, BHARNO INTEGER, EMHARNO INTEGER, EMSIRNO INTEGER, EMTUR VARCHAR(1), "
              "PAFTA VARCHAR(15), ADA VARCHAR(15), PARSEL VARCHAR(15), CILT, SAYFA, KULSEK, "
              "APT VARCHAR(35), KAPI, DAIRE, ACKOD SMALLINT, ACIK VARCHAR(100), ASGARI DOUBLE, "
              "BEYAN DOUBLE, VERMAT DOUBLE, YUZOLC DOUBLE, THKTUT DOUBLE, HESTUR VARCHAR(1), "
              "THKFISNO INTEGER, YIL VARCHAR(4), MKOD INTEGER, CKOD INTEGER"},
    // Enforcement files and the usage classes of declarations.
    {"ICRA", "ICRANO INTEGER, TUR VARCHAR(1), TEKSICNO INTEGER, MUKNO INTEGER, TARIH DATE, DURUM VARCHAR(1), "
             "KACIK, KTARIH DATE"},
    {"KULSEK", "KSKOD, ACIK"},
    {"GECTHK", "USRNO INTEGER, KAYNO INTEGER, TARIH DATE, ACIK VARCHAR(30), HARNO INTEGER, "
               "THKFISNO INTEGER, THSDUR VARCHAR(1), VTAR DATE, YIL VARCHAR(4), DONEM SMALLINT, "
               "YHKOD VARCHAR(2), TUTAR DOUBLE, KDV DOUBLE, GEC DOUBLE, TUR VARCHAR(1), "
               "MUKNO INTEGER, TAKNO SMALLINT, TAKFISNO INTEGER, YFISNO INTEGER, YED VARCHAR(50), "
               "YED1 VARCHAR(30), TUT2 DOUBLE, TUT3 DOUBLE"},
    // Ticket sales: payers, types and handed-out ranges, and the ticket
    // collection screen's work rows.
    {"BLTMUK", "MUKNO INTEGER, TEKSICNO INTEGER"},
    {"BILET", "BKOD, ACIK"},
    {"BLTTHK", "HARNO INTEGER, BKOD, BASNO INTEGER, SONNO INTEGER, TUTAR DOUBLE, THKNO INTEGER, MUKNO INTEGER, "
               "TARIH DATE, THSNO INTEGER"},
    {"BGECTHS", "KAYNO INTEGER, MUKNO INTEGER, BKOD, HARNO INTEGER, TUTAR DOUBLE, USRNO INTEGER, SEC VARCHAR(1), "
                "BASNO INTEGER, SONNO INTEGER, THKNO INTEGER"},
    {"GECTHS", "USRNO INTEGER, KAYNO INTEGER, HARNO INTEGER, THKFISNO INTEGER, THKTAR DATE, "
               "VTAR DATE, YIL VARCHAR(4), DONEM SMALLINT, YHKOD VARCHAR(2), TUTAR DOUBLE, "
               "KDV DOUBLE, GEC DOUBLE, TUR VARCHAR(1), MUKNO INTEGER, TAKNO SMALLINT, "
               "GECSTR VARCHAR(25), YFISNO INTEGER, TAKFISNO INTEGER"},
    {"IZLEM", "TARIH DATE, SAAT TIME, USR, ADSOY, ACIK, BOLUM, TUR, KAYNO1 INTEGER, "
              "KAYNO2 INTEGER"},
    // The archive of restructured debts, with the header's dispatch number
    // and every other column of the line (its own YFISNO and THKTAR as
    // HYFISNO and HTHKTAR).
    {"ESTHK", "TUR VARCHAR(1), TEKSICNO INTEGER, HARNO INTEGER, THKFISNO INTEGER, THKTAR DATE, "
              "THKTUR VARCHAR(1), THSDUR VARCHAR(1), MUKNO INTEGER, VTAR DATE, YIL VARCHAR(4), "
              "DONEM SMALLINT, YHKOD VARCHAR(2), TUTAR DOUBLE, KDV DOUBLE, ILGNO INTEGER, "
              "YFISNO INTEGER, IRSNO INTEGER, TAKNO SMALLINT, GEC DOUBLE, THSFISNO INTEGER, MAKNO INTEGER, "
              "BELGENO INTEGER, TAKFISNO INTEGER, HYFISNO INTEGER, YTAKNO INTEGER, ICRANO INTEGER, "
              "EICRNO INTEGER, ESIRNO INTEGER, TEFE DOUBLE, ETUTAR DOUBLE, SEQ VARCHAR(40), "
              "THKACIK VARCHAR(40), TIP VARCHAR(2), TURKOD VARCHAR(3), M_GRUP SMALLINT, HTHKTAR DATE, "
              "IPTAL VARCHAR(1), ETAK VARCHAR(10), TAK VARCHAR(10)"},
    // Water subscriptions, card meters and their tariffs.
    {"ABONE", "ABONENO INTEGER, TEKSICNO INTEGER, TKOD INTEGER, SDKOD SMALLINT, SAYKOD SMALLINT, "
              "SAYACNO VARCHAR(15), CIHAZNO, KARTNO VARCHAR(20), SGTAR DATE, KDUR VARCHAR(1), "
              "MKOD SMALLINT, CKOD SMALLINT, KAPI VARCHAR(5), DAIRE VARCHAR(5), APT VARCHAR(30), "
              "KAT VARCHAR(2), BNO VARCHAR(20), DNO SMALLINT, ILGILI VARCHAR(25), ACIK BLOB, "
              "SIRNO INTEGER, SAYHAR VARCHAR(1)"},
    {"ATUR", "TKOD INTEGER, TURADI VARCHAR(30)"},
    {"SAYDRM", "SDKOD SMALLINT, SAYDRM VARCHAR(20)"},
    {"SAYAC", "SAYKOD SMALLINT, MARKA VARCHAR(20), CAP INTEGER"},
    {"SARF", "TKOD INTEGER, DN INTEGER, ILK INTEGER, SON INTEGER, SFIYAT DOUBLE, CFIYAT DOUBLE, "
             "AFIYAT DOUBLE, KFIYAT DOUBLE"},
    {"TSABHAR", "SNO INTEGER, YHKOD VARCHAR(2), TUTAR DOUBLE"},
    {"ATFIYAT", "YHKOD VARCHAR(2), TKOD INTEGER, FIYAT DOUBLE"},
    {"KREDI", "KAYNO INTEGER, ABONENO INTEGER, SAYACNO, KARTNO, TARIH DATE, TUTAR DOUBLE, "
              "LITRE DOUBLE, THKFISNO INTEGER, ACIK VARCHAR(70), DUZ"},
    {"KSISLEM", "KAYNO INTEGER, ABONENO INTEGER, SERINO INTEGER, TARIH DATE, ISLTUR VARCHAR(1), "
                "TUTAR DOUBLE, THKFISNO VARCHAR(15), ACIK VARCHAR(70), SAYKOD SMALLINT, "
                "DUZ VARCHAR(30), KYAP VARCHAR(1), SDKOD SMALLINT, TESLIM VARCHAR(30), "
                "CKDUR VARCHAR(1), TAK SMALLINT, KARTNO VARCHAR(20), SAYACNO VARCHAR(20), "
                "SGTAR DATE"},
    {"SSTOKHAR", "KAYNO INTEGER, CIHAZNO INTEGER, MODEL VARCHAR(12), SERINO INTEGER, HAS INTEGER"},
    {"ENDEKS", "EKAYNO INTEGER, ABONENO INTEGER, TEKSICNO INTEGER, TUR VARCHAR(1), "
               "THKFISNO INTEGER, ACIK VARCHAR(30), SDKOD SMALLINT, ILKEND INTEGER, "
               "SONEND INTEGER, SARF SMALLINT, ENDTAR DATE, YIL, DONEM, ISLKOD"},
    {"EENDEKS", "EKAYNO INTEGER, ABONENO INTEGER, TEKSICNO INTEGER, TUR VARCHAR(1), "
                "THKFISNO INTEGER, ACIK VARCHAR(30), SDKOD SMALLINT, ILKEND INTEGER, "
                "SONEND INTEGER, SARF SMALLINT, ENDTAR DATE, YIL, DONEM, ISLKOD"},
    {"GECBEY", "KAYNO INTEGER, EMHARNO INTEGER, EMTUR VARCHAR(1), MKOD SMALLINT, CKOD SMALLINT, "
               "KAPI VARCHAR(5), DAIRE VARCHAR(2), PAFTA VARCHAR(15), ADA VARCHAR(15), "
               "PARSEL VARCHAR(15), CILT VARCHAR(15), SAYFA VARCHAR(15), OVMAT DOUBLE, "
               "VERMAT DOUBLE, ORAN DOUBLE, THKTUT DOUBLE, YZDUR VARCHAR(1), HESDUR VARCHAR(1), "
               "OR1 INTEGER, OR2 INTEGER"},
};

// Compared with set equality against the database's user generators, so a generator added to or
// dropped from the schema must be added or dropped here too.
const std::set<std::string> kGenerators = {
    "GEN_TEKSICNO", "GEN_MESKOD", "GEN_THKFISNO", "GEN_THSFISNO", "GEN_HARNO",  "GEN_MAKNO",
    "GEN_GECNO",    "GEN_ODENO",  "GEN_EMKAYNO",  "GEN_IRSNO",    "GEN_YFISNO", "GEN_KSKAYNO"};

// Named indexes and the column each must start with to serve the plans that name it.
struct IndexCase {
    // Index name as stored in RDB$INDICES, looked up exactly.
    const char* index;
    // Table the index must belong to; a same-named index on another table fails the test.
    const char* table;
    // Only the first segment is checked; any later segments are left free.
    const char* leading;
};
// Each entry pairs an index with the leading column that the forced PLAN clauses in DemoTest
// depend on.
const IndexCase kIndexes[] = {
    {"XTHS5", "TAHSIL", "TARIH"},       // collections of a day or a date range
    {"XTHS2", "TAHSIL", "MAKNO"},       // receipt-number range
    {"XTHS4", "TAHSIL", "BELGENO"},     // document-number range
    {"XTHKTHS4", "THKTHS", "THSFISNO"}, // lines of a collection voucher
    {"XTHKTHS5", "THKTHS", "ILGNO"},    // the open test of a ticket range (ILGNO, TUR)
    {"XTHK1", "TAHAK", "THKFISNO"},     // accrual header of a line
};

// ---------------------------------------------------------------------------
// Reading the catalogue

std::string typeName(int type, int length) {
    // Maps the catalogue's numeric RDB$FIELD_TYPE to the spelling used in kTables. Any code not
    // listed becomes "TYPE<n>", so an unexpected type shows its raw number in the failure message.
    // For example, 37 with length 25 gives "VARCHAR(25)".
    switch (type) {
    case 7: return "SMALLINT";
    case 8: return "INTEGER";
    case 16: return "BIGINT";
    case 10: return "FLOAT";
    case 27: return "DOUBLE";
    case 12: return "DATE";
    case 13: return "TIME";
    case 35: return "TIMESTAMP";
    // CHAR and VARCHAR are kept apart, so a fixed-width column fails against an expected
    // "VARCHAR(n)" of the same width. Length is used only for these two cases.
    case 14: return "CHAR(" + std::to_string(length) + ")";
    case 37: return "VARCHAR(" + std::to_string(length) + ")";
    case 261: return "BLOB";
    default: return "TYPE" + std::to_string(type);
    }
}

// "TABLE.COLUMN" -> type, for every user table.
std::map<std::string, std::string> columnTypes(Database& db) {
    // Read-only, because the catalogue is only queried here.
    Transaction tr(db, {.readOnly = true});
    // Each column's type and length live on its domain (RDB$FIELD_SOURCE), not on the relation
    // field, hence the join. The system-flag filter keeps out system tables; COALESCE treats a
    // NULL flag as a user table.
    Statement st(tr,
                 "SELECT TRIM(RF.RDB$RELATION_NAME) TBL, TRIM(RF.RDB$FIELD_NAME) COL, "
                 "F.RDB$FIELD_TYPE FT, F.RDB$CHARACTER_LENGTH LEN "
                 "FROM RDB$RELATION_FIELDS RF "
                 "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE "
                 "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=RF.RDB$RELATION_NAME "
                 "WHERE COALESCE(R.RDB$SYSTEM_FLAG,0)=0");
    // Keys are "TABLE.COLUMN" from the trimmed catalogue names, matching the keys the column test
    // builds from kTables.
    std::map<std::string, std::string> types;
    // Each catalogue row overwrites nothing else, since a table cannot hold two columns of one
    // name.
    while (st.next()) {
        types[st.text("TBL").toStdString() + "." + st.text("COL").toStdString()] =
            typeName(st.integer("FT"), st.integer("LEN"));
    }
    return types;
}

// Splits on the separator and strips only leading spaces, dropping parts that are empty or all
// blanks. For example, "TUR, MKOD, MAHALLE VARCHAR(30)" on ',' gives "TUR", "MKOD" and "MAHALLE
// VARCHAR(30)"; the last part split on ' ' gives "MAHALLE" and "VARCHAR(30)".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        // A part made only of spaces has no non-space character, so it yields npos and is skipped,
        // which keeps double spaces from producing empty names.
        const auto first = part.find_first_not_of(' ');
        if (first != std::string::npos) parts.push_back(part.substr(first));
    }
    return parts;
}

// Returns the index's column names in key order, or an empty vector when no index of that name
// exists.
std::vector<std::string> indexSegments(Transaction& tr, const std::string& index) {
    Statement st(tr,
                 "SELECT TRIM(RDB$FIELD_NAME) F FROM RDB$INDEX_SEGMENTS "
                 "WHERE RDB$INDEX_NAME=:IX ORDER BY RDB$FIELD_POSITION");
    // Bound as a parameter, so the index name needs no quoting inside the SQL text.
    st.bind("IX", QString::fromStdString(index));
    std::vector<std::string> fields;
    while (st.next()) fields.push_back(st.text("F").toStdString());
    return fields;
}

// The start-up's own query for the name of a primary-key index.
std::string primaryKeyIndex(Transaction& tr, const char* table) {
    // The table name is spliced into the text and must be given in the catalogue's upper case. The
    // result is the index that carries the table's primary-key constraint.
    const std::string sql = std::string("SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS ") +
                            "WHERE RDB$RELATION_NAME='" + table +
                            "' AND RDB$CONSTRAINT_TYPE='PRIMARY KEY'";
    Statement st(tr, sql);
    st.one();
    // RDB$INDEX_NAME is not TRIM'd in this SQL and comes back blank-padded, so it is trimmed here.
    // Otherwise the name would not match in indexSegments or inside a PLAN clause.
    return st.text(0).trimmed().toStdString();
}

// First column of a single-row result as a 64-bit integer. The tests use it for COUNT and MIN
// queries.
std::int64_t scalar(Transaction& tr, const std::string& sql) {
    Statement st(tr, sql);
    st.one();
    return st.int64(0);
}

// ---------------------------------------------------------------------------
// A fresh database with the schema only

class SchemaTest : public ::testing::Test {
protected:
    // One schema-only database is built for the whole suite. Every SchemaTest test opens only
    // read-only transactions, so the order the tests run in does not matter.
    static void SetUpTestSuite() { db_ = std::make_unique<TempDatabase>(); }
    // Destroys the shared TempDatabase once the last test of the suite has run.
    static void TearDownTestSuite() { db_.reset(); }
    static Database& db() { return db_->db(); }

private:
    // Static, so it is shared by every test of the suite. It is set in SetUpTestSuite, which makes
    // db() valid only between the two suite hooks.
    static std::unique_ptr<TempDatabase> db_;
};
// A static data member needs this out-of-class definition.
std::unique_ptr<TempDatabase> SchemaTest::db_;

// Reads the whole catalogue once, then checks every listed column against it.
TEST_F(SchemaTest, EveryTableHasItsColumnsWithTheirTypesAndWidths) {
    const std::map<std::string, std::string> actual = columnTypes(db());
    for (const TableCase& t : kTables) {
        // Puts the table name into every failure message raised in this iteration.
        SCOPED_TRACE(t.table);
        for (const std::string& column : split(t.columns, ',')) {
            const std::vector<std::string> nameAndType = split(column, ' ');
            // The first word of the entry is the column name. Entries never reach this point
            // empty, because split drops blank parts.
            const std::string key = std::string(t.table) + "." + nameAndType[0];
            const auto found = actual.find(key);
            // ADD_FAILURE with continue, rather than an ASSERT, so one run reports every absent
            // column instead of stopping at the first.
            if (found == actual.end()) {
                ADD_FAILURE() << "missing column " << key;
                continue;
            }
            // A bare name checks presence only; a given type must equal typeName's spelling
            // exactly, width included.
            if (nameAndType.size() > 1) {
                EXPECT_EQ(found->second, nameAndType[1]) << key;
            }
        }
    }
}

// Columns the water screens rely on always being filled.
TEST_F(SchemaTest, RequiredWaterColumnsAreNotNull) {
    // Entries are "TABLE.COLUMN" strings, in the same form the query below builds.
    const char* const required[] = {
        "ABONE.ABONENO",  "ABONE.TEKSICNO", "KSISLEM.KAYNO",   "KSISLEM.ABONENO",
        "ENDEKS.EKAYNO",  "ENDEKS.ABONENO", "ENDEKS.TEKSICNO", "ENDEKS.TUR",
        "EENDEKS.EKAYNO", "EENDEKS.TUR",
    };
    Transaction tr(db(), {.readOnly = true});
    // RDB$NULL_FLAG=1 marks a NOT NULL column. The query reads those columns for all tables at
    // once, and only the required names are then looked up.
    Statement st(tr, "SELECT TRIM(RDB$RELATION_NAME)||'.'||TRIM(RDB$FIELD_NAME) C "
                     "FROM RDB$RELATION_FIELDS WHERE RDB$NULL_FLAG=1");
    std::set<std::string> notNull;
    while (st.next()) notNull.insert(st.text("C").toStdString());
    // count() is 0 or 1 for a set, so this fails for each required column that allows NULL.
    for (const char* column : required) EXPECT_TRUE(notNull.count(column)) << column;
}

// Exact set equality: a generator too many fails as well as one too few.
TEST_F(SchemaTest, HasExactlyTheGeneratorsOfTheMainDatabase) {
    Transaction tr(db(), {.readOnly = true});
    Statement st(tr, "SELECT TRIM(RDB$GENERATOR_NAME) G FROM RDB$GENERATORS "
                     "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0");
    std::set<std::string> names;
    while (st.next()) names.insert(st.text("G").toStdString());
    // The accounting vouchers' generators (GEN_TESNO, GEN_YEVNO, ...) live in
    // the accounting database, not here.
    EXPECT_EQ(names, kGenerators);
}

// For each index, checks first that it exists and which table it belongs to, then checks its
// leading segment.
TEST_F(SchemaTest, NamedIndexesStartWithTheColumnTheirPlansFilterOn) {
    Transaction tr(db(), {.readOnly = true});
    for (const IndexCase& c : kIndexes) {
        SCOPED_TRACE(c.index);
        // Prepared anew for each index inside the one read-only transaction.
        Statement st(tr, "SELECT TRIM(RDB$RELATION_NAME) T FROM RDB$INDICES "
                         "WHERE RDB$INDEX_NAME=:IX");
        st.bind("IX", c.index);
        // An ASSERT inside the loop ends the whole test at the first index not found, so later
        // entries are not checked in that run.
        ASSERT_TRUE(st.atMostOne()) << "no index " << c.index;
        // The index must sit on the expected table.
        EXPECT_EQ(st.text("T").toStdString(), c.table);
        const std::vector<std::string> segments = indexSegments(tr, c.index);
        // Stops before front(), which would be undefined on an empty vector.
        ASSERT_FALSE(segments.empty());
        EXPECT_EQ(segments.front(), c.leading);
    }
}

// Compares the full segment list in order, so an added, dropped or reordered key column fails.
TEST_F(SchemaTest, PrimaryKeysHaveServerNamedIndexesOverTheKeyColumns) {
    struct KeyCase {
        const char* table;
        std::vector<std::string> columns;  // in key order; the debt queries need the first
    };
    // Each entry lists the table's primary-key columns in key order.
    const KeyCase cases[] = {
        {"THKTHS", {"TEKSICNO", "HARNO"}},
        {"TAHAK", {"TEKSICNO", "THKFISNO", "TUR"}},
        {"GECTHK", {"USRNO", "KAYNO", "HARNO"}},
        {"BGECTHS", {"KAYNO", "MUKNO", "BKOD", "BASNO"}},
        {"ESTHK", {"YFISNO", "TEKSICNO", "HARNO"}},
    };
    Transaction tr(db(), {.readOnly = true});
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.table);
        // Uses the same lookup the program runs, so the test sees the name the program would read.
        const std::string index = primaryKeyIndex(tr, c.table);
        // Unnamed keys: the server chooses the index name, the program reads it.
        EXPECT_EQ(index.rfind("RDB$PRIMARY", 0), 0u) << index;
        // Vector equality checks the same columns, in the same order, with none extra.
        EXPECT_EQ(indexSegments(tr, index), c.columns);
    }
}

// The definitions table must hold exactly one row whose VER matches kSchemaVersion.
TEST_F(SchemaTest, DefinitionsRowIsTheOnlyOneAndCarriesTheVersion) {
    Transaction tr(db(), {.readOnly = true});
    // Checked first, so the one() below reads the only row rather than an arbitrary one of
    // several.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM TANIM"), 1);
    Statement st(tr, "SELECT VER, VEZNE FROM TANIM");
    st.one();
    // kSchemaVersion is what the schema writes into VER; a mismatch means the created file and the
    // program disagree.
    EXPECT_EQ(st.text("VER"), QString(kSchemaVersion));
    EXPECT_EQ(st.text("VEZNE"), "E");  // otherwise the program ends at start-up
}

// The file name is "MRX", the four-digit year and ".GDB"; the admin tests below rely on this when
// they look for the created file.
TEST(SchemaFile, NameIsMrxYearGdb) { EXPECT_EQ(databaseFileName(2026), "MRX2026.GDB"); }

// ---------------------------------------------------------------------------
// The demo municipality

const QDate kToday(2026, 12, 13);  // the day TempDatabase builds its demo for

// Same pattern as SchemaTest, but the suite database also holds the demo data built for kToday.
class DemoTest : public ::testing::Test {
protected:
    // options.demo makes TempDatabase fill the new database with the demo municipality; all tests
    // of the suite read that one copy.
    static void SetUpTestSuite() {
        TempDatabase::Options options;
        options.demo = true;
        db_ = std::make_unique<TempDatabase>(options);
    }
    static void TearDownTestSuite() { db_.reset(); }
    static Database& db() { return db_->db(); }
    // Gives access to the TempDatabase itself, which the character-set test needs so it can attach
    // a second connection.
    static TempDatabase& temp() { return *db_; }

private:
    static std::unique_ptr<TempDatabase> db_;
};
std::unique_ptr<TempDatabase> DemoTest::db_;

// For each revenue type of accrual lines (THKFISNO>0), counts open lines before today, open lines
// from today on, and paid lines (THSFISNO>0), and counts HESKOD accounts of that type through a
// correlated subquery.
TEST_F(DemoTest, EveryRevenueTypeHasOverdueOpenAndPaidLines) {
    Transaction tr(db(), {.readOnly = true});
    Statement st(tr,
                 "SELECT TUR, "
                 "SUM(IIF(THSFISNO=0 AND VTAR<:TODAY,1,0)) OVERDUE, "
                 "SUM(IIF(THSFISNO=0 AND VTAR>=:TODAY,1,0)) NOTDUE, "
                 "SUM(IIF(THSFISNO>0,1,0)) PAID, "
                 "(SELECT COUNT(*) FROM HESKOD H WHERE H.TUR=TH.TUR) ACCOUNTS "
                 // Ticket lines ("8") pay the ticket office's ranges, not accruals.
                 "FROM THKTHS TH WHERE THKFISNO>0 AND TUR<>'8' GROUP BY TUR ORDER BY TUR");
    // Bound to kToday rather than the clock, so the overdue and not-due split stays the same on
    // any day the tests run.
    st.bind("TODAY", kToday);
    std::set<std::string> types;
    // Summed over all types: only one type needs lines not yet due, while overdue and paid lines
    // are required of each type.
    std::int64_t notDue = 0;
    while (st.next()) {
        const std::string tur = st.text("TUR").toStdString();
        SCOPED_TRACE("TUR " + tur);
        types.insert(tur);
        EXPECT_GT(st.int64("OVERDUE"), 0);
        EXPECT_GT(st.int64("PAID"), 0);
        EXPECT_GT(st.int64("ACCOUNTS"), 0);
        notDue += st.int64("NOTDUE");
    }
    // Exact set: types "1" to "7" must each have accrual lines, and "8" is kept out by the WHERE
    // clause.
    EXPECT_EQ(types, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_GT(notDue, 0) << "no debt that is not yet due";
}

// One record carries every kind of open debt the collection screen treats
// on its own, and holds two water subscriptions.
TEST_F(DemoTest, ShowcaseRecordHasEveryKindOfOpenDebt) {
    Transaction tr(db(), {.readOnly = true});
    // The smallest registrant with a restructured line (YFISNO>0). The ASSERT stops the test when
    // no such line exists, before the counts below are run for a bogus record.
    const std::int64_t record = scalar(tr, "SELECT MIN(TEKSICNO) FROM THKTHS WHERE YFISNO>0");
    ASSERT_GT(record, 0);
    // Shared filter for this record's open lines (THSFISNO=0); each check below appends one more
    // condition to it.
    const std::string where = " WHERE TEKSICNO=" + std::to_string(record) + " AND THSFISNO=0";
    // The record must hold exactly two water subscriptions.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ABONE WHERE TEKSICNO=" + std::to_string(record)), 2);
    // Open restructured lines must spread over exactly three distinct instalment numbers.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT TAKNO) FROM THKTHS" + where + " AND YFISNO>0"), 3);
    // Exactly one open line carries EICRNO.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM THKTHS" + where + " AND EICRNO>0"), 1);
    // Exactly one open line carries ICRANO.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM THKTHS" + where + " AND ICRANO>0"), 1);
    // The literal date is kToday written out, so "overdue" means the same here as in the bound
    // queries.
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM THKTHS" + where + " AND VTAR<'2026-12-13'"), 3);
    // At least one TAHAK header of type '3' with THSDUR 'T' still has an open line under this
    // record.
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM TAHAK T WHERE T.THSDUR='T' AND T.TUR='3' AND EXISTS (SELECT 1 FROM "
                         "THKTHS TH WHERE TH.THKFISNO=T.THKFISNO AND TH.THSFISNO=0) AND T.TEKSICNO=" +
                             std::to_string(record)),
              0);
    // The advertising number under two records opens the taxpayer choice.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT TEKSICNO) FROM TAHAK WHERE MUKNO=90001"), 2);
}

// Each query counts the rows that break one rule of the data; all must be 0.
// Record 2 is where the README walks a cashier through instalments,
// reprints, cancellation, deletion and refunds.
TEST_F(DemoTest, RecordTwoCarriesThePlanTheFeesAndTheDeposits) {
    // count captures the transaction by reference and is used only while tr is alive.
    Transaction tr(db(), {.readOnly = true});
    const auto count = [&tr](const std::string& sql) { return scalar(tr, sql); };
    // Plan 801: one instalment paid by an instalment collection, two overdue, one ahead; its lines open.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAKSIT K WHERE K.TEKSICNO=2 AND K.TAKFISNO=801 AND EXISTS (SELECT 1 "
                    "FROM TAHSIL H WHERE H.THSFISNO=K.THSFISNO AND H.THSTUR='T')"),
              1);
    // Plan 801 must have exactly two unpaid instalments falling due before kToday.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAKSIT WHERE TEKSICNO=2 AND TAKFISNO=801 AND THSFISNO=0 AND "
                    "VTAR<'2026-12-13'"),
              2);
    // Strictly after kToday, so an instalment due exactly on kToday would count in neither this
    // check nor the previous one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAKSIT WHERE TEKSICNO=2 AND TAKFISNO=801 AND THSFISNO=0 AND "
                    "VTAR>'2026-12-13'"),
              1);
    // Exactly two open accrual lines carry plan number 801.
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE TEKSICNO=2 AND TAKFISNO=801 AND THSFISNO=0"), 2);
    // A collection of two accrual lines and a fee without accrual.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL H WHERE H.TEKSICNO=2 AND H.THSTUR='N' AND "
                    "(SELECT COUNT(*) FROM THKTHS T WHERE T.THSFISNO=H.THSFISNO AND T.THKFISNO>0)=2 AND "
                    "(SELECT COUNT(*) FROM THKTHS T WHERE T.THSFISNO=H.THSFISNO AND T.THKFISNO=0)=1"),
              1);
    // Two new subscriptions whose first line is a paid deposit: one refunded,
    // its collection handed to accounting; the other still to refund.
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS T WHERE T.TEKSICNO=2 AND T.YHKOD='05' AND T.THSFISNO>0 AND "
                    "T.HARNO=(SELECT MIN(HARNO) FROM THKTHS F WHERE F.TUR='1' AND F.MUKNO=T.MUKNO)"),
              2);
    // A refund counts when its collection voucher has been put on a dispatch (IRSNO>0) whose
    // IRSALIYE row has IRTUR '2'; exactly one such refund must exist.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ODEME O JOIN TAHSIL H ON H.THSFISNO=O.THSFISNO WHERE O.TEKSICNO=2 AND "
                    "H.IRSNO>0 AND EXISTS (SELECT 1 FROM IRSALIYE I WHERE I.IRSNO=H.IRSNO AND I.IRTUR='2')"),
              1);
}

// The day's end that the dispatch list, its summary and the transfer to
// accounting are tried on: the last day holds, not yet dispatched, every
// kind of collection at the desk that takes it, recorded as the desks do
// (vouchers whose lines were stamped), and a deposit refunded that day.
TEST_F(DemoTest, LastDayHasEveryKindOfOpenCollectionAtBothDesks) {
    // One row per kind of collection expected on kToday.
    struct Case {
        const char* what;
        // VEZNO of the desk that must hold this kind of voucher.
        int desk;
        // ODTUR value the voucher must carry.
        const char* odtur;
        // THSTUR value the voucher must carry.
        const char* thstur;
        bool stamped;  // the voucher paid accrual lines (a cancelled one released them)
    };
    // Four payment kinds at each of two desks, plus one instalment voucher and one cancelled
    // voucher at desk 1.
    const Case cases[] = {
        {"cash at the main desk", 1, "N", "N", true},
        {"card at the main desk", 1, "K", "N", true},
        {"bank at the main desk", 1, "B", "N", true},
        {"offset at the main desk", 1, "M", "N", true},
        {"cash at the water desk", 2, "N", "N", true},
        {"card at the water desk", 2, "K", "N", true},
        {"bank at the water desk", 2, "B", "N", true},
        {"offset at the water desk", 2, "M", "N", true},
        {"instalment", 1, "N", "T", false},
        {"cancelled", 1, "N", "İ", false},
    };
    Transaction tr(db(), {.readOnly = true});
    // Prepared once and rebound per case. It counts kToday's desk vouchers not yet dispatched
    // (IRSNO NULL or 0), how many have a positive amount, and how many have at least one THKTHS
    // line pointing back with the same voucher and registrant.
    Statement st(tr,
                 "SELECT COUNT(*) N, SUM(IIF(TUTAR>0,1,0)) PAID, SUM(IIF(EXISTS (SELECT 1 FROM THKTHS L WHERE "
                 "L.THSFISNO=H.THSFISNO AND L.TEKSICNO=H.TEKSICNO),1,0)) STAMPED FROM TAHSIL H "
                 "WHERE TARIH=:DAY AND VEZ='E' AND VEZNO=:VZ AND ODTUR=:OT AND THSTUR=:TS AND "
                 "(IRSNO IS NULL OR IRSNO=0)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ODTUR and THSTUR literals may be non-ASCII ("İ"), so they are decoded as UTF-8
        // before binding.
        st.bind("DAY", kToday).bind("VZ", c.desk).bind("OT", QString::fromUtf8(c.odtur))
            .bind("TS", QString::fromUtf8(c.thstur));
        st.one();
        // Each kind of collection must appear at least once on kToday.
        EXPECT_GE(st.int64("N"), 1);
        // A cancelled voucher keeps its numbers with amount 0.
        EXPECT_EQ(st.int64("PAID") > 0, std::string(c.thstur) != "İ");
        // The instalment and cancelled cases are not required to have stamped lines.
        if (c.stamped) {
            EXPECT_EQ(st.int64("STAMPED"), st.int64("N"));
        }
        // Closes the cursor so the next pass can rebind and execute the same statement again.
        st.close();
    }
    // Exactly one positive refund of type '1' must be dated kToday.
    Statement refunds(tr, "SELECT COUNT(*) FROM ODEME WHERE TUR='1' AND TARIH=:DAY AND TUTAR>0");
    refunds.bind("DAY", kToday).one();
    EXPECT_EQ(refunds.int64(0), 1);
}

// The transfer screen's remembered defaults point at the accounting demo's
// unit, bank and current account; the chief cashier and the finance manager
// may transfer (right "60", letter K).
TEST_F(DemoTest, TransferDefaultsAndRightSixty) {
    // Reads the transfer defaults stored in the definitions row.
    Transaction tr(db(), {.readOnly = true});
    Statement tanim(tr, "SELECT BRMKOD,BANKOD,CKOD,KREDI,TESYAZ,MUHFIS FROM TANIM");
    tanim.one();
    // The code columns come back blank-padded, so they are trimmed before comparing.
    EXPECT_EQ(tanim.text("BRMKOD").trimmed(), "01");
    EXPECT_EQ(tanim.text("BANKOD").trimmed(), "102.01.01");
    EXPECT_EQ(tanim.int64("CKOD"), 1);
    EXPECT_EQ(tanim.text("KREDI").trimmed(), "108.01.01");
    EXPECT_EQ(tanim.text("TESYAZ"), "E");
    EXPECT_EQ(tanim.text("MUHFIS"), "Y");
    // Sorted by USR, so the vector comparison does not depend on the order the server returns rows
    // in.
    Statement right(tr, "SELECT U.USR FROM RIGHTS R JOIN USERS U ON U.HNO=R.HNO WHERE R.KOD='60' AND R.K='E' "
                        "ORDER BY U.USR");
    std::vector<std::string> holders;
    while (right.next()) holders.push_back(right.text(0).trimmed().toStdString());
    // Exactly these two holders, so granting or removing the right for any other demo user fails.
    EXPECT_EQ(holders, (std::vector<std::string>{"GDOGAN", "SOZTURK"}));
}

// Each rule is a description plus a COUNT query that must return 0. The shared rule sets run
// first, followed by the collection-control check and then this file's own card-meter rules.
TEST_F(DemoTest, DataIsConsistent) {
    Transaction tr(db(), {.readOnly = true});
    // Rules shared with other data tests, applied here to the demo.
    mrx::test::expectNoRowBreaks(tr, mrx::test::workYearRules());
    mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
    mrx::test::expectControlFindsNothing(tr);
    // Each entry pairs a description, shown on failure, with a query counting the rows that break
    // it.
    mrx::test::expectNoRowBreaks(tr, {
        {"collection dated in the future", "SELECT COUNT(*) FROM TAHSIL WHERE TARIH>'2026-12-13'"},
        {"card meter without its allocation of the same meter and card",
         "SELECT COUNT(*) FROM ABONE A WHERE A.SDKOD=10 AND NOT EXISTS (SELECT 1 FROM KSISLEM K "
         "WHERE K.ABONENO=A.ABONENO AND K.SAYACNO=A.SAYACNO AND K.KARTNO=A.KARTNO AND "
         "K.SAYKOD=A.SAYKOD AND K.SDKOD=10 AND K.TESLIM>'')"},
        {"credit on a meter or card its subscription does not carry",
         "SELECT COUNT(*) FROM KREDI K WHERE NOT EXISTS (SELECT 1 FROM ABONE A WHERE "
         "A.ABONENO=K.ABONENO AND A.SDKOD=10 AND A.SAYACNO=K.SAYACNO AND A.KARTNO=K.KARTNO)"},
        {"credit deletion with money or without negative litres",
         "SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Silme' AND (TUTAR<>0 OR LITRE>=0)"},
        {"allocated meter missing from the stock",
         "SELECT COUNT(*) FROM KSISLEM K WHERE NOT EXISTS (SELECT 1 FROM SSTOKHAR S WHERE "
         "S.CIHAZNO=K.SAYACNO)"},
    });
}

// Counts the registry rows for each kind of SICIL.TUR.
TEST_F(DemoTest, RegistryHoldsPersonsCompaniesAndPublicBodies) {
    Transaction tr(db(), {.readOnly = true});
    Statement st(tr, "SELECT TUR, COUNT(*) N FROM SICIL GROUP BY TUR");
    std::map<std::string, std::int64_t> kinds;
    while (st.next()) kinds[st.text("TUR").toStdString()] = st.int64("N");
    // Together, the three kinds must hold at least 200 rows.
    EXPECT_GE(kinds["G"] + kinds["T"] + kinds["K"], 200);
    // Reading kinds[kind] inserts 0 for an absent kind, which the GT check then fails.
    for (const char* kind : {"G", "T", "K"}) EXPECT_GT(kinds[kind], 0) << kind;
    // Runs after the loop above has inserted "G", "T" and "K", so a size of 3 means no other TUR
    // value occurs. For example, a fourth kind in SICIL would make it 4.
    EXPECT_EQ(kinds.size(), 3u);
}

// Numbers drawn after the demo must not collide with the demo's own.
TEST_F(DemoTest, GeneratorsArePastTheNumbersInUse) {
    Transaction tr(db(), {.readOnly = true});
    // Checks the generators shared with the other work-year data tests.
    mrx::test::expectGeneratorsPastUse(tr, mrx::test::workYearGenerators());
    mrx::test::expectGeneratorsPastUse(tr, {
        {Generator::KSKAYNO,
         "SELECT MAX(KAYNO) FROM (SELECT KAYNO FROM KREDI UNION ALL SELECT KAYNO FROM KSISLEM)"},
    });
}

// The long subscriber search, as its screen runs it, finds every subscription
// with a name and an address; a surname typed finds that family's ones.
TEST_F(DemoTest, SubscriberSearchFindsNamedSubscriptionsWithAddresses) {
    // The search query as the screen runs it. LEFT JOINs keep a subscription even when it has no
    // registry, type or address match. The street join continues past its parenthesis, so CADDE is
    // matched on both CKOD and MKOD. The trailing space lets a WHERE clause be appended.
    const std::string search =
        "SELECT A.ABONENO,S.TUR,A.TEKSICNO,S.ADI,S.SOYADI,S.KURUM,S.BABA,T.TURADI,"
        "M.MAHALLE||'/'||C.CADDE ADR,S.TCKNO,A.APT,A.KAT,A.DNO,A.DAIRE,A.KAPI,A.ACIK,A.ILGILI,"
        "A.SAYACNO  FROM ABONE A LEFT JOIN SICIL S ON(A.TEKSICNO=S.TEKSICNO) "
        "LEFT JOIN ATUR T ON(A.TKOD=T.TKOD) LEFT JOIN MAHALLE M ON(M.TUR='1' AND A.MKOD=M.MKOD) "
        "LEFT JOIN CADDE C ON(C.TUR='1' AND A.CKOD=C.CKOD) AND A.MKOD=C.MKOD ";
    Transaction tr(db(), {.readOnly = true});
    // Keyed by SICIL.TUR, counting subscriptions whose holder is of that kind.
    std::map<std::string, int> holders;  // SICIL.TUR -> subscriptions
    // Filled with the first person's surname found; empty until then.
    QString surname;
    int all = 0;
    {
        // Scoped in its own block, so this statement is gone before the surname query runs in the
        // same transaction.
        Statement st(tr, search);
        while (st.next()) {
            ++all;
            // Only "G" rows are treated as persons and named from ADI and SOYADI; other kinds are
            // named from KURUM.
            const bool person = st.text("TUR") == "G";
            const QString name =
                person ? st.text("ADI") + ' ' + st.text("SOYADI") : st.text("KURUM");
            EXPECT_FALSE(name.trimmed().isEmpty()) << st.int64("ABONENO");
            // MAHALLE||'/'||CADDE is NULL in SQL when either side is NULL, so the '/' is present
            // only when both the quarter and the street were found.
            EXPECT_TRUE(st.text("ADR").contains('/')) << st.int64("ABONENO");
            ++holders[st.text("TUR").toStdString()];
            // Remembers the first person's surname for the search by surname below.
            if (person && surname.isEmpty()) surname = st.text("SOYADI");
        }
    }
    // Equal to the table count only when every subscription appears once: a join matching two rows
    // would make it larger.
    EXPECT_EQ(all, scalar(tr, "SELECT COUNT(*) FROM ABONE"));
    // Persons must hold at least 100 subscriptions.
    EXPECT_GE(holders["G"], 100);
    // At least one subscription must be held by a "T" holder.
    EXPECT_GT(holders["T"], 0);
    // At least one subscription must be held by a "K" holder.
    EXPECT_GT(holders["K"], 0);

    // Filters on "SOYADI ADI" as the screen does, ordered by surname and then name.
    Statement bySurname(tr,
                        search + "WHERE S.SOYADI||' '||S.ADI LIKE :ADS ORDER BY S.SOYADI,S.ADI");
    // The surname followed by a space and '%', so a longer surname that merely begins with the
    // same letters does not match.
    bySurname.bind("ADS", surname + " %");
    int found = 0;
    while (bySurname.next()) {
        ++found;
        // Every row found must carry exactly the surname searched for.
        EXPECT_EQ(bySurname.text("SOYADI"), surname);
    }
    // At least the person the surname was taken from must be found.
    EXPECT_GT(found, 0);
}

// Prepaid meters of the three card makes, with what their screens read.
TEST_F(DemoTest, CardMeterSubscriptionsHaveCreditsTariffAndStock) {
    Transaction tr(db(), {.readOnly = true});
    // Card-meter subscriptions (SDKOD 10) must use exactly three meter types (SAYKOD).
    EXPECT_EQ(scalar(tr, "SELECT COUNT(DISTINCT SAYKOD) FROM ABONE WHERE SDKOD=10"), 3);
    // Every card-meter subscription needs at least one credit with positive litres.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ABONE A WHERE A.SDKOD=10 AND NOT EXISTS "
                         "(SELECT 1 FROM KREDI K WHERE K.ABONENO=A.ABONENO AND K.LITRE>0)"),
              0);
    // A meter number held by two subscriptions: the credit screens ask which.
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM (SELECT SAYACNO FROM ABONE WHERE SDKOD=10 OR "
                         "KDUR='K' GROUP BY SAYACNO HAVING COUNT(*)>1)"),
              0);
    // The credit sale template is priced by the tariff; the allocation
    // template has a line priced per type and one with its own amount.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM TSABHAR WHERE SNO=5"), 3);
    // The SNO 4 template must have a zero-amount line whose YHKOD has a per-type price in ATFIYAT.
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM TSABHAR T JOIN ATFIYAT F ON F.YHKOD=T.YHKOD "
                         "WHERE T.SNO=4 AND T.TUTAR=0"),
              0);
    // The SNO 4 template must also have a line that carries its own amount.
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM TSABHAR WHERE SNO=4 AND TUTAR>0"), 0);
    // Free meters remain for the allocation screen's stock list.
    EXPECT_GT(scalar(tr, "SELECT COUNT(*) FROM SSTOKHAR WHERE SERINO NOT IN "
                         "(SELECT SAYACNO FROM KSISLEM WHERE SAYACNO IS NOT NULL)"),
              0);
}

TEST_F(DemoTest, TurkishLettersReadBackTheSameOverBothConnectionKinds) {
    // Each of these letters must occur somewhere in the registry's names.
    const QString letters = QString::fromUtf8("ğüşıöçĞÜŞİÖÇ");
    // Builds one string from all registry names, in TEKSICNO order, so two connections can be
    // compared whole.
    const auto names = [](Database& database) {
        Transaction tr(database, {.readOnly = true});
        // COALESCE keeps a NULL KURUM from turning the whole concatenation NULL.
        Statement st(tr, "SELECT ADI||SOYADI||COALESCE(KURUM,'') N FROM SICIL ORDER BY TEKSICNO");
        QString all;
        while (st.next()) all += st.text("N");
        return all;
    };
    // Read over the suite's usual connection.
    const QString viaWin1254 = names(db());
    // Each letter is checked on its own, so a failure names the letter that did not come back.
    for (QChar letter : letters) {
        EXPECT_TRUE(viaWin1254.contains(letter)) << QString(letter).toStdString();
    }
    Database raw = temp().attachAgain(false);  // lc_ctype NONE: the program converts
    // The second connection must return the identical string, letter for letter.
    EXPECT_EQ(names(raw), viaWin1254);
}

// The same day gives the same municipality, down to every number and name.
TEST_F(DemoTest, IsTheSameOnEveryBuild) {
    // Counts and weighted sums of the lines and collections, plus the registry's names
    // concatenated. MOD weights make the sums depend on which number sits on which row. For
    // example, swapping HARNO between lines whose MUKNO differ modulo 97 changes
    // SUM(HARNO*MOD(MUKNO,97)) even though the plain totals stay the same.
    const auto fingerprint = [](Database& database) {
        Transaction tr(database, {.readOnly = true});
        Statement st(tr,
                     "SELECT (SELECT COUNT(*)||'/'||SUM(TUTAR+KDV+GEC)||'/'||SUM(HARNO*MOD(MUKNO,97))"
                     "||'/'||SUM(THSFISNO*MOD(HARNO,89)) FROM THKTHS) L, "
                     "(SELECT COUNT(*)||'/'||SUM(MAKNO*VEZNO*MOD(TEKSICNO,83)) FROM TAHSIL) C, "
                     "(SELECT LIST(ADI||SOYADI||COALESCE(KURUM,'')||TCKNO,'') FROM SICIL) R "
                     "FROM RDB$DATABASE");
        // A query on RDB$DATABASE always yields one row, holding the three subqueries' results.
        st.one();
        return st.text("L") + '|' + st.text("C") + '|' + st.text("R");
    };
    // Built here, not copied from the run's demo template as db() is.
    TempDatabase again;
    // A default TempDatabase holds only the schema, so the demo is loaded here with the same
    // kToday.
    mrx::sample::loadDemoData(again.db(), kToday);
    const QString first = fingerprint(db());
    // The fingerprint must be long, which shows the registry's names are included.
    EXPECT_GT(first.size(), 5000);  // the registry's names are part of it
    // The freshly built demo must give exactly the same fingerprint as the suite's copy.
    EXPECT_EQ(fingerprint(again.db()), first);
}

TEST_F(DemoTest, ForcedPlansOfTheDebtAndSummaryQueriesRun) {
    Transaction tr(db(), {.readOnly = true});
    // The server-chosen primary-key index names are read at run time, since the PLAN clauses must
    // name them.
    const std::string thkthsPk = primaryKeyIndex(tr, "THKTHS");
    const std::string tahakPk = primaryKeyIndex(tr, "TAHAK");
    // The shared body of the summary queries. It ends in a space so each case can append its own
    // AND condition.
    const std::string summary =
        "SELECT TH.TUR,TH.YHKOD,H.YHADI,SUM(TH.TUTAR)+SUM(TH.KDV)+SUM(TH.GEC) TOPTHS "
        "FROM TAHSIL HK JOIN THKTHS TH ON(HK.THSFISNO=TH.THSFISNO AND HK.MUKNO=TH.MUKNO AND "
        "HK.TUR=TH.TUR) JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR) "
        "WHERE TH.THSFISNO>0 AND VEZ='E' AND HK.THSTUR='N' ";
    // Appended after each case's condition and before its PLAN clause.
    const std::string summaryGroup = " GROUP BY TH.TUR,TH.YHKOD,H.YHADI ";
    struct PlanCase {
        const char* what;
        std::string sql;
    };
    // Each query forces a plan over the named indexes, so the test fails when an index is dropped
    // or no longer starts with a column the query can use.
    const PlanCase cases[] = {
        {"open lines of a registrant",
         "SELECT TH.HARNO FROM THKTHS TH WHERE TH.TEKSICNO=:TSN AND TH.THSFISNO=0 "
         "PLAN (TH INDEX (" + thkthsPk + "))"},
        {"open vouchers with their headers",
         "SELECT TH.TUR,TH.MUKNO,TH.THKFISNO,T.TARIH,SUM(TH.TUTAR+TH.KDV) TUT FROM THKTHS TH "
         "JOIN TAHAK T ON(TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO) "
         "WHERE TH.TEKSICNO=:TSN AND TH.THSFISNO=0 GROUP BY TH.TUR,TH.MUKNO,TH.THKFISNO,T.TARIH "
         "PLAN SORT (JOIN (TH INDEX (" + thkthsPk + "),T INDEX (" + tahakPk + ")))"},
        {"overdue lines with the voucher date",
         "SELECT TH.VTAR,T.TARIH FROM THKTHS TH LEFT JOIN TAHAK T ON(T.THKFISNO=TH.THKFISNO) "
         "WHERE TH.TEKSICNO=:TSN AND TH.THSFISNO=0 "
         "PLAN JOIN (TH INDEX (" + thkthsPk + "),T INDEX (XTHK1))"},
        {"summary of a day",
         summary + "AND HK.TARIH>=:TAR1" + summaryGroup +
             "PLAN SORT(JOIN(HK INDEX(XTHS5),TH INDEX(XTHKTHS4),H NATURAL))"},
        {"summary of a receipt range",
         summary + "AND HK.MAKNO BETWEEN :MAK1 AND :MAK2" + summaryGroup +
             "PLAN SORT(JOIN(HK INDEX(XTHS2),TH INDEX(XTHKTHS4),H NATURAL))"},
        {"summary of a document range",
         summary + "AND HK.BELGENO>=:TFN" + summaryGroup +
             "PLAN SORT(JOIN(HK INDEX(XTHS4),TH INDEX(XTHKTHS4),H NATURAL))"},
    };
    // The smallest registrant with an open accrual line, used for every :TSN.
    const std::int64_t debtor = scalar(
        tr, "SELECT MIN(TEKSICNO) FROM THKTHS WHERE THSFISNO=0 AND THKFISNO>0");
    // Binds only the parameters that each statement declares, by name. TAR1 is one month before
    // kToday; the receipt range is 0 to 1000000; the document number starts from 0.
    const auto rowsOf = [&](const std::string& sql) {
        Statement st(tr, sql);
        for (const std::string& name : st.parameterNames()) {
            if (name == "TSN") st.bind(name, debtor);
            if (name == "TAR1") st.bind(name, kToday.addMonths(-1));
            if (name == "MAK1" || name == "TFN") st.bind(name, 0);
            if (name == "MAK2") st.bind(name, 1000000);
        }
        int rows = 0;
        while (st.next()) ++rows;
        return rows;
    };
    for (const PlanCase& c : cases) {
        // Names the failing query in the message.
        SCOPED_TRACE(c.what);
        int rows = 0;
        // A plan naming an index that cannot serve the query fails to prepare.
        EXPECT_NO_THROW(rows = rowsOf(c.sql));
        // The debtor has open lines, and the desks took money in the last month.
        EXPECT_GT(rows, 0);
    }
}

// ---------------------------------------------------------------------------
// The operator's tool

struct AdminRun {
    // Stays -1 only until runAdmin fills it from the process.
    int exitCode = -1;
    QString errors;
    QString output;
};

// Runs the tool at MRX_ADMIN_PATH, feeds the given bytes to its standard input, and waits up to 60
// seconds. The exit code and both output streams are decoded as UTF-8.
AdminRun runAdmin(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(MRX_ADMIN_PATH, arguments);
    process.write(input);
    // Closing standard input gives the tool end-of-input. Without it, a tool reading a password
    // would wait until the timeout.
    process.closeWriteChannel();
    // An EXPECT rather than an ASSERT, because this helper returns a value; a timeout is reported
    // and the run's results are still returned.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(MrxAdmin, CreatesTheYearsFileOnceAndRefusesToOverwriteIt) {
    QTemporaryDir dir(mrx::test::testTempRoot() + "/admin-XXXXXX");
    // The folder does not exist beforehand, so the tool must create it.
    const QString folder = QDir(dir.path()).filePath("DATA");  // made by the tool
    const QString file = QDir(folder).filePath("MRX2031.GDB");
    const QStringList arguments = {"create", "--year", "2031", "--folder", folder};

    const AdminRun first = runAdmin(arguments);
    // Stops before attaching when the tool failed, and shows its error output.
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file));
    {
        ConnectParams params;
        params.database = file.toStdString();
        // Attaches with the win1254 connection setting.
        params.win1254 = true;
        Database db = Database::attach(params);
        Transaction tr(db, {.readOnly = true});
        Statement st(tr, "SELECT VER, CYIL, VEZSEV FROM TANIM");
        st.one();
        EXPECT_EQ(st.text("VER"), QString(kSchemaVersion));
        EXPECT_EQ(st.text("CYIL"), "2031");
        // VEZSEV equal to kSchemaLevel shows the schema additions were applied to the new file.
        EXPECT_EQ(st.integer("VEZSEV"), kSchemaLevel);  // the program's additions are there
        // The first desk, at which user 0 works while login is off.
        Statement desk(tr, "SELECT V.VEZNO,U.USRNO FROM VEZNE V JOIN VEZUSR U ON U.VEZNO=V.VEZNO");
        // The new file must hold one desk linked to one user.
        desk.one();
        // That desk is number 1.
        EXPECT_EQ(desk.integer("VEZNO"), 1);
        // The user linked to it is user 0.
        EXPECT_EQ(desk.integer("USRNO"), 0);
    }
    // Size and modification time are taken before the second run.
    const QFileInfo before(file);

    const AdminRun second = runAdmin(arguments);
    // A second create of the same year must fail.
    EXPECT_NE(second.exitCode, 0);
    // The error output must carry the tool's message for an existing file.
    EXPECT_TRUE(second.errors.contains("zaten var")) << second.errors.toStdString();
    const QFileInfo after(file);
    // Unchanged size and modification time show the refused run did not rewrite the file.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified());
}

// The files in a folder (none when it is not there).
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// A disk that fills up at any stage of a new file (its creation, the
// schema, the data) leaves no file behind, and once there is room the same
// command makes the file.
TEST(MrxAdmin, AFullDiskLeavesNoFileBehind) {
    // One case per stage of a new file that a full disk can interrupt.
    struct Case {
        const char* what;
        QStringList arguments;
        // Size in bytes of the small disk that runs out during that stage.
        std::size_t disk;
        // The only file expected in the folder once there is room.
        const char* file;
    };
    // Options for the generate command, sized so that writing the data fills a 6 MiB disk.
    const QStringList generated = {"--records", "2000", "--lines", "100000", "--collections", "1000",
                                   "--date", "2037-06-01"};
    // The first two cases create the same file on disks of different sizes, so the disk fills at
    // different stages.
    const std::vector<Case> cases = {
        {"no room for the new file", {"create"}, 1200 * 1024, "MRX2037.GDB"},
        {"no room for the schema", {"create"}, 2500 * 1024, "MRX2037.GDB"},
        {"no room for the generated data", QStringList{"generate"} + generated, 6 * 1024 * 1024, "MRX2037.GDB"},
        {"no room for the accounting database", {"create-accounting"}, 1200 * 1024, "VORNIK.GDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mrx::test::SmallDisk disk(c.disk);
        // GTEST_SKIP returns from the test, so the remaining cases are skipped too when a small
        // disk cannot be made.
        if (!disk.ready()) GTEST_SKIP() << disk.trouble().toStdString();
        const QString folder = QDir(disk.path()).filePath("DATA");
        // Every case writes the same year into a DATA folder on the small disk.
        const QStringList arguments = c.arguments + QStringList{"--year", "2037", "--folder", folder};
        const AdminRun failed = runAdmin(arguments);
        // 1 is the tool's exit code for a failed run, kept apart from 2, which RefusesBadArguments
        // expects for bad arguments.
        EXPECT_EQ(failed.exitCode, 1) << failed.errors.toStdString();
        // The error output must carry the tool's full-disk message.
        EXPECT_TRUE(failed.errors.contains(QString::fromUtf8("DİKKAT! Disk dolu."))) << failed.errors.toStdString();
        // Listing includes hidden files, so a leftover temporary file fails too. A folder that was
        // never made also lists as empty.
        EXPECT_EQ(filesIn(folder), QStringList{});

        // Grows the disk to 64 MiB before the same command is run again.
        ASSERT_TRUE(disk.resize(64 * 1024 * 1024));
        const AdminRun again = runAdmin(arguments);
        EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
        // Exactly the expected file: nothing from the failed run is left beside it.
        EXPECT_EQ(filesIn(folder), QStringList{c.file});
    }
}

// A run killed while it fills the new file leaves no file of the year's
// name; the next run makes it, and nothing of the killed run is left.
TEST(MrxAdmin, AKilledRunLeavesNoFileOfTheYearsName) {
    QTemporaryDir dir(mrx::test::testTempRoot() + "/admin-XXXXXX");
    const QString folder = QDir(dir.path()).filePath("DATA");
    // Started directly rather than through runAdmin, so it can be killed while it is still
    // running.
    QProcess killed;
    killed.start(MRX_ADMIN_PATH, {"generate", "--year", "2038", "--folder", folder, "--records", "20000",
                                  "--lines", "1000000", "--collections", "10000", "--date", "2038-06-01"});
    // Collects standard output until the progress text naming SICIL and KIMLIK appears, or until
    // no output comes for 60 seconds.
    QByteArray said;
    while (!said.contains("SICIL, KIMLIK") && killed.waitForReadyRead(60000)) said += killed.readAllStandardOutput();
    // Fails when the tool ended or fell silent before reaching that stage.
    ASSERT_TRUE(said.contains("SICIL, KIMLIK")) << said.toStdString();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(60000));
    // A killed process reports CrashExit, which shows the tool had not already finished.
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    // After the kill, the folder must hold no file under the year's final name.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("MRX2038.GDB")));

    // The next create in the same folder must succeed.
    const AdminRun next = runAdmin({"create", "--year", "2038", "--folder", folder});
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
    // Exactly one file is left, so the killed run's working file is gone.
    EXPECT_EQ(filesIn(folder), QStringList{"MRX2038.GDB"});
}

// The demo file provides a user whose password is known.
TEST(MrxAdmin, DerivesThePasswordOffsetFromAKnownUser) {
    QTemporaryDir dir(mrx::test::testTempRoot() + "/admin-XXXXXX");
    ASSERT_EQ(runAdmin({"create", "--year", "2032", "--folder", dir.path(), "--demo"}).exitCode, 0);
    const QStringList derive = {"derive-offset", "--year", "2032", "--folder", dir.path(), "--user", "AYILMAZ"};
    // The password is given on standard input, not as an argument.
    const AdminRun right = runAdmin(derive, "1234\n");  // the documented demo password
    EXPECT_EQ(right.exitCode, 0) << right.errors.toStdString();
    // The tool prints only the derived offset line.
    EXPECT_EQ(right.output.trimmed(), "SFRKAY=7");
    // The password given on input must not be echoed.
    EXPECT_FALSE(right.output.contains("1234"));
    // A wrong password gives exit code 1.
    EXPECT_EQ(runAdmin(derive, "9999\n").exitCode, 1);
    QStringList unknown = derive;
    // Replaces the user name, which is the last argument, with one that does not exist.
    unknown.last() = "YOK";
    // An unknown user gives exit code 1.
    EXPECT_EQ(runAdmin(unknown, "1234\n").exitCode, 1);
}

// Creates an empty year file and then adds a desk user to it.
TEST(MrxAdmin, AddsAUserWithThePasswordFromStandardInput) {
    QTemporaryDir dir(mrx::test::testTempRoot() + "/admin-XXXXXX");
    ASSERT_EQ(runAdmin({"create", "--year", "2033", "--folder", dir.path()}).exitCode, 0);
    const QStringList add = {"user",   "add",        "--year", "2033",   "--folder", dir.path(), "--user",
                             "VEZ1",   "--name",     "Yeni Veznedar",     "--desk",   "1",        "--rights",
                             "cashier", "--offset", "7"};
    // The password comes from standard input.
    const AdminRun added = runAdmin(add, "4321\n");
    ASSERT_EQ(added.exitCode, 0) << added.errors.toStdString();
    // The password must not appear in the tool's output.
    EXPECT_FALSE(added.output.contains("4321"));
    // The password must not appear in the tool's error output.
    EXPECT_FALSE(added.errors.contains("4321"));
    {
        ConnectParams params;
        params.database = QDir(dir.path()).filePath("MRX2033.GDB").toStdString();
        params.win1254 = true;
        Database db = Database::attach(params);
        Transaction tr(db, {.readOnly = true});
        // The cross join with TANIM reads UDUR from the single definitions row together with the
        // new user.
        Statement st(tr, "SELECT U.HNO,U.PSSWD,T.UDUR,(SELECT COUNT(*) FROM VEZUSR V WHERE V.USRNO=U.HNO) VU "
                         "FROM USERS U CROSS JOIN TANIM T WHERE U.USR='VEZ1'");
        st.one();
        // The first user added to a fresh file gets HNO 1.
        EXPECT_EQ(st.integer("HNO"), 1);
        // PSSWD must hold exactly the bytes scramblePassword gives for this password and the
        // --offset 7 passed above.
        EXPECT_EQ(st.bytes("PSSWD"), mrx::scramblePassword("4321", 7));
        // Adding the user sets TANIM.UDUR to "1".
        EXPECT_EQ(st.text("UDUR"), "1");
        // The user is linked to exactly one desk.
        EXPECT_EQ(st.integer("VU"), 1);
    }
    const AdminRun again = runAdmin(add, "4321\n");
    // Adding the same user name again gives exit code 1.
    EXPECT_EQ(again.exitCode, 1);
    // The error output must carry the tool's message for an existing user.
    EXPECT_TRUE(again.errors.contains("zaten var")) << again.errors.toStdString();
    QStringList longPassword = add;
    // Index 7 is the value after "--user", so the retry uses a new name and fails only on the
    // password.
    longPassword[7] = "VEZ2";
    // Six characters exceed the PSSWD column's VARCHAR(5) width.
    const AdminRun refused = runAdmin(longPassword, "123456\n");
    // A password that is too long gives exit code 1.
    EXPECT_EQ(refused.exitCode, 1);
    // The error output must carry the tool's message on password length.
    EXPECT_TRUE(refused.errors.contains(QString::fromUtf8("Şifre 1 ile 5"))) << refused.errors.toStdString();
}

TEST(MrxAdmin, SetsTheMakeOfTheCardMeters) {
    QTemporaryDir dir(mrx::test::testTempRoot() + "/admin-XXXXXX");
    ASSERT_EQ(runAdmin({"create", "--year", "2034", "--folder", dir.path()}).exitCode, 0);
    // Opens a fresh connection on each call, so every check reads what the last run committed.
    const auto make = [&dir] {
        ConnectParams params;
        params.database = QDir(dir.path()).filePath("MRX2034.GDB").toStdString();
        params.win1254 = true;
        Database db = Database::attach(params);
        Transaction tr(db, {.readOnly = true});
        Statement st(tr, "SELECT SAYTIP FROM TANIM");
        st.one();
        return st.text(0);
    };
    // The lower-case "e" shows the make is accepted in either case and stored upper case.
    for (const char* m : {"B", "e", "M"}) {
        const AdminRun run = runAdmin({"card-make", "--year", "2034", "--folder", dir.path(), "--make", m});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // The stored make must be the upper-case form of what was given.
        EXPECT_EQ(make(), QString(m).toUpper());
    }
    // An unknown make is an argument error (exit code 2).
    EXPECT_EQ(runAdmin({"card-make", "--year", "2034", "--folder", dir.path(), "--make", "X"}).exitCode, 2);
    // The refused run leaves the value from the last successful run ("M").
    EXPECT_EQ(make(), "M");
}

// Each argument list lacks or garbles one required piece; all must be rejected as argument errors.
TEST(MrxAdmin, RefusesBadArguments) {
    // The trailing comments name the fault in each list.
    const QStringList cases[] = {
        {"create", "--folder", "X"},                     // no year
        {"create", "--year", "20x6", "--folder", "X"},  // year not a number
        {"create", "--year", "2026"},                    // no folder
        {"drop", "--year", "2026", "--folder", "X"},     // unknown command
        {"derive-offset", "--year", "2026", "--folder", "X"},  // no user
        {"user", "--year", "2026", "--folder", "X"},           // user what?
        {"user", "add", "--year", "2026", "--folder", "X", "--name", "A", "--rights", "all"},  // no user
        {"user", "add", "--year", "2026", "--folder", "X", "--user", "A", "--rights", "all"},  // no name
        {"user", "add", "--year", "2026", "--folder", "X", "--user", "A", "--name", "A"},  // no rights
        {"user", "add", "--year", "2026", "--folder", "X", "--user", "A", "--name", "A", "--rights", "all",
         "--desk", "bir"},  // desk not a number
        {"user", "add", "--year", "2026", "--folder", "X", "--user", "A", "--name", "A", "--rights", "all",
         "--offset", "300"},  // no offset of one byte
        {"card-make", "--year", "2026", "--folder", "X"},  // no make
    };
    for (const QStringList& arguments : cases) {
        // 2 marks an argument error, kept apart from 1 for runs that fail at work; the message
        // names the failing list.
        EXPECT_EQ(runAdmin(arguments).exitCode, 2) << arguments.join(' ').toStdString();
    }
}

}  // namespace
