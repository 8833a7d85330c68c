// The registry record's whole save against a real database: the checks in
// their order under both TCKONT values, the drawn number in all three rows,
// missing identity and address rows, a failure after SICIL, two desks
// saving the same identity number at once, and the texts that are cut or
// refused.

#include <QDate>
#include <QThread>

#include <thread>

#include "common/names.h"
#include "registry/record/sicil_lists.h"
#include "registry/record/sicil_save.h"
#include "sicil_fixture.h"

namespace mrx::registry::test {
namespace {

using mrx::test::execute;

// Builds a fresh record from the session's definitions with the three fields every save checks. A
// positive `typedNo` stands for a registry number the operator typed; 0 leaves TEKSICNO for the
// save to draw, which gives 101 here because the fixture sets GEN_TEKSICNO to 100.
SicilRecord newRecord(const session::Definitions& d, const QString& adi, const QString& soyadi,
                      const QString& tckno, int typedNo = 0) {
    SicilRecord r = SicilRecord::fresh(d);
    r.set(QStringLiteral("ADI"), adi);
    r.set(QStringLiteral("SOYADI"), soyadi);
    r.set(QStringLiteral("TCKNO"), tckno);
    if (typedNo > 0) r.set(QStringLiteral("TEKSICNO"), typedNo);
    return r;
}

// One row of the ordered-check table. `message` null means the save must succeed and add exactly
// one SICIL row; otherwise `message` is the expected refusal and `focus` the name of the edit that
// must take the focus.
struct CheckCase {
    const char* why;
    const char* TCKONT;
    const char* ADI;
    const char* SOYADI;
    const char* TCKNO;
    int typedNo;
    const char* message;  // nullptr: saved
    const char* focus;
};

// The table order matters: the refusals run first on the two fixture rows, then the successful
// cases each add one row. A failing early case therefore shifts every count after it.
TEST_F(SicilTest, TheSaveChecksInTheirOrder) {
    // Each refusal row gets past the checks before it and trips the next one. "  " counts as an
    // empty name. Typed number 1 together with the taken number 11111111110 yields
    // kRegistryNoTaken, so the registry number is checked before the identity number. Under TCKONT
    // "H" an empty or shared identity number is accepted.
    const CheckCase cases[] = {
        {"everything empty: the name first", "E", "", "", "", 0, kNameEmpty, "ADI"},
        {"blanks are empty", "E", "  ", "B", "3", 0, kNameEmpty, "ADI"},
        {"then the surname", "E", "A", " ", "", 0, kSurnameEmpty, "SOYADI"},
        {"then the identity number", "E", "A", "B", "  ", 0, kIdentityEmpty, "TCKNO"},
        {"a typed registry number before the identity number", "E", "A", "B", "11111111110", 1, kRegistryNoTaken,
         "TEKSICNO"},
        {"a typed number that exists, TCKONT H", "H", "A", "B", "", 2, kRegistryNoTaken, "TEKSICNO"},
        {"an identity number another record has", "E", "A", "B", "11111111110", 0, kIdentityTaken, "TCKNO"},
        {"TCKONT H: no identity number needed", "H", "A", "B", "", 0, nullptr, nullptr},
        {"TCKONT H: two records may share one number", "H", "A", "B", "11111111110", 0, nullptr, nullptr},
        {"a new number under a typed registry number", "E", "A", "B", "33333333330", 50, nullptr, nullptr},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Counted per case because the successful cases earlier in the loop have already added
        // rows.
        const std::int64_t before = scalar("SELECT COUNT(*) FROM SICIL");
        SicilRecord r = newRecord(session.definitions, QString::fromUtf8(c.ADI), QString::fromUtf8(c.SOYADI),
                                  QString::fromUtf8(c.TCKNO), c.typedNo);
        SaveRules rules;
        rules.TCKONT = QString::fromUtf8(c.TCKONT);
        // Only `rules.TCKONT` changes between cases; the other SaveRules members keep their
        // defaults.
        const SaveVerdict v = saveRecord(db.db(), r, rules);
        if (c.message) {
            EXPECT_EQ(v.message, QString::fromUtf8(c.message));
            EXPECT_EQ(v.focus, QString::fromUtf8(c.focus));
            // A refusal must write nothing, so the count stays at its value from before the save.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL"), before);
        } else {
            EXPECT_TRUE(v.saved()) << v.message.toStdString();
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL"), before + 1);
            // A typed number is kept as the record's number rather than replaced by a drawn one:
            // 50 stays 50.
            if (c.typedNo > 0) {
                EXPECT_EQ(r.teksicno(), c.typedNo);
            }
        }
    }
}

// With the generator at 100, the first drawn number is 101, and it must reach SICIL, KIMLIK and
// ADRES alike. TANIM's ILKD '06', ILCEKD 2 and BELDE 'MERKEZ' must appear as the identity row's
// province and district, and in both halves of the address row (E… and I… columns).
TEST_F(SicilTest, AnEmptyNumberIsDrawnIntoAllThreeRowsWithTheDefaults) {
    SicilRecord r = newRecord(session.definitions, "MEHMET", "DEMİR", "44444444440");
    ASSERT_TRUE(saveRecord(db.db(), r, {}).saved());
    EXPECT_EQ(r.teksicno(), 101);
    // Once the rows are written, the record is no longer treated as new.
    EXPECT_FALSE(r.isNew());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=101 AND TUR='G' AND ADI='MEHMET'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE TEKSICNO=101 AND CINS='E' AND DIN='İ' AND UY='TC'"
                     " AND ILKOD='06' AND ILCE=2"),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=101 AND EIL='06' AND IIL='06' AND EILCE=2"
                     " AND IILCE=2 AND EBELDE='MERKEZ' AND IBELDE='MERKEZ'"),
              1);
}

