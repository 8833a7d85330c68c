/*
 * Builds the accounting database from a fixed list of CREATE statements. The list covers four
 * voucher tables made from two shared column templates, the lookup tables and four generators.
 * After those statements, createAccountingSchema inserts the single TANIM row and applies the
 * program's own additions through upgradeAccountingSchema, which can also run alone against an
 * existing file. loadAccountingDemo needs that TANIM row, because its UPDATE changes existing rows
 * and inserts none.
 */
#include "accounting/accounting_schema.h"

#include "data/services.h"
#include "data/statement.h"

namespace mrx::accounting {

namespace {

// The columns of a voucher header; final and preparatory vouchers share them.
std::string voucherHeader(const std::string& table) {
    // KAYNO alone is the key. YEVNO defaults to 0 and cannot be null, so a header inserted without
    // it reads as unnumbered.
    return "CREATE TABLE " + table +
           " (KAYNO INTEGER NOT NULL PRIMARY KEY, YEVNO INTEGER DEFAULT 0 NOT NULL, "
           "YEVTAR VARCHAR(10), FISTUR VARCHAR(1), ACIK VARCHAR(100), MTUR VARCHAR(1), "
           "CKOD INTEGER, BRMKOD VARCHAR(10), TAH NUMERIC(15,2), "
           "TADSOY VARCHAR(30), TGOR VARCHAR(30), HADSOY VARCHAR(30), HGOR VARCHAR(30), "
           "MYET VARCHAR(30), MYETUNV VARCHAR(30), YIL VARCHAR(4))";
}

// The lines of a voucher, keyed on their header's KAYNO and line number.
std::string voucherLines(const std::string& table) {
    // The key is (KAYNO, HARNO), so a header may own many lines but each HARNO only once. BORC and
    // ALACAK default to 0 and are never null.
    return "CREATE TABLE " + table +
           " (KAYNO INTEGER NOT NULL, HARNO INTEGER NOT NULL, HKOD VARCHAR(25), "
           "BORC NUMERIC(15,2) DEFAULT 0 NOT NULL, ALACAK NUMERIC(15,2) DEFAULT 0 NOT NULL, "
           "YIL VARCHAR(4), PRIMARY KEY (KAYNO, HARNO))";
}

}  // namespace

const std::vector<std::string>& accountingSchemaStatements() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. createAccountingSchema runs the statements in this order, tables before generators.
    static const std::vector<std::string> ddl{
        voucherHeader("YEVMIYE"),
        voucherHeader("HYEVMIYE"),
        voucherLines("MUHHAR"),
        voucherLines("HMUHHAR"),
        "CREATE TABLE TESMUZ (TESNO INTEGER NOT NULL PRIMARY KEY, KAYNO INTEGER, "
        "TUTAR NUMERIC(15,2), BANKA VARCHAR(25), SUBE VARCHAR(25), BANHES VARCHAR(34), "
        "KIMYAT VARCHAR(60), TESNED VARCHAR(100), TARIH VARCHAR(10), BANKOD VARCHAR(10), "
        "SIRNO INTEGER, YIL VARCHAR(4))",
        "CREATE TABLE BANKA (YIL VARCHAR(4) NOT NULL, HESKOD VARCHAR(18) NOT NULL, "
        "BANKA VARCHAR(40), BANKOD VARCHAR(10), BANSUB VARCHAR(40), BANHES VARCHAR(34), "
        "PRIMARY KEY (YIL, HESKOD))",
        "CREATE TABLE BIRIM (YIL VARCHAR(4) NOT NULL, BKOD VARCHAR(10) NOT NULL, BIRIM VARCHAR(60), "
        "TADSOY VARCHAR(30), TGOR VARCHAR(30), HADSOY VARCHAR(30), HGOR VARCHAR(30), "
        "PRIMARY KEY (YIL, BKOD))",
        "CREATE TABLE CARI (CKOD INTEGER NOT NULL PRIMARY KEY, CARI VARCHAR(60))",
        "CREATE TABLE TANIM (SAY VARCHAR(30), SUNV VARCHAR(30), TMDUR VARCHAR(1))",
        "CREATE GENERATOR GEN_YEVKAYNO",
        "CREATE GENERATOR GEN_HYEVKAYNO",
        "CREATE GENERATOR GEN_YEVNO",
        "CREATE GENERATOR GEN_TESNO",
    };
    return ddl;
}

const std::vector<data::SchemaAddition>& accountingAdditions() {
    // A bank's delivery notes, for the next note's sequence number.
    static const std::vector<data::SchemaAddition> additions{
        data::SchemaAddition::newIndex("XTESMUZ1", "TESMUZ", "BANKOD, SIRNO"),
    };
    return additions;
}

std::vector<std::string> upgradeAccountingSchema(data::Database& db,
                                                 const std::function<void(const std::string&)>& added) {
    (void)data::switchOffAutomaticSweep(db);
    // The `added` callback goes straight to addMissing. createAccountingSchema passes none and
    // ignores the returned names.
    return data::addMissing(db, accountingAdditions(), added);
}

