#include "data/schema.h"

#include <initializer_list>
#include <set>
#include <string_view>

#include "data/generators.h"
#include "data/services.h"
#include "data/statement.h"

// The DDL is kept as plain statements grouped by subsystem: the suite's own
// tables in schemaStatements(), what this program adds to them in
// programAdditions(), which an existing database gets from "mrx-admin
// upgrade" and a new one from createSchema() the same way. An object the
// program newly needs becomes an addition (and raises kSchemaLevel), never a
// change of the suite's tables. Primary keys sit inside the CREATE TABLE
// without a constraint name: the server then names their indexes
// RDB$PRIMARYnn, which the debt queries read at start-up.

namespace mrx::data {

namespace {

using Ddl = std::vector<std::string>;

// "CREATE TABLE name (col1, col2, ...)" from column definitions, one a line.
std::string table(std::string_view name, std::initializer_list<std::string_view> columns) {
    std::string sql = "CREATE TABLE " + std::string(name) + " (";
    const char* separator = "\n  ";
    for (std::string_view column : columns) {
        sql += separator;
        sql += column;
        separator = ",\n  ";
    }
    return sql + "\n)";
}

// The nine columns of one address (home "E", work "I").
std::string addressColumns(char prefix) {
    const std::string p(1, prefix);
    return p + "MAH VARCHAR(25), " + p + "CAD VARCHAR(25), " + p + "APT VARCHAR(15), " + p +
           "KAPI VARCHAR(5), " + p + "DAIRE VARCHAR(2), " + p + "IL VARCHAR(2), " + p +
           "ILCE SMALLINT, " + p + "BELDE VARCHAR(15), " + p + "PKOD VARCHAR(6)";
}

// A print position of the receipt layouts: NAME1 the line, NAME2 the column.
std::string positionColumns(std::initializer_list<std::string_view> names) {
    std::string columns;
    for (std::string_view name : names) {
        if (!columns.empty()) columns += ", ";
        const std::string n(name);
        columns += n + "1 SMALLINT, " + n + "2 SMALLINT";
    }
    return columns;
}

// Free texts ACK1..ACK8 of the receipt layouts with their positions ACKn_1/ACKn_2.
std::string layoutTextColumns() {
    std::string columns;
    for (int i = 1; i <= 8; ++i) {
        const std::string n = "ACK" + std::to_string(i);
        if (!columns.empty()) columns += ", ";
        columns += n + " VARCHAR(50), " + n + "_1 SMALLINT, " + n + "_2 SMALLINT";
    }
    return columns;
}

void addRegistryTables(Ddl& ddl) {
    ddl.push_back(table("SICIL", {
        "TEKSICNO INTEGER NOT NULL PRIMARY KEY",
        "TUR VARCHAR(1)",
        "ADI VARCHAR(25)",
        "SOYADI VARCHAR(25)",
        "BABA VARCHAR(15)",
        "KURUM VARCHAR(50)",
        "TCKNO VARCHAR(11)",
        "MESKOD SMALLINT",
    }));
    ddl.push_back(table("KIMLIK", {
        "TEKSICNO INTEGER NOT NULL PRIMARY KEY",
        "ANA VARCHAR(15)", "CINS VARCHAR(1)", "DYER VARCHAR(20)", "DTAR DATE",
        "MHALI VARCHAR(1)", "DIN VARCHAR(1)", "UY VARCHAR(2)", "KAN VARCHAR(1)",
        "ILKOD VARCHAR(2)", "ILCE SMALLINT", "MAH VARCHAR(20)",
        "CILT VARCHAR(5)", "AILE VARCHAR(5)", "SIRA VARCHAR(5)",
        "VYER VARCHAR(20)", "VNKOD VARCHAR(1)", "VERTAR DATE",
        "OSOYAD VARCHAR(15)", "EMAIL VARCHAR(50)",
    }));
    const std::string home = addressColumns('E');
    const std::string work = addressColumns('I');
    ddl.push_back(table("ADRES", {
        "TEKSICNO INTEGER NOT NULL PRIMARY KEY",
        "TEL1 VARCHAR(20)", "TEL2 VARCHAR(20)",
        home, work,
    }));
    ddl.push_back(table("MESLEK", {"MESKOD SMALLINT NOT NULL PRIMARY KEY", "MESLEK VARCHAR(20)"}));
    ddl.push_back(table("MUKELLEF", {
        "TEKSICNO INTEGER NOT NULL",
        "MUKNO INTEGER NOT NULL",
        "PRIMARY KEY (TEKSICNO, MUKNO)",
    }));
}

void addPlaceTables(Ddl& ddl) {
    ddl.push_back(table("IL", {"ILKOD VARCHAR(2) NOT NULL PRIMARY KEY", "ILADI VARCHAR(20)"}));
    ddl.push_back(table("ILCE", {
        "ILCEKOD SMALLINT NOT NULL",
        "ILKOD VARCHAR(2) NOT NULL",
        "ILCE VARCHAR(20)",
        "PRIMARY KEY (ILKOD, ILCEKOD)",
    }));
    ddl.push_back(table("MAHALLE", {
        "TUR VARCHAR(1) NOT NULL",
        "MKOD INTEGER NOT NULL",
        "MAHALLE VARCHAR(30)",
        "PRIMARY KEY (TUR, MKOD)",
    }));
    ddl.push_back(table("CADDE", {
        "TUR VARCHAR(1) NOT NULL",
        "MKOD INTEGER NOT NULL",
        "CKOD INTEGER NOT NULL",
        "CADDE VARCHAR(30)",
        "PRIMARY KEY (TUR, MKOD, CKOD)",
    }));
}

void addDefinitionTables(Ddl& ddl) {
    ddl.push_back(table("HESKOD", {
        "TUR VARCHAR(1) NOT NULL",
        "YHKOD VARCHAR(2) NOT NULL",
        "YHADI VARCHAR(30)",
        "HKOD VARCHAR(18)",
        "KDV VARCHAR(1)",
        "KDVOR DOUBLE PRECISION",
        "GEC VARCHAR(1)",
        "YOR VARCHAR(1)",
        "GECHES VARCHAR(18)",
        "KDVHES VARCHAR(18)",
        "ITUR VARCHAR(1)",
        "PRIMARY KEY (TUR, YHKOD)",
    }));
    ddl.push_back(table("TANIM", {
        "KURUM VARCHAR(30)", "SUBE VARCHAR(30)", "ILKD VARCHAR(2)", "ILCEKD SMALLINT",
        "BELDE VARCHAR(20)", "CYIL VARCHAR(4)", "RNK VARCHAR(1)", "VER VARCHAR(10)",
        "BFORM VARCHAR(1)", "THK VARCHAR(15)", "TKGOR VARCHAR(15)", "UDUR VARCHAR(1)",
        "THS VARCHAR(15)", "TSGOR VARCHAR(15)", "ONIZ VARCHAR(1)", "GDUR VARCHAR(1)",
        "THSACK VARCHAR(30)", "THKACK VARCHAR(30)", "ENDACK VARCHAR(30)",
        "THKFRM SMALLINT", "THSFRM SMALLINT", "ARAFRM SMALLINT",
        "YUV DOUBLE PRECISION", "GYUV DOUBLE PRECISION",
        "GBHES VARCHAR(1)", "IZL VARCHAR(1)", "KADEME VARCHAR(1)", "KDVOR DOUBLE PRECISION",
        "EMAIL VARCHAR(60)", "VEZNE VARCHAR(1)", "GBIND SMALLINT", "MAKDUR VARCHAR(1)",
        "KDVSEK VARCHAR(1)", "GBSEK VARCHAR(1)", "MAKNODUR VARCHAR(1)",
        "NUSR VARCHAR(30)", "NPAS VARCHAR(30)", "LOGO BLOB SUB_TYPE 0",
        "SAYTUR VARCHAR(1)", "SAYTIP VARCHAR(1)", "KSIND DOUBLE PRECISION", "MUHFIS VARCHAR(1)",
        // Read by the collection entry (deposit account) and the transfers to accounting.
        "DHKOD VARCHAR(2)", "SAY VARCHAR(30)", "SUNV VARCHAR(30)", "BRMKOD VARCHAR(10)",
        "BANKOD VARCHAR(18)", "CKOD INTEGER", "KREDI VARCHAR(18)", "TESYAZ VARCHAR(1)",
        "TMDUR VARCHAR(1)",
    }));
    ddl.push_back(table("DONEM", {
        "TUR VARCHAR(1) NOT NULL",
        "DON SMALLINT NOT NULL",
        "DONEM VARCHAR(30)",
        "VTAR DATE",
        "BASAY SMALLINT",
        "PRIMARY KEY (TUR, DON)",
    }));
    ddl.push_back(table("FAIZ", {"TAR DATE NOT NULL PRIMARY KEY", "ORAN DOUBLE PRECISION"}));
    const std::string positions = positionColumns({"ABNNO", "SCLNO", "ADSOY", "ADRES", "SAYDRM",
                                                   "ABNTUR", "FISNO", "TARIH", "SAYNO", "DONEM",
                                                   "MAKNO", "SERI"});
    const std::string footer = positionColumns(
        {"TOPTUT", "BORC", "ILKEND", "SONEND", "SARF", "GBED", "YAZI", "YET", "SONOD"});
    const std::string texts = layoutTextColumns();
    ddl.push_back(table("FORMTAN", {
        "KAYNO SMALLINT NOT NULL PRIMARY KEY",
        "TUR VARCHAR(1)", "CTUR VARCHAR(1)", "YZTUR VARCHAR(1)",
        "FTYPE VARCHAR(1)", "FNTSIZE SMALLINT", "YUKSEK SMALLINT", "GENIS SMALLINT",
        "YAZSEK VARCHAR(1)", "ARALIK SMALLINT",
        positions,
        "HBASSAT SMALLINT", "HSONSAT SMALLINT", "HACIK SMALLINT", "HTUT SMALLINT",
        "HDON SMALLINT", "HBYIL SMALLINT", "HDONYIL SMALLINT", "HHKOD SMALLINT", "HHADI SMALLINT",
        "KDVDUR VARCHAR(1)", "GECDUR VARCHAR(1)", "ENDDUR VARCHAR(1)", "GRPDUR VARCHAR(1)",
        "DONDUR VARCHAR(1)",
        footer, texts,
    }));
}

void addDeskAndUserTables(Ddl& ddl) {
    ddl.push_back(table("VEZNE", {
        "VEZNO SMALLINT NOT NULL PRIMARY KEY",
        "VEZNE VARCHAR(25)",
        "SERI VARCHAR(4)",
        "MAKNO INTEGER",
    }));
    ddl.push_back(table("VEZUSR", {
        "VEZNO SMALLINT NOT NULL",
        "USRNO SMALLINT NOT NULL",
        "SERI VARCHAR(4)",
        "MAKNO INTEGER",
        "PRIMARY KEY (VEZNO, USRNO)",
    }));
    ddl.push_back(table("USERS", {
        "HNO SMALLINT NOT NULL PRIMARY KEY",
        "USR VARCHAR(10)",
        "PSSWD VARCHAR(5)",
        "ACIK VARCHAR(30)",
        "ACIK1 VARCHAR(30)",
        "OZEL INTEGER",
    }));
    ddl.push_back(table("RIGHTS", {
        "HNO SMALLINT NOT NULL",
        "KOD VARCHAR(5) NOT NULL",
        "G VARCHAR(1)", "K VARCHAR(1)", "D VARCHAR(1)", "S VARCHAR(1)",
        "PRIMARY KEY (HNO, KOD)",
    }));
    ddl.push_back(table("IZLEM", {
        "TARIH DATE", "SAAT TIME", "USR VARCHAR(10)", "ADSOY VARCHAR(30)",
        "ACIK VARCHAR(150)", "BOLUM VARCHAR(10)", "TUR VARCHAR(1)",
        "KAYNO1 INTEGER", "KAYNO2 INTEGER",
    }));
}

// THKTHS from its columns, keyed by registry number and line number.
std::string lineTable() {
    std::vector<std::string> columns;
    for (const LineColumn& c : accrualLineColumns()) {
        columns.push_back(std::string(c.name) + " " + c.type + (c.notNull ? " NOT NULL" : ""));
    }
    columns.emplace_back("PRIMARY KEY (TEKSICNO, HARNO)");
    std::string sql = "CREATE TABLE THKTHS (";
    const char* separator = "\n  ";
    for (const std::string& column : columns) {
        sql += separator + column;
        separator = ",\n  ";
    }
    return sql + "\n)";
}

void addAccrualTables(Ddl& ddl) {
    ddl.push_back(table("TAHAK", {
        "TUR VARCHAR(1) NOT NULL",
        "TEKSICNO INTEGER NOT NULL",
        "THKFISNO INTEGER NOT NULL",
        "THSDUR VARCHAR(1)",
        "TARIH DATE",
        "MUKNO INTEGER NOT NULL",
        "DUZ VARCHAR(20)",
        "ACIK VARCHAR(30)",
        "TUTAR DOUBLE PRECISION NOT NULL",
        "THKTUR VARCHAR(1)",
        "USRNO SMALLINT",
        "YFISNO INTEGER", "BKAYNO INTEGER", "FATNO INTEGER", "TKAYNO INTEGER",
        "IRSNO INTEGER", "TAKFISNO INTEGER", "ICRANO INTEGER",
        // Leading with the registry number: every debt query filters by it.
        "PRIMARY KEY (TEKSICNO, THKFISNO, TUR)",
    }));
    ddl.push_back(lineTable());
    ddl.push_back(table("THKHAR", {
        "THKFISNO INTEGER NOT NULL",
        "THKHARNO INTEGER NOT NULL",
        "TUTAR DOUBLE PRECISION",
        "PRIMARY KEY (THKFISNO, THKHARNO)",
    }));
    ddl.push_back(table("BEYAN", {
        "MUKNO INTEGER NOT NULL",
        "BHARNO INTEGER NOT NULL",
        "EMHARNO INTEGER", "EMSIRNO INTEGER", "EMTUR VARCHAR(1)",
        "PAFTA VARCHAR(15)", "ADA VARCHAR(15)", "PARSEL VARCHAR(15)",
        "CILT VARCHAR(10)", "SAYFA VARCHAR(10)", "KULSEK VARCHAR(30)",
        "APT VARCHAR(35)", "KAPI VARCHAR(10)", "DAIRE VARCHAR(10)",
        "ACKOD SMALLINT", "ACIK VARCHAR(100)",
        "ASGARI DOUBLE PRECISION", "BEYAN DOUBLE PRECISION", "VERMAT DOUBLE PRECISION",
        "YUZOLC DOUBLE PRECISION", "THKTUT DOUBLE PRECISION",
        "HESTUR VARCHAR(1)", "THKFISNO INTEGER",
        "PRIMARY KEY (MUKNO, BHARNO)",
    }));
}

void addCollectionTables(Ddl& ddl) {
    // No primary key: one voucher has a row per revenue type and subscriber,
    // and other modules of the suite write rows of their own.
    ddl.push_back(table("TAHSIL", {
        "TUR VARCHAR(1)", "TEKSICNO INTEGER", "THSFISNO INTEGER", "TARIH DATE",
        "MUKNO INTEGER", "ODTUR VARCHAR(1)", "DUZ VARCHAR(20)", "ACIK VARCHAR(50)",
        "VEZNO SMALLINT", "SERI VARCHAR(4)", "USRNO SMALLINT", "TUTAR DOUBLE PRECISION",
        "MAKNO INTEGER", "THSTUR VARCHAR(1)", "BELGENO INTEGER", "VEZ VARCHAR(1)",
        "IRSNO INTEGER",
    }));
    ddl.push_back(table("TAKSIT", {
        "TUR VARCHAR(1) NOT NULL", "TEKSICNO INTEGER NOT NULL", "MUKNO INTEGER",
        "TAKFISNO INTEGER NOT NULL", "TAKNO SMALLINT NOT NULL",
        "TARIH DATE", "VTAR DATE", "TUTAR DOUBLE PRECISION", "GEC DOUBLE PRECISION",
        "THSFISNO INTEGER", "MAKNO INTEGER", "BELGENO INTEGER",
        "PRIMARY KEY (TEKSICNO, TAKFISNO, TAKNO, TUR)",
    }));
    ddl.push_back(table("ODEME", {
        "TUR VARCHAR(1)", "TEKSICNO INTEGER", "MUKNO INTEGER",
        "ODENO INTEGER NOT NULL PRIMARY KEY",
        "THSFISNO INTEGER", "ODETUR VARCHAR(1)", "VEZNO SMALLINT", "USRNO SMALLINT",
        "TARIH DATE", "YHKOD VARCHAR(2)", "TUTAR DOUBLE PRECISION", "ACIK VARCHAR(60)",
        "DUZ VARCHAR(20)",
    }));
    ddl.push_back(table("EMANET", {
        "TUR VARCHAR(1)", "TEKSICNO INTEGER",
        "EMKAYNO INTEGER NOT NULL PRIMARY KEY",
        "MUKNO INTEGER", "TARIH DATE", "BELGENO INTEGER", "ISTUR VARCHAR(1)",
        "GONTUR VARCHAR(1)", "ILGNO INTEGER", "ACIK VARCHAR(50)", "TUTAR DOUBLE PRECISION",
    }));
    ddl.push_back(table("IPTAL", {
        "TUR VARCHAR(1)", "THKFISNO INTEGER", "TEKSICNO INTEGER", "HARNO INTEGER",
        "MUKNO INTEGER", "THSFISNO INTEGER", "MAKNO INTEGER",
    }));
    ddl.push_back(table("IRSALIYE", {
        "IRSNO INTEGER NOT NULL PRIMARY KEY",
        "YIL VARCHAR(4)", "TUR VARCHAR(1)", "IRTUR VARCHAR(1)", "AKPAR VARCHAR(1)",
        "TAR1 DATE", "TAR2 DATE", "NO1 INTEGER", "NO2 INTEGER",
        "TUTAR DOUBLE PRECISION", "YEVKAYNO INTEGER", "USRNO SMALLINT", "DUZ VARCHAR(30)",
        "KAYTAR TIMESTAMP",
    }));
}

// Work tables of the collection desk, keyed by a work number from GEN_GECNO.
void addWorkTables(Ddl& ddl) {
    ddl.push_back(table("GECTHK", {
        "USRNO INTEGER NOT NULL", "KAYNO INTEGER NOT NULL", "TARIH DATE",
        "ACIK VARCHAR(30)", "HARNO INTEGER NOT NULL", "THKFISNO INTEGER",
        "THSDUR VARCHAR(1)", "VTAR DATE", "YIL VARCHAR(4)", "DONEM SMALLINT",
        "YHKOD VARCHAR(2)", "TUTAR DOUBLE PRECISION", "KDV DOUBLE PRECISION",
        "GEC DOUBLE PRECISION", "TUR VARCHAR(1)", "MUKNO INTEGER", "TAKNO SMALLINT",
        "TAKFISNO INTEGER", "YFISNO INTEGER", "YED VARCHAR(50)", "YED1 VARCHAR(30)",
        "TUT2 DOUBLE PRECISION", "TUT3 DOUBLE PRECISION",
        "PRIMARY KEY (USRNO, KAYNO, HARNO)",
    }));
    ddl.push_back(table("GECTHS", {
        "USRNO INTEGER NOT NULL", "KAYNO INTEGER NOT NULL", "HARNO INTEGER NOT NULL",
        "THKFISNO INTEGER", "THKTAR DATE", "VTAR DATE", "YIL VARCHAR(4)", "DONEM SMALLINT",
        "YHKOD VARCHAR(2)", "TUTAR DOUBLE PRECISION", "KDV DOUBLE PRECISION",
        "GEC DOUBLE PRECISION", "TUR VARCHAR(1)", "MUKNO INTEGER", "TAKNO SMALLINT",
        "GECSTR VARCHAR(25)", "YFISNO INTEGER", "TAKFISNO INTEGER",
        "PRIMARY KEY (USRNO, KAYNO, HARNO)",
    }));
}

// Columns of a meter reading; the archive of past readings has the same ones.
std::string readingColumns() {
    return "EKAYNO INTEGER NOT NULL, ABONENO INTEGER NOT NULL, TEKSICNO INTEGER NOT NULL, "
           "TUR VARCHAR(1) NOT NULL, THKFISNO INTEGER, ACIK VARCHAR(30), SDKOD SMALLINT, "
           "ILKEND INTEGER, SONEND INTEGER, SARF SMALLINT, ENDTAR DATE, "
           "YIL VARCHAR(4), DONEM SMALLINT, ISLKOD VARCHAR(1)";
}

// Subscriptions, their meters and the definitions that price water.
void addSubscriptionTables(Ddl& ddl) {
    ddl.push_back(table("ABONE", {
        "ABONENO INTEGER NOT NULL PRIMARY KEY",
        "TEKSICNO INTEGER NOT NULL",
        "TKOD INTEGER", "SDKOD SMALLINT", "SAYKOD SMALLINT",
        "SAYACNO VARCHAR(15)", "CIHAZNO VARCHAR(15)", "KARTNO VARCHAR(20)", "SGTAR DATE",
        "KDUR VARCHAR(1)", "MKOD SMALLINT", "CKOD SMALLINT",
        "KAPI VARCHAR(5)", "DAIRE VARCHAR(5)", "APT VARCHAR(30)", "KAT VARCHAR(2)",
        "BNO VARCHAR(20)", "DNO SMALLINT", "ILGILI VARCHAR(25)", "ACIK BLOB SUB_TYPE TEXT",
        "SIRNO INTEGER", "SAYHAR VARCHAR(1)",
    }));
    ddl.push_back(table("ATUR", {"TKOD INTEGER NOT NULL PRIMARY KEY", "TURADI VARCHAR(30)"}));
    ddl.push_back(table("SAYDRM", {"SDKOD SMALLINT NOT NULL PRIMARY KEY", "SAYDRM VARCHAR(20)"}));
    ddl.push_back(table("SAYAC", {
        "SAYKOD SMALLINT NOT NULL PRIMARY KEY", "MARKA VARCHAR(20)", "CAP INTEGER",
    }));
    ddl.push_back(table("SARF", {
        "TKOD INTEGER NOT NULL", "DN INTEGER NOT NULL", "ILK INTEGER", "SON INTEGER",
        "SFIYAT DOUBLE PRECISION", "CFIYAT DOUBLE PRECISION",
        "AFIYAT DOUBLE PRECISION", "KFIYAT DOUBLE PRECISION",
        "PRIMARY KEY (TKOD, DN)",
    }));
    ddl.push_back(table("TSABHAR", {
        "SNO INTEGER NOT NULL", "YHKOD VARCHAR(2) NOT NULL", "TUTAR DOUBLE PRECISION",
        "PRIMARY KEY (SNO, YHKOD)",
    }));
    ddl.push_back(table("ATFIYAT", {
        "YHKOD VARCHAR(2) NOT NULL", "TKOD INTEGER NOT NULL", "FIYAT DOUBLE PRECISION",
        "PRIMARY KEY (YHKOD, TKOD)",
    }));
}

// Card credit movements, meter and card allocations, the meter stock, the
// index readings and the scratch list of the credit history.
void addMeterTables(Ddl& ddl) {
    ddl.push_back(table("KREDI", {
        "KAYNO INTEGER NOT NULL PRIMARY KEY",
        "ABONENO INTEGER", "SAYACNO VARCHAR(20)", "KARTNO VARCHAR(20)", "TARIH DATE",
        "TUTAR DOUBLE PRECISION", "LITRE DOUBLE PRECISION", "THKFISNO INTEGER",
        "ACIK VARCHAR(70)", "DUZ VARCHAR(30)",
    }));
    ddl.push_back(table("KSISLEM", {
        "KAYNO INTEGER NOT NULL PRIMARY KEY",
        "ABONENO INTEGER NOT NULL", "SERINO INTEGER", "TARIH DATE", "ISLTUR VARCHAR(1)",
        "TUTAR DOUBLE PRECISION", "THKFISNO VARCHAR(15)", "ACIK VARCHAR(70)",
        "SAYKOD SMALLINT", "DUZ VARCHAR(30)", "KYAP VARCHAR(1)", "SDKOD SMALLINT",
        "TESLIM VARCHAR(30)", "CKDUR VARCHAR(1)", "TAK SMALLINT",
        "KARTNO VARCHAR(20)", "SAYACNO VARCHAR(20)", "SGTAR DATE",
    }));
    ddl.push_back(table("SSTOKHAR", {
        "KAYNO INTEGER NOT NULL PRIMARY KEY",
        "CIHAZNO INTEGER", "MODEL VARCHAR(12)", "SERINO INTEGER", "HAS INTEGER",
    }));
    ddl.push_back(table("ENDEKS", {readingColumns(), "PRIMARY KEY (EKAYNO)"}));
    // Filled by the suite's water module from past readings; no key of ours.
    ddl.push_back(table("EENDEKS", {readingColumns()}));
    ddl.push_back(table("GECBEY", {
        "KAYNO INTEGER NOT NULL", "EMHARNO INTEGER NOT NULL", "EMTUR VARCHAR(1)",
        "MKOD SMALLINT", "CKOD SMALLINT", "KAPI VARCHAR(5)", "DAIRE VARCHAR(2)",
        "PAFTA VARCHAR(15)", "ADA VARCHAR(15)", "PARSEL VARCHAR(15)",
        "CILT VARCHAR(15)", "SAYFA VARCHAR(15)",
        "OVMAT DOUBLE PRECISION", "VERMAT DOUBLE PRECISION", "ORAN DOUBLE PRECISION",
        "THKTUT DOUBLE PRECISION", "YZDUR VARCHAR(1)", "HESDUR VARCHAR(1)",
        "OR1 INTEGER", "OR2 INTEGER",
        "PRIMARY KEY (KAYNO, EMHARNO)",
    }));
}

void addWaterTables(Ddl& ddl) {
    addSubscriptionTables(ddl);
    addMeterTables(ddl);
}

// The suite's own named indexes, which the forced plans of the collection
// summary name: by collection date, receipt number and document number;
// collection lines by voucher.
void addIndexes(Ddl& ddl) {
    ddl.push_back(indexStatement("XTHS5", "TAHSIL", "TARIH"));
    ddl.push_back(indexStatement("XTHS2", "TAHSIL", "MAKNO"));
    ddl.push_back(indexStatement("XTHS4", "TAHSIL", "BELGENO"));
    ddl.push_back(indexStatement("XTHKTHS4", "THKTHS", "THSFISNO"));
}

void addGenerators(Ddl& ddl) {
    for (Generator g : allGenerators()) {
        // GEN_YFISNO is one of this program's additions (programAdditions()).
        if (g == Generator::YFISNO) continue;
        ddl.push_back("CREATE GENERATOR " + std::string(generatorName(g)));
    }
}

Ddl buildSchema() {
    Ddl ddl;
    addRegistryTables(ddl);
    addPlaceTables(ddl);
    addDefinitionTables(ddl);
    addDeskAndUserTables(ddl);
    addAccrualTables(ddl);
    addCollectionTables(ddl);
    addWorkTables(ddl);
    addWaterTables(ddl);
    addIndexes(ddl);
    addGenerators(ddl);
    return ddl;
}

using Additions = std::vector<SchemaAddition>;

SchemaAddition newTable(std::string_view name, std::initializer_list<std::string_view> columns) {
    return SchemaAddition::newTable(std::string(name), table(name, columns));
}

// The work rows of the desk: who drew a work number (the connection and
// database user; rows whose connection has ended, a desk killed or cut off
// after a commit, are stale and removed by the next desk of the same user),
// the last document number of each payment type (a recording that draws one
// holds the row locked until it commits), and one row per value that must
// stay unique between desks (an identity number, an occupation name: a save
// locks the value's row before it checks the value).
void addDeskTables(Additions& a) {
    a.push_back(newTable("GECSAHIP", {
        "GECNO INTEGER NOT NULL PRIMARY KEY", "BAGLANTI BIGINT", "KULLANICI VARCHAR(63)", "ZAMAN TIMESTAMP",
    }));
    a.push_back(newTable("BELGESAY", {
        "ODTUR VARCHAR(1) NOT NULL PRIMARY KEY",
        "BELGENO INTEGER NOT NULL",
    }));
    a.push_back(newTable("KILIT", {"ANAHTAR VARCHAR(40) NOT NULL PRIMARY KEY"}));
}

// Dispatches to accounting: a refund (ODEME row) booked with a dispatch is
// booked once, never again; the preparatory voucher of a collection dispatch
// (0 for a final one), so that deleting the dispatch removes exactly that
// voucher.
void addDispatchAdditions(Additions& a) {
    a.push_back(newTable("IADEIRS", {
        "ODENO INTEGER NOT NULL PRIMARY KEY",
        "IRSNO INTEGER NOT NULL",
    }));
    a.push_back(SchemaAddition::newColumn("IRSALIYE", "HYEVKAYNO", "INTEGER"));
}

// Enforcement files, made elsewhere in the suite and closed at the desk (a
// file's lines carry its number in THKTHS.ICRANO; a database that has the
// table keeps it), the usage classes of property declarations
// (BEYAN.KULSEK), and the declaration year and the property office's quarter
// and street of a declaration.
void addEnforcementAndPropertyAdditions(Additions& a) {
    a.push_back(newTable("ICRA", {
        "ICRANO INTEGER NOT NULL PRIMARY KEY",
        "TUR VARCHAR(1)",
        "TEKSICNO INTEGER",
        "MUKNO INTEGER",
        "TARIH DATE",
        "DURUM VARCHAR(1)",  // "K" once closed
        "KACIK VARCHAR(50)",
        "KTARIH DATE",
    }));
    a.push_back(newTable("KULSEK", {"KSKOD VARCHAR(30) NOT NULL PRIMARY KEY", "ACIK VARCHAR(50)"}));
    a.push_back(SchemaAddition::newColumn("BEYAN", "YIL", "VARCHAR(4)"));
    a.push_back(SchemaAddition::newColumn("BEYAN", "MKOD", "INTEGER"));
    a.push_back(SchemaAddition::newColumn("BEYAN", "CKOD", "INTEGER"));
}

// The archive of debts a restructuring replaced, one row per line with every
// column of the line and its header's date, kinds and dispatch number IRSNO,
// so that deleting or cancelling the restructuring brings them back exactly,
// and the restructuring numbers.
void addRestructuringAdditions(Additions& a) {
    a.push_back(newTable("ESTHK", {
        "TUR VARCHAR(1) NOT NULL", "TEKSICNO INTEGER NOT NULL", "HARNO INTEGER NOT NULL",
        "THKFISNO INTEGER", "THKTAR DATE", "THKTUR VARCHAR(1)", "THSDUR VARCHAR(1)",
        "MUKNO INTEGER", "VTAR DATE", "YIL VARCHAR(4)", "DONEM SMALLINT", "YHKOD VARCHAR(2)",
        "TUTAR DOUBLE PRECISION", "KDV DOUBLE PRECISION", "ILGNO INTEGER",
        "YFISNO INTEGER NOT NULL",
        "PRIMARY KEY (YFISNO, TEKSICNO, HARNO)",
    }));
    a.push_back(SchemaAddition::newColumn("ESTHK", "IRSNO", "INTEGER"));
    a.push_back(SchemaAddition::newGenerator(std::string(generatorName(Generator::YFISNO))));
    // The rest of each line's columns, so that the line comes back whole.
    const std::set<std::string_view> kept{"TUR",   "TEKSICNO", "HARNO", "THKFISNO", "MUKNO", "VTAR",
                                          "YIL",   "DONEM",    "YHKOD", "TUTAR",    "KDV",   "ILGNO"};
    for (const LineColumn& c : accrualLineColumns()) {
        if (!kept.contains(c.name)) a.push_back(SchemaAddition::newColumn("ESTHK", archivedLineColumn(c.name), c.type));
    }
}

// Ticket sales: the payers, ticket types and handed-out ranges the ticket
// system fills where it is used (this program writes only BLTTHK.THSNO, the
// voucher that paid a range; elsewhere they stay empty), and the work rows of
// one opening of the ticket collection screen.
void addTicketAdditions(Additions& a) {
    a.push_back(newTable("BLTMUK", {
        "MUKNO INTEGER NOT NULL PRIMARY KEY", "TEKSICNO INTEGER NOT NULL",
    }));
    a.push_back(newTable("BILET", {
        "BKOD VARCHAR(5) NOT NULL PRIMARY KEY", "ACIK VARCHAR(40)",
    }));
    a.push_back(newTable("BLTTHK", {
        "HARNO INTEGER NOT NULL PRIMARY KEY", "BKOD VARCHAR(5) NOT NULL", "BASNO INTEGER NOT NULL",
        "SONNO INTEGER NOT NULL", "TUTAR DOUBLE PRECISION NOT NULL", "THKNO INTEGER", "MUKNO INTEGER NOT NULL",
        "TARIH DATE", "THSNO INTEGER",
    }));
    a.push_back(newTable("BGECTHS", {
        "KAYNO INTEGER NOT NULL", "MUKNO INTEGER NOT NULL", "BKOD VARCHAR(5) NOT NULL", "HARNO INTEGER NOT NULL",
        "TUTAR DOUBLE PRECISION", "USRNO INTEGER", "SEC VARCHAR(1)", "BASNO INTEGER NOT NULL", "SONNO INTEGER",
        "THKNO INTEGER",
        "PRIMARY KEY (KAYNO, MUKNO, BKOD, BASNO)",
    }));
    a.push_back(SchemaAddition::newIndex("XBLTTHK1", "BLTTHK", "MUKNO"));
    // The open test of a range: is there a line of revenue type "8" that
    // names it in ILGNO? ILGNO leads: led by TUR the index would serve every
    // join on the revenue type alone, an eighth of the lines per row.
    a.push_back(SchemaAddition::newIndex("XTHKTHS5", "THKTHS", "ILGNO, TUR"));
}

struct NamedIndex {
    const char* name;
    const char* table;
    const char* columns;
};

void addIndexes(Additions& a, std::initializer_list<NamedIndex> indexes) {
    for (const NamedIndex& i : indexes) a.push_back(SchemaAddition::newIndex(i.name, i.table, i.columns));
}

// The lookups of the collection lists, the accrual lists, the registry
// searches and the cancellations; the subscriber searches and the card
// screens (a subscription by its holder, meter, card or building), a
// subscription's credit history, newest first, and the allocation checks;
// the readings of a subscription, of an accrual voucher and of each water
// bill the debt load shows.
void addLookupIndexes(Additions& a) {
    addIndexes(a, {
        {"XTHS1", "TAHSIL", "THSFISNO"}, {"XTHS3", "TAHSIL", "TEKSICNO"}, {"XTHK1", "TAHAK", "THKFISNO"},
        {"XTHKTHS1", "THKTHS", "TEKSICNO, MUKNO"}, {"XTHKTHS2", "THKTHS", "THKFISNO"},
        {"XSICIL1", "SICIL", "TCKNO"}, {"XSICIL2", "SICIL", "ADI, SOYADI"}, {"XMUKELLEF1", "MUKELLEF", "MUKNO"},
        {"XIPTAL1", "IPTAL", "THSFISNO"}, {"XTAKSIT1", "TAKSIT", "THSFISNO"},
        {"XABONE1", "ABONE", "TEKSICNO"}, {"XABONE2", "ABONE", "SAYACNO"}, {"XABONE3", "ABONE", "KARTNO"},
        {"XABONE4", "ABONE", "APT"}, {"XKREDI1", "KREDI", "ABONENO, TARIH"},
        {"XKSISLEM1", "KSISLEM", "ABONENO"}, {"XKSISLEM2", "KSISLEM", "SAYACNO"}, {"XKSISLEM3", "KSISLEM", "KARTNO"},
        {"XENDEKS1", "ENDEKS", "ABONENO, TEKSICNO"}, {"XENDEKS2", "ENDEKS", "TEKSICNO, THKFISNO"},
        {"XENDEKS3", "ENDEKS", "THKFISNO"}, {"XEENDEKS1", "EENDEKS", "ABONENO, TEKSICNO"},
    });
}

Additions buildAdditions() {
    Additions a;
    // First, so that a database it was added to says how far it came.
    a.push_back(SchemaAddition::newColumn("TANIM", kSchemaLevelColumn, "INTEGER"));
    addDeskTables(a);
    addDispatchAdditions(a);
    addEnforcementAndPropertyAdditions(a);
    addRestructuringAdditions(a);
    addTicketAdditions(a);
    addLookupIndexes(a);
    return a;
}

// The definitions row of a new database: the settings a municipality starts
// with. The suite's definitions module maintains it afterwards.
void insertDefinitions(Transaction& tr, int workYear) {
    Statement st(tr,
                 "INSERT INTO TANIM(KURUM,SUBE,ILKD,ILCEKD,BELDE,CYIL,RNK,VER,BFORM,THK,TKGOR,"
                 "UDUR,THS,TSGOR,ONIZ,GDUR,THSACK,THKACK,ENDACK,THKFRM,THSFRM,ARAFRM,YUV,GYUV,"
                 "GBHES,IZL,KADEME,KDVOR,VEZNE,GBIND,MAKDUR,KDVSEK,GBSEK,MAKNODUR,SAYTUR,"
                 "MUHFIS,TESYAZ,TMDUR) "
                 "VALUES(:KURUM,:SUBE,:ILKD,:ILCEKD,:BELDE,:CYIL,'O',:VER,'0',:THK,:TKGOR,"
                 "'0',:THS,:TSGOR,'E','T',:THSACK,:THKACK,:ENDACK,0,0,0,0,0,"
                 "'E','E','H',20,'E',0,'E','G','A','V','N',"
                 "'Y','H','E')");
    st.bind("KURUM", "Akpınar Belediyesi")
        .bind("SUBE", "Mali Hizmetler Müdürlüğü")
        .bind("ILKD", "42")
        .bind("ILCEKD", 11)
        .bind("BELDE", "Akpınar")
        .bind("VER", kSchemaVersion)
        .bind("THK", "Hüseyin Güneş")
        .bind("TKGOR", "Tahakkuk Memuru")
        .bind("THS", "Şükrü Öztürk")
        .bind("TSGOR", "Veznedar")
        .bind("THSACK", "Vezne Tahsilatı")
        .bind("THKACK", "Tahakkuk")
        .bind("ENDACK", "Endeks Okuma");
    if (workYear > 0) {
        st.bind("CYIL", QString::number(workYear));
    } else {
        st.bind("CYIL", Null{});
    }
    st.execute();
}

}  // namespace

const std::vector<LineColumn>& accrualLineColumns() {
    static const std::vector<LineColumn> columns{
        {"TEKSICNO", "INTEGER", true}, {"HARNO", "INTEGER", true}, {"THKFISNO", "INTEGER", false},
        {"TUR", "VARCHAR(1)", true}, {"MUKNO", "INTEGER", true}, {"VTAR", "DATE", false},
        {"YIL", "VARCHAR(4)", false}, {"DONEM", "SMALLINT", false}, {"TAKNO", "SMALLINT", false},
        {"YHKOD", "VARCHAR(2)", true}, {"TUTAR", "DOUBLE PRECISION", true}, {"KDV", "DOUBLE PRECISION", true},
        {"GEC", "DOUBLE PRECISION", true}, {"ILGNO", "INTEGER", false}, {"THSFISNO", "INTEGER", true},
        {"MAKNO", "INTEGER", false}, {"BELGENO", "INTEGER", false}, {"TAKFISNO", "INTEGER", false},
        {"YFISNO", "INTEGER", false}, {"YTAKNO", "INTEGER", false}, {"ICRANO", "INTEGER", false},
        {"EICRNO", "INTEGER", false}, {"ESIRNO", "INTEGER", false},
        // Carried for the suite's other modules.
        {"TEFE", "DOUBLE PRECISION", false}, {"KATS", "DOUBLE PRECISION", false},
        {"EKSILEN", "DOUBLE PRECISION", false}, {"ARTAN", "DOUBLE PRECISION", false},
        {"SUBEDEL", "DOUBLE PRECISION", false}, {"SUCTV", "DOUBLE PRECISION", false},
        {"SUTAMIR", "DOUBLE PRECISION", false}, {"SUBAKIM", "DOUBLE PRECISION", false},
        {"SUTEMFARK", "DOUBLE PRECISION", false}, {"SUMUHX", "DOUBLE PRECISION", false},
        {"ETUTAR", "DOUBLE PRECISION", false}, {"SEQ", "VARCHAR(40)", false}, {"THKACIK", "VARCHAR(40)", false},
        {"THSACIK", "VARCHAR(40)", false}, {"KISAKOD", "VARCHAR(15)", false}, {"TIP", "VARCHAR(2)", false},
        {"TURKOD", "VARCHAR(3)", false}, {"THK_NO", "INTEGER", false}, {"SIRA", "INTEGER", false},
        {"BASVURUID", "INTEGER", false}, {"M_GRUP", "SMALLINT", false}, {"THKTAR", "DATE", false},
        {"IPTAL", "VARCHAR(1)", false}, {"ETAK", "VARCHAR(10)", false}, {"TAK", "VARCHAR(10)", false},
    };
    return columns;
}

std::string archivedLineColumn(std::string_view lineColumn) {
    if (lineColumn == "YFISNO") return "HYFISNO";
    if (lineColumn == "THKTAR") return "HTHKTAR";
    return std::string(lineColumn);
}

const std::vector<std::string>& schemaStatements() {
    static const std::vector<std::string> statements = buildSchema();
    return statements;
}

const std::vector<SchemaAddition>& programAdditions() {
    static const std::vector<SchemaAddition> additions = buildAdditions();
    return additions;
}

int schemaLevel(Transaction& tr) {
    if (!isPresent(tr, programAdditions().front())) return 0;
    Statement st(tr, std::string("SELECT ") + kSchemaLevelColumn + " FROM TANIM");
    if (!st.atMostOne() || st.isNull(0)) return 0;
    return st.integer(0);
}

SchemaUpgrade upgradeSchema(Database& db, const std::function<void(const std::string&)>& added) {
    SchemaUpgrade upgrade;
    upgrade.sweepIntervalBefore = switchOffAutomaticSweep(db);
    {
        Transaction tr(db, {.readOnly = true});
        upgrade.levelBefore = schemaLevel(tr);
    }
    upgrade.added = addMissing(db, programAdditions(), added);
    upgrade.levelAfter = upgrade.levelBefore;
    if (upgrade.levelBefore >= kSchemaLevel) return upgrade;  // a later program's level stays
    {
        Transaction tr(db, {.lockTimeoutSeconds = 10});
        Statement st(tr, std::string("UPDATE TANIM SET ") + kSchemaLevelColumn + "=:NEW WHERE COALESCE(" +
                             kSchemaLevelColumn + ",0)=:OLD");
        st.bind("NEW", kSchemaLevel).bind("OLD", upgrade.levelBefore);
        if (st.execute() == 1) {
            tr.commit();
            upgrade.levelAfter = kSchemaLevel;
            return upgrade;
        }
    }
    // Another run recorded a level meanwhile, or there is no definitions row.
    Transaction tr(db, {.readOnly = true});
    upgrade.levelAfter = schemaLevel(tr);
    if (upgrade.levelAfter < kSchemaLevel) throw DbError("TANIM", "düzey kaydedilemedi: tanım satırı yok");
    return upgrade;
}

void createSchema(Database& db) { createSchema(db, 0); }

void createSchema(Database& db, int workYear) {
    {
        Transaction ddl(db);
        for (const std::string& sql : schemaStatements()) executeImmediate(ddl, sql);
        // Tables exist for data statements only once their DDL is committed.
        ddl.commit();
    }
    {
        Transaction tr(db);
        insertDefinitions(tr, workYear);
        tr.commit();
    }
    // What this program adds, as an existing database gets it.
    (void)upgradeSchema(db);
}

std::string databaseFileName(int year) { return "MRX" + std::to_string(year) + ".GDB"; }

}  // namespace mrx::data