// In the fixture, record 2 has a SICIL row only. Setting identity and address fields must create
// its KIMLIK and ADRES rows, and its own stored TCKNO must not trip the identity-taken check.
TEST_F(SicilTest, ARecordWithoutIdentityAndAddressRowsIsChanged) {
    SicilRecord r = [&] {
        data::Transaction tr(db.db());
        return SicilRecord::load(tr, 2);
    }();
    EXPECT_FALSE(r.hasRow("KIMLIK"));
    EXPECT_FALSE(r.hasRow("ADRES"));
    r.set(QStringLiteral("ANA"), QStringLiteral("HATİCE"));
    r.set(QStringLiteral("EMAH"), QStringLiteral("BAHÇELİEVLER"));
    r.set(QStringLiteral("DTAR"), QDate(1970, 3, 5));
    // Its own identity number is no reason to refuse it.
    ASSERT_TRUE(saveRecord(db.db(), r, {}).saved());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE TEKSICNO=2 AND ANA='HATİCE' AND DTAR='1970-03-05'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=2 AND EMAH='BAHÇELİEVLER'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=2 AND TCKNO='22222222220'"), 1);
}

// Record 1 has all three rows. Setting EILCE to an empty QString stores NULL while EMAH stays
// 'KIZILAY', and the KIMLIK count of 1 shows the save updated the identity row rather than adding
// a second one.
TEST_F(SicilTest, AChangedRecordKeepsItsStoredRowsInStep) {
    SicilRecord r = [&] {
        data::Transaction tr(db.db());
        return SicilRecord::load(tr, 1);
    }();
    EXPECT_EQ(r.text(QStringLiteral("ANA")), QStringLiteral("FATMA"));
    EXPECT_EQ(r.value(QStringLiteral("EILCE")).toInt(), 1);
    r.set(QStringLiteral("SOYADI"), QStringLiteral("YILMAZER"));
    r.set(QStringLiteral("EILCE"), QString());
    ASSERT_TRUE(saveRecord(db.db(), r, {}).saved());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE SOYADI='YILMAZER'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=1 AND EILCE IS NULL AND EMAH='KIZILAY'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK"), 1);
}