void createAccountingSchema(data::Database& db) {
    {
        // One transaction carries every statement. Each commitRetaining leaves `tr` usable for the
        // next statement and for the TANIM insert.
        data::Transaction tr(db);
        for (const std::string& sql : accountingSchemaStatements()) {
            data::executeImmediate(tr, sql);
            tr.commitRetaining();  // a table is usable once its creation is committed
        }
        // TANIM has no key, so this relies on a fresh database. A second run would leave two rows,
        // and the demo's UPDATE would change both.
        data::executeImmediate(tr, "INSERT INTO TANIM (SAY, SUNV, TMDUR) VALUES ('', '', 'H')");
        tr.commit();
    }
    (void)upgradeAccountingSchema(db);
}

namespace {

struct Bank {
    const char* heskod;
    const char* name;
    const char* code;
    const char* branch;
    const char* account;
};

struct Unit {
    const char* code;
    const char* name;
    const char* first;
    const char* firstTitle;
    const char* second;
    const char* secondTitle;
};

constexpr Bank kBanks[] = {
    {"102.01.01", "Ziraat Bankası", "01", "Merkez Şubesi", "TR12 0001 0000 0000 1234 5678 01"},
    {"102.01.02", "Halk Bankası", "02", "Çarşı Şubesi", "TR34 0001 2000 0000 8765 4321 02"},
    {"102.01.03", "Vakıflar Bankası", "03", "Cumhuriyet Şubesi", "TR56 0001 5000 0000 1122 3344 03"},
};

constexpr Unit kUnits[] = {
    {"01", "Mali Hizmetler Müdürlüğü", "Ayşe KARA", "Gelir Şefi", "Mehmet ÖZTÜRK", "Mali Hizmetler Müdürü"},
    {"02", "Su ve Kanalizasyon Müdürlüğü", "Hasan ÇELİK", "Abone Şefi", "Fatma ŞAHİN", "Su İşleri Müdürü"},
    {"03", "Emlak ve İstimlak Müdürlüğü", "İbrahim DEMİR", "Emlak Şefi", "Zeynep AYDIN", "Emlak Müdürü"},
};

constexpr const char* kCurrentAccounts[] = {"Vezne Tahsilatları", "Tahsildar Teslimleri", "Banka Tahsilatları",
                                            "Posta Çeki Tahsilatları"};

}  // namespace

// Everything goes in one transaction committed at the end. `year` is bound as text (2024 becomes
// "2024"). CARI has no year column, so loading a second year into the same file reuses CKOD 1 to
// 4.
void loadAccountingDemo(data::Database& db, int year) {
    const QString yil = QString::number(year);
    data::Transaction tr(db);
    data::Statement bank(tr,
                         "INSERT INTO BANKA (YIL, HESKOD, BANKA, BANKOD, BANSUB, BANHES) "
                         "VALUES (:YL, :HK, :BA, :BK, :BS, :BH)");
    // Each statement is prepared once. Every pass rebinds all its parameters, so no value carries
    // over from the previous row.
    for (const Bank& b : kBanks) {
        bank.bind("YL", yil).bind("HK", QString::fromUtf8(b.heskod)).bind("BA", QString::fromUtf8(b.name));
        bank.bind("BK", QString::fromUtf8(b.code)).bind("BS", QString::fromUtf8(b.branch));
        bank.bind("BH", QString::fromUtf8(b.account)).execute();
    }
    data::Statement unit(tr,
                         "INSERT INTO BIRIM (YIL, BKOD, BIRIM, TADSOY, TGOR, HADSOY, HGOR) "
                         "VALUES (:YL, :BK, :BI, :TA, :TG, :HA, :HG)");
    for (const Unit& u : kUnits) {
        unit.bind("YL", yil).bind("BK", QString::fromUtf8(u.code)).bind("BI", QString::fromUtf8(u.name));
        unit.bind("TA", QString::fromUtf8(u.first)).bind("TG", QString::fromUtf8(u.firstTitle));
        unit.bind("HA", QString::fromUtf8(u.second)).bind("HG", QString::fromUtf8(u.secondTitle)).execute();
    }
    data::Statement account(tr, "INSERT INTO CARI (CKOD, CARI) VALUES (:CK, :CA)");
    int code = 1;
    for (const char* name : kCurrentAccounts) account.bind("CK", code++).bind("CA", QString::fromUtf8(name)).execute();
    // With no WHERE clause, every TANIM row gets the officer and TMDUR 'E', replacing the 'H'
    // written at creation.
    data::Statement(tr, "UPDATE TANIM SET SAY = :SAY, SUNV = :SUNV, TMDUR = 'E'")
        .bind("SAY", QStringLiteral("Kemal YURT"))
        .bind("SUNV", QStringLiteral("Muhasebe Yetkilisi"))
        .execute();
    tr.commit();
}

}  // namespace mrx::accounting
