/*
 * Tests the entry screen's action helpers against the fixture database: which buttons a user's
 * rights enable, who may change an internet payment, whether a deposit refund is still due, and
 * whether the collection vouchers on screen match their paid lines. Rights and refund rows are
 * written inside a transaction and read back by the functions under test in that same transaction.
 * ButtonsByRights keeps its cases apart by giving each one its own HNO, while DepositRefund rolls
 * each case back. Every table labels its failures with SCOPED_TRACE or a streamed case name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desk/entry/entry_actions.h"
#include "entry_fixture.h"

namespace mrx::desk::test {
namespace {

// Empty subclass, so each test here gets the fixture's freshly filled temporary database.
class EntryActionsTest : public EntryFixture {};

// Flat copy of the six button flags, so that a whole set compares with the defaulted == and prints
// through PrintTo.
struct Buttons {
    bool add, change, remove, addRecord, changeRecord, openAccrual;
    friend bool operator==(const Buttons&, const Buttons&) = default;
};

// Aggregate initialisation is positional, so these fields must follow the declaration order of
// Buttons.
Buttons flat(const EntryButtons& b) {
    return {b.add, b.change, b.remove, b.addRecord, b.changeRecord, b.openAccrual};
}

// gtest uses this to print a mismatch; bools stream as 0/1, so a set prints as six digits, for
// example 111000 when only add, change and remove are enabled.
void PrintTo(const Buttons& b, std::ostream* os) {
    *os << b.add << b.change << b.remove << b.addRecord << b.changeRecord << b.openAccrual;
}

TEST_F(EntryActionsTest, ButtonsByRights) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // KOD,G,K,D,S
        Buttons expected;
    };
    const std::vector<Case> cases = {
        {"no rows at all", {}, {false, false, false, false, false, false}},
        {"collections only", {"'21','E','E','E','E'"}, {true, true, true, false, false, false}},
        {"add without change or delete", {"'21','E','E','H','H'"}, {true, false, false, false, false, false}},
        {"registry right 1 decides", {"'1','E','E','H','H'", "'201','E','H','E','H'"},
         {false, false, false, true, false, false}},
        // Right 1 without a K letter hands the decision to right 201.
        {"registry right 201 decides", {"'1','E','','E','H'", "'201','E','E','E','H'"},
         {false, false, false, true, true, false}},
        {"accrual screen by right 11 D", {"'11','E','H','E','H'"}, {false, false, false, false, false, true}},
    };
    // One transaction serves every case and is never committed, so the fixture's database keeps
    // none of the inserted rights.
    data::Transaction tr(db.db());
    int hno = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new HNO (1, 2, ...), because the rows of earlier cases stay in the open
        // transaction and would otherwise mix into the next case's rights.
        ++hno;
        for (const std::string& row : c.rows) {
            // The row text is spliced in after HNO, so it must hold quoted KOD,G,K,D,S values in
            // that order.
            data::executeImmediate(tr, "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (" + std::to_string(hno) + "," +
                                           row + ")");
        }
        session::Rights rights;
        // Reads the rights of this HNO through the same transaction, so it sees the uncommitted
        // inserts.
        rights.RIGHTSAKTAR(tr, hno);
        EXPECT_EQ(flat(entryButtons(rights, true)), c.expected);
        // With false as the second argument, every button is enabled whatever the rights are, even
        // for the case with no rows.
        EXPECT_EQ(flat(entryButtons(rights, false)), (Buttons{true, true, true, true, true, true}));
    }
}

TEST(InternetChange, OnlyTheLoggedInServiceUser) {
    const QString refusal = "DİKKAT! Internet Ödemelerini Değiştiremezsiniz.";
    struct Case {
        const char* odtur;
        bool loggedIn;
        const char* user;
        const char* service;
        bool refused;
    };
    // A refusal needs ODTUR "W", and then only a logged-in user whose name equals a non-empty
    // service name is let through; for example W, true, AHMET, DORVA is refused because the names
    // differ.
    const std::vector<Case> cases = {
        {"N", false, "", "DORVA", false},      // not an internet payment
        {"W", true, "DORVA", "DORVA", false},
        {"W", true, "AHMET", "DORVA", true},
        {"W", false, "DORVA", "DORVA", true},  // login off: the remembered name proves nothing
        {"W", true, "", "", true},             // no service user named
        {"W", true, "SERVIS", "SERVIS", false},
    };
    for (const Case& c : cases) {
        // An allowed change returns an empty QString, and a refusal returns exactly this text.
        EXPECT_EQ(internetChangeRefusal(c.odtur, c.loggedIn, c.user, c.service), c.refused ? refusal : QString())
            << c.odtur << c.loggedIn << c.user << "/" << c.service;
    }
}

TEST_F(EntryActionsTest, DepositRefund) {
    struct Case {
        const char* name;
        const char* dhkod;
        std::vector<const char*> refunds;  // ODEME amounts, in ODENO order
        int mukno;
        const char* message;
    };
    const char* none = "İade edilecek depozito bulunmamaktadır.";
    // The cases pin down the rule: with an empty DHKOD the missing-definition message comes first;
    // for subscriber 7001 a first refund row of 29.5 gives the nothing-to-refund text, while 10
    // leaves the message empty; 7003 gives that text with no rows at all.
    const std::vector<Case> cases = {
        {"no deposit account", "", {}, 7001, "Depozito Hesap Kodu Tanımı Yapılmamış."},
        {"deposit not yet paid back", "09", {}, 7001, ""},
        {"partly paid back", "09", {"10"}, 7001, ""},
        {"paid back", "09", {"29.5"}, 7001, none},
        // The first refund row counts, not their sum.
        {"first row below, later rows above", "09", {"10", "40"}, 7001, ""},
        {"subscriber without a water line", "09", {}, 7003, none},
    };
    // ODENO keeps rising and is never reset, so within a case the ODEME rows get the order the
    // refunds field describes.
    int odeno = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh transaction per case, rolled back at the end, keeps the TANIM update and the
        // ODEME rows to this case alone.
        data::Transaction tr(db.db());
        // The UPDATE has no WHERE clause, so every TANIM row gets this DHKOD, including the empty
        // one.
        data::executeImmediate(tr, "UPDATE TANIM SET DHKOD='" + std::string(c.dhkod) + "'");
        for (const char* amount : c.refunds) {
            data::executeImmediate(tr, "INSERT INTO ODEME (TUR,TEKSICNO,MUKNO,ODENO,TUTAR) VALUES ('1',9003," +
                                           std::to_string(c.mukno) + "," + std::to_string(++odeno) + "," + amount +
                                           ")");
        }
        const DepositRefund r = depositRefund(tr, kWaterRecord, c.mukno);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        // DHKOD is checked only when no message came back, and then it must be the configured
        // "09".
        if (r.message.isEmpty()) {
            EXPECT_EQ(r.DHKOD, "09");
        }
        tr.rollback();
    }
}

TEST_F(EntryActionsTest, VoucherCheck) {
    data::Transaction tr(db.db());
    // Voucher 601 paid a line with VAT and surcharge, 600 a property line.
    data::executeImmediate(tr, "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                               " VALUES (9001,20,105,'6',55,'12',10,1.8,0.5,601)");
    data::executeImmediate(tr, "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                               " VALUES (9001,21,102,'2',56,'20',10,0,0,600)");
    // Units are ten-thousandths of a lira, as the 601 case shows: 123000 matches 10 + 1,8 VAT +
    // 0,5 surcharge.
    const auto row = [](int fisno, std::int64_t units, const char* thstur = "N") {
        CollectionRow r;
        r.THSFISNO = fisno;
        r.TUTAR = Money::fromUnits(units);
        r.THSTUR = QString::fromUtf8(thstur);
        return r;
    };
    const QString ok = "Hata Bululunamadı";
    const QString bad = "Hatalı Fiş";
    struct Case {
        const char* name;
        std::vector<CollectionRow> shown;
        QString expected;
    };
    // Vouchers 501 and 88 pay fixture lines of 25 and 15 lira; 249900 is 100 units, one kuruş,
    // short; 999 pays nothing; THSTUR "İ" rows are skipped; 600 pays only a TUR '2' line, which is
    // left out of the check.
    const std::vector<Case> cases = {
        {"nothing shown", {}, ok},
        {"amounts match", {row(501, 250000), row(88, 150000)}, ok},
        {"principal, VAT and surcharge", {row(601, 123000)}, ok},
        {"a kuruş short", {row(88, 150000), row(501, 249900)}, bad},
        {"no paid lines", {row(999, 50000)}, bad},
        {"cancelled vouchers are skipped", {row(999, 50000, "İ"), row(88, 150000)}, ok},
        {"property lines are not counted", {row(600, 100000)}, bad},
    };
    // The cases share one transaction and insert nothing, so they cannot affect each other.
    for (const Case& c : cases) EXPECT_EQ(voucherCheck(tr, kRecord, c.shown), c.expected) << c.name;
    // The same voucher 501 fails under kOther, because the lines it paid belong to kRecord.
    EXPECT_EQ(voucherCheck(tr, kOther, {row(501, 250000)}), bad);  // another record's lines
}

}  // namespace
}  // namespace mrx::desk::test