// A save writes the columns changed since the record was read and leaves
// the others as stored, also what another desk wrote into them meanwhile.
TEST_F(SicilTest, ASaveWritesOnlyTheColumnsItChanged) {
    // The read is committed before the three outside UPDATEs. The record therefore still holds the
    // old BABA, ANA, KAN and EMAH values while the stored rows have moved on.
    data::Transaction reading(db.db());
    SicilRecord r = SicilRecord::load(reading, 1);
    reading.commit();
    execute(db.db(), "UPDATE SICIL SET BABA='HASAN' WHERE TEKSICNO=1");
    execute(db.db(), "UPDATE KIMLIK SET ANA='HATİCE',KAN='9' WHERE TEKSICNO=1");
    execute(db.db(), "UPDATE ADRES SET EMAH='ESENTEPE' WHERE TEKSICNO=1");
    // Only SOYADI, CINS and EILCE are changed here. The checks below expect BABA 'HASAN', ANA
    // 'HATİCE', KAN '9' and EMAH 'ESENTEPE' from the outside writes to survive the save.
    r.set(QStringLiteral("SOYADI"), QStringLiteral("YILMAZER"));
    r.set(QStringLiteral("CINS"), QStringLiteral("K"));
    r.set(QStringLiteral("EILCE"), QString());
    ASSERT_TRUE(saveRecord(db.db(), r, {}).saved());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=1 AND SOYADI='YILMAZER' AND BABA='HASAN'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE TEKSICNO=1 AND CINS='K' AND ANA='HATİCE' AND KAN='9'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=1 AND EILCE IS NULL AND EMAH='ESENTEPE'"), 1);
}

// The trigger makes every ADRES insert raise an exception. Because SICIL and KIMLIK are written
// earlier in the same save, the zero counts afterwards show all three tables roll back together.
TEST_F(SicilTest, AFailureAfterSicilLeavesNoRowAndTheEditsForAnotherTry) {
    execute(db.db(), "CREATE EXCEPTION ADRES_DOLU 'adres yazilamadi'");
    execute(db.db(), "CREATE TRIGGER ADRES_BOZUK FOR ADRES BEFORE INSERT AS BEGIN EXCEPTION ADRES_DOLU; END");
    SicilRecord r = newRecord(session.definitions, "CAN", "ÖZ", "55555555550");
    r.set(QStringLiteral("ANA"), QStringLiteral("SEVİM"));
    // The database failure comes out as a thrown data::DbError, not as a refusing SaveVerdict.
    EXPECT_THROW((void)saveRecord(db.db(), r, {}), data::DbError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TCKNO='55555555550'"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE ANA='SEVİM'"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO>2"), 0);
    // The record stays new and keeps 101. The retry after the trigger is dropped therefore inserts
    // all three rows under 101.
    EXPECT_TRUE(r.isNew());
    EXPECT_EQ(r.teksicno(), 101);  // the drawn number stays with the record

    execute(db.db(), "DROP TRIGGER ADRES_BOZUK");
    ASSERT_TRUE(saveRecord(db.db(), r, {}).saved());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIK WHERE TEKSICNO=101 AND ANA='SEVİM'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADRES WHERE TEKSICNO=101"), 1);
}

// Desk A holds its save open after every write; desk B saves the same new
// identity number meanwhile on a connection of its own.
TEST_F(SicilTest, TwoDesksSavingOneIdentityNumberAtOnce) {
    // A second connection to the same database, standing for another desk.
    data::Database other = db.attachAgain();
    SicilRecord a = newRecord(session.definitions, "ALİ", "KAYA", "66666666660");
    SicilRecord b = newRecord(session.definitions, "VELİ", "KAYA", "66666666660");
    SaveVerdict verdictB;
    std::thread deskB;
    SaveRules rulesA;
    // Runs inside A's save after its writes and before its commit. B starts on its own thread
    // while A still holds its writes. After A commits, B must refuse with kIdentityTaken on TCKNO,
    // leaving a single row for 66666666660.
    rulesA.beforeCommit = [&] {
        deskB = std::thread([&] { verdictB = saveRecord(other, b, {}); });
        QThread::msleep(500);  // B reaches the lock row and waits there
    };
    const SaveVerdict verdictA = saveRecord(db.db(), a, rulesA);
    // Joined before reading `verdictB`, which B's thread writes through the by-reference capture.
    // `b` and `other` must also outlive that thread.
    deskB.join();
    EXPECT_TRUE(verdictA.saved());
    EXPECT_EQ(verdictB.message, QString::fromUtf8(kIdentityTaken));
    EXPECT_EQ(verdictB.focus, QStringLiteral("TCKNO"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE TCKNO='66666666660'"), 1);
}

TEST_F(SicilTest, TextsAreCutToTheirColumnsAndForeignLettersRefused) {
    // Cutting happens in set, before any save: 30 'A's become 25, the 15-character TCKNO keeps its
    // first 11 characters, and "Kadın" for CINS keeps only "K".
    SicilRecord r = newRecord(session.definitions, QString(30, QLatin1Char('A')), "ŞAHİN", "77777777770");
    EXPECT_EQ(r.text(QStringLiteral("ADI")).size(), 25);
    r.set(QStringLiteral("TCKNO"), QStringLiteral("777777777701234"));
    EXPECT_EQ(r.text(QStringLiteral("TCKNO")), QStringLiteral("77777777770"));
    r.set(QStringLiteral("CINS"), QStringLiteral("Kadın"));
    EXPECT_EQ(r.text(QStringLiteral("CINS")), QStringLiteral("K"));
    // The Greek Ω is refused at save with the focus on OSOYAD. This happens before a number is
    // drawn, so teksicno stays 0 and SICIL keeps the fixture's two rows.
    r.set(QStringLiteral("OSOYAD"), QStringLiteral("ΩMEGA"));
    const SaveVerdict v = saveRecord(db.db(), r, {});
    EXPECT_EQ(v.message, QString::fromUtf8(kForeignLetters));
    EXPECT_EQ(v.focus, QStringLiteral("OSOYAD"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL"), 2);
    EXPECT_EQ(r.teksicno(), 0);  // refused before a number was drawn

    // With OSOYAD changed to Turkish letters, the same record saves, and the stored ADI is the
    // 25-character cut.
    r.set(QStringLiteral("OSOYAD"), QStringLiteral("ÇAĞLAR"));
    ASSERT_TRUE(saveRecord(db.db(), r, {}).saved());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL WHERE ADI='" + std::string(25, 'A') + "'"), 1);
}

// A control character in a name (typed, pasted or read from a file) is
// refused before anything is written, the name's edit taking the focus.
TEST_F(SicilTest, ControlCharactersInNamesAreRefused) {
    // Each case puts one control character into one name column: tab, line feed, ESC, carriage
    // return, DEL (0x7F) and the C1 character 0x85.
    const struct {
        const char* column;
        QString value;
    } cases[] = {
        {"ADI", QStringLiteral("AL\tİ")},
        {"SOYADI", QStringLiteral("KAYA\n")},
        {"KURUM", QStringLiteral("DENEME") + QChar(0x1B) + QStringLiteral(" A.Ş.")},
        {"BABA", QStringLiteral("HASAN\r")},
        {"ANA", QChar(0x7F) + QStringLiteral("AYŞE")},
        {"OSOYAD", QStringLiteral("DEMİR") + QChar(0x85)},  // C1 "next line"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // A fresh record on each turn, so only the column under test carries a bad value and the
        // refusal's focus must point at it.
        SicilRecord r = newRecord(session.definitions, "ALİ", "KAYA", "99999999990");
        r.set(QLatin1String(c.column), c.value);
        const SaveVerdict v = saveRecord(db.db(), r, {});
        EXPECT_EQ(v.message, QString::fromUtf8(kControlInName));
        EXPECT_EQ(v.focus, QLatin1String(c.column));
        EXPECT_EQ(r.teksicno(), 0);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SICIL"), 2);
    // addOccupation refuses a control character with the same message, and MESLEK keeps the
    // fixture's two rows.
    const OccupationVerdict job = addOccupation(db.db(), QStringLiteral("MEMUR\t2"));
    EXPECT_EQ(job.message, QString::fromUtf8(kControlInName));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MESLEK"), 2);
}

// The session overload takes the occupation's name for the audit row. ACIK joins "Ad:", the name,
// a space and the surname, with "Türü:G" following the surname directly, then " Mes:" and the
// occupation. KAYNO1 carries the drawn 101.
TEST_F(SicilTest, TheSessionSaveWritesItsAuditRow) {
    SicilRecord r = newRecord(session.definitions, "ZEYNEP", "ARSLAN", "88888888880");
    r.set(QStringLiteral("MESKOD"), 1);
    ASSERT_TRUE(saveRecord(session, r, QStringLiteral("MEMUR")).saved());
    data::Transaction tr(db.db());
    data::Statement audit(tr, "SELECT ACIK,BOLUM,TUR,KAYNO1,KAYNO2 FROM IZLEM");
    audit.one();
    EXPECT_EQ(audit.text("ACIK"), QStringLiteral("Ad:ZEYNEP ARSLANTürü:G Mes:MEMUR"));
    EXPECT_EQ(audit.text("BOLUM"), QStringLiteral("SICIL KAY"));
    EXPECT_EQ(audit.text("TUR"), QStringLiteral("Y"));
    EXPECT_EQ(audit.integer("KAYNO1"), 101);
    EXPECT_EQ(audit.integer("KAYNO2"), 0);
}

// The cases run in order across two connections. With GEN_MESKOD at 2, "ŞOFÖR" gets 3. The same
// name from the other connection is refused, as is the fixture's "ÇİFTÇİ". "Şoför" differs only in
// case and gets 4, so MESLEK ends with four rows. Refusals return MESKOD 0, and successes return
// an empty message.
TEST_F(SicilTest, OccupationsAddedFromTwoDesks) {
    data::Database other = db.attachAgain();
    struct Case {
        const char* why;
        data::Database* desk;
        QString name;
        QString message;
        int MESKOD;
    };
    const Case cases[] = {
        {"empty", &db.db(), QStringLiteral("  "), QString::fromUtf8(kOccupationEmpty), 0},
        {"a foreign letter", &db.db(), QStringLiteral("ΩMEGA"), QString::fromUtf8(kForeignLetters), 0},
        {"a new name", &db.db(), QStringLiteral("ŞOFÖR"), QString(), 3},
        {"the same name at another desk", &other, QStringLiteral("ŞOFÖR"), QString::fromUtf8(kOccupationTaken), 0},
        {"a stored name", &other, QStringLiteral("ÇİFTÇİ"), QString::fromUtf8(kOccupationTaken), 0},
        {"another case is another name", &other, QStringLiteral("Şoför"), QString(), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const OccupationVerdict v = addOccupation(*c.desk, c.name);
        EXPECT_EQ(v.message, c.message);
        EXPECT_EQ(v.MESKOD, c.MESKOD);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MESLEK"), 4);
}

TEST_F(SicilTest, ListsAndLabels) {
    data::Transaction tr(db.db());
    const std::vector<CodeName> jobs = occupations(tr);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].name, QStringLiteral("MEMUR"));  // ordered by the server's collation of the name
    // Ankara ('06') has two districts in the fixture, and the one with code "1" comes first; İzmir
    // ('35') has one.
    const std::vector<CodeName> ankara = districts(tr, QStringLiteral("06"));
    ASSERT_EQ(ankara.size(), 2u);
    EXPECT_EQ(ankara[0].code, QStringLiteral("1"));
    EXPECT_EQ(districts(tr, QStringLiteral("35")).size(), 1u);
    EXPECT_EQ(provinces(tr).size(), 2u);

    // codeItem turns a stored code into its list text, such as MHALI '3' as "3-Boşanmış" or TUR
    // 'K' as "Kamu". A code the list lacks, like KAN '9', gives an empty string.
    EXPECT_EQ(codeItem(QStringLiteral("MHALI"), QStringLiteral("3")), QStringLiteral("3-Boşanmış"));
    EXPECT_EQ(codeItem(QStringLiteral("TUR"), QStringLiteral("K")), QStringLiteral("Kamu"));
    EXPECT_EQ(codeItem(QStringLiteral("KAN"), QStringLiteral("9")), QString());
    // For TUR "G", the body label is empty and hidden. "T" and "K" rename the name label " Yetkili
    // Adı" and show a firm or institution label. The leading space is part of each text.
    const struct {
        const char* tur;
        const char* name;
        const char* body;
        bool shown;
    } labels[] = {{"G", " Adı", "", false}, {"T", " Yetkili Adı", " Firma Adı", true},
                  {"K", " Yetkili Adı", " Kurum Adı", true}};
    for (const auto& l : labels) {
        const NameLabels n = nameLabels(QString::fromUtf8(l.tur));
        EXPECT_EQ(n.name, QString::fromUtf8(l.name));
        EXPECT_EQ(n.body, QString::fromUtf8(l.body));
        EXPECT_EQ(n.bodyShown, l.shown);
    }
}

}  // namespace
}  // namespace mrx::registry::test
