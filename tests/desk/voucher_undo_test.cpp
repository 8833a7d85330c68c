// Cancelling and deleting recorded collections on a real database: what is
// refused writes nothing; what goes through leaves the books whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

#include "desk/undo_fixture.h"
#include "session/rights_rules.h"

namespace mrx::desk {
namespace {

using test::UndoTest;

enum class Act { Cancel, Delete };

class Refusals;

struct RefusalCase {
    const char* name;
    Act act;
    int THSFISNO;
    std::function<void(Refusals&)> before;  // what makes it refused
    QString listedKind;  // the kind the list showed; empty: as recorded
    QString message;
    bool askedFirst;  // the refusal comes before the question
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public UndoTest, public testing::WithParamInterface<RefusalCase> {
public:
    void run(const std::string& sql) { test::exec(db.db(), sql); }
    void rights(const std::string& udur) { useRights(udur); }
};

// Each refusal says its message, before the question where the list already
// knows, and in the action itself whatever the list showed; nothing is
// written.
TEST_P(Refusals, WriteNothing) {
    const RefusalCase& c = GetParam();
    c.before(*this);
    UndoTarget t = target(c.THSFISNO);
    if (!c.listedKind.isEmpty()) t.THSTUR = c.listedKind;
    const QStringList before = test::books(db.db());
    VoucherUndo undo(session);
    const QString first = c.act == Act::Cancel ? undo.cancelRefusal(t) : undo.deleteRefusal(t);
    EXPECT_EQ(first, c.askedFirst ? c.message : QString());
    const UndoResult r = c.act == Act::Cancel ? undo.cancel(t) : undo.remove(t);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(test::books(db.db()), before);
}

const QString kNoRight = QString::fromUtf8(session::kNoPermissionMessage);
const auto kNothing = [](Refusals&) {};
const auto kTransferred = [](Refusals& fx) {
    fx.run("UPDATE TAHSIL SET IRSNO=7 WHERE THSFISNO IN (501,502) AND MUKNO=55");
    fx.run("INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR) VALUES (7,'2026','2',191)");
};

INSTANTIATE_TEST_SUITE_P(
    Undo, Refusals,
    testing::Values(
        RefusalCase{"CancelCancelled", Act::Cancel, 503, kNothing, {}, VoucherUndo::kCancelledAlready, true},
        // The list still shows it as a collection; the voucher was cancelled meanwhile.
        RefusalCase{"CancelCancelledMeanwhile", Act::Cancel, 503, kNothing, "N", VoucherUndo::kCancelledAlready,
                    false},
        // One of its two rows is transferred.
        RefusalCase{"CancelTransferred", Act::Cancel, 501, kTransferred, {}, VoucherUndo::kTransferredNoCancel,
                    true},
        RefusalCase{"CancelTransferredInstalment", Act::Cancel, 502, kTransferred, {},
                    VoucherUndo::kTransferredNoCancel, true},
        RefusalCase{"DeleteTransferred", Act::Delete, 501, kTransferred, {}, VoucherUndo::kTransferredNoDelete,
                    true},
        RefusalCase{"DeleteInternet", Act::Delete, 501,
                    [](Refusals& fx) { fx.run("UPDATE TAHSIL SET ODTUR='W' WHERE THSFISNO=501"); },
                    {}, VoucherUndo::kInternetNoDelete, true},
        RefusalCase{"CancelWithoutRight18", Act::Cancel, 501,
                    [](Refusals& fx) {
                        fx.run("UPDATE RIGHTS SET S='H' WHERE KOD='18'");
                        fx.rights("1");
                    },
                    {}, kNoRight, true},
        // With login off nobody may cancel.
        RefusalCase{"CancelLoginOff", Act::Cancel, 501, [](Refusals& fx) { fx.rights("0"); },
                    {}, kNoRight, true},
        RefusalCase{"DeleteWithoutRight21", Act::Delete, 501,
                    [](Refusals& fx) {
                        fx.run("UPDATE RIGHTS SET S='H' WHERE KOD='21'");
                        fx.rights("1");
                    },
                    {}, kNoRight, true}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// The list still shows a voucher another desk deleted meanwhile.
TEST_F(UndoTest, DeleteOfAVoucherGoneMeanwhileWritesNothing) {
    const UndoTarget t = target(501);
    test::exec(db.db(), "DELETE FROM TAHSIL WHERE THSFISNO=501");
    test::exec(db.db(), "UPDATE THKTHS SET THSFISNO=0,MAKNO=0 WHERE THSFISNO=501 AND THKFISNO>0");
    test::exec(db.db(), "DELETE FROM THKTHS WHERE THSFISNO=501");
    const QStringList before = test::books(db.db());
    for (const bool cancel : {true, false}) {
        VoucherUndo undo(session);
        const UndoResult r = cancel ? undo.cancel(t) : undo.remove(t);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.message, VoucherUndo::kNotFound);
    }
    EXPECT_EQ(test::books(db.db()), before);
}

TEST_F(UndoTest, CancelKeepsAVoidVoucherAndReleasesItsLines) {
    const UndoResult r = VoucherUndo(session).cancel(target(501));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_FALSE(r.receiptGivenBack);
    // Both rows stay, void, with their numbers.
    EXPECT_EQ(rows("SELECT MUKNO,THSTUR,ACIK,TUTAR,MAKNO,ODTUR,VEZNO FROM TAHSIL WHERE THSFISNO=501 ORDER BY MUKNO"),
              QStringList({"55|İ|İPTAL|0|40|N|1|", "56|İ|İPTAL|0|40|N|1|"}));
    // One IPTAL row per line it had paid, the free line's too.
    EXPECT_EQ(rows("SELECT TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO FROM IPTAL WHERE THSFISNO=501"
                   " ORDER BY HARNO"),
              QStringList({"6|100|8001|5011|55|501|40|", "6|100|8001|5012|55|501|40|", "6|0|8001|5013|56|501|40|"}));
    // The accrual lines are open debt again, the surcharge kept; the free line is gone.
    EXPECT_EQ(rows("SELECT HARNO,THSFISNO,MAKNO,BELGENO,GEC FROM THKTHS WHERE HARNO IN (5011,5012,5013) ORDER BY HARNO"),
              QStringList({"5011|0|0|0|0|", "5012|0|0|0|10|"}));
    EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41);
    EXPECT_EQ(rows("SELECT BOLUM,TUR,KAYNO1,KAYNO2,ACIK FROM IZLEM"),
              QStringList({"İPTAL|S|8001|501|Abone No:8001 Fiş No:501 MakNo:40 Tarih:15.03.2026 Tutar:180,00|"}));
    // Cancelled once, not twice.
    const UndoResult again = VoucherUndo(session).cancel(target(501));
    EXPECT_EQ(again.message, VoucherUndo::kCancelledAlready);
}

TEST_F(UndoTest, DeleteTakesTheVoucherOutAndReleasesItsLines) {
    const UndoResult r = VoucherUndo(session).remove(target(501));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=501"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPTAL WHERE THSFISNO=501"), 0);
    EXPECT_EQ(rows("SELECT HARNO,THSFISNO,MAKNO,BELGENO,GEC FROM THKTHS WHERE HARNO IN (5011,5012,5013) ORDER BY HARNO"),
              QStringList({"5011|0|0|0|0|", "5012|0|0|0|10|"}));
    // Receipt 40 was not the desk's last one.
    EXPECT_FALSE(r.receiptGivenBack);
    EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41);
    EXPECT_EQ(rows("SELECT BOLUM,TUR,KAYNO1,KAYNO2 FROM IZLEM"), QStringList({"TAHSİLAT|S|8001|501|"}));
}

struct InstalmentCase {
    const char* name;
    Act act;
    int THSFISNO;
    QStringList instalments;  // TAKNO|THSFISNO|MAKNO of plan 900 afterwards
    QStringList iptal;        // IPTAL rows of the voucher
};

void PrintTo(const InstalmentCase& c, std::ostream* os) { *os << c.name; }

class Instalments : public UndoTest, public testing::WithParamInterface<InstalmentCase> {};

// Whichever instalment voucher goes, its instalments open again and with
// them every line of the plan, also when the other voucher closed them.
TEST_P(Instalments, ReopenThePlan) {
    const InstalmentCase& c = GetParam();
    VoucherUndo undo(session);
    const UndoResult r = c.act == Act::Cancel ? undo.cancel(target(c.THSFISNO)) : undo.remove(target(c.THSFISNO));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(rows("SELECT TAKNO,THSFISNO,MAKNO FROM TAKSIT WHERE TAKFISNO=900 ORDER BY TAKNO"), c.instalments);
    EXPECT_EQ(rows("SELECT HARNO,THSFISNO,MAKNO FROM THKTHS WHERE TAKFISNO=900 ORDER BY HARNO"),
              QStringList({"9001|0|0|", "9002|0|0|"}));
    EXPECT_EQ(rows("SELECT TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO FROM IPTAL WHERE THSFISNO=" +
                   std::to_string(c.THSFISNO) + " ORDER BY HARNO"),
              c.iptal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=" + std::to_string(c.THSFISNO)),
              c.act == Act::Cancel ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, Instalments,
    testing::Values(
        InstalmentCase{"CancelTheClosingVoucher", Act::Cancel, 502, {"1|480|38|", "2|0|0|", "3|0|0|"},
                       {"6|900|8001|2|55|502|39|", "6|900|8001|3|55|502|39|"}},
        InstalmentCase{"DeleteTheClosingVoucher", Act::Delete, 502, {"1|480|38|", "2|0|0|", "3|0|0|"}, {}},
        // Voucher 480 paid an instalment but not the plan's lines.
        InstalmentCase{"CancelAnEarlierVoucher", Act::Cancel, 480, {"1|0|0|", "2|502|39|", "3|502|39|"},
                       {"6|900|8001|1|55|480|38|"}},
        InstalmentCase{"DeleteAnEarlierVoucher", Act::Delete, 480, {"1|0|0|", "2|502|39|", "3|502|39|"}, {}}),
    [](const testing::TestParamInfo<InstalmentCase>& p) { return std::string(p.param.name); });

// Plan 900's line 9003 paid by collection 504 (the collection screen offers
// lines held under a plan): an instalment voucher going reopens its own
// instalments and the plan lines an instalment voucher closed, never a line
// another collection paid. That line breaks, on purpose, the two rules that
// tie a plan's lines to its instalments; the rest of the ledger is checked.
class PlanLinePaidByACollection : public UndoTest, public testing::WithParamInterface<std::pair<Act, int>> {
protected:
    void SetUp() override {
        UndoTest::SetUp();
        test::exec(db.db(),
                   "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,"
                   "MAKNO,BELGENO,TAKFISNO) VALUES (8001,9003,300,'6',55,'2025-09-01','2025',3,'12',15,0,0,504,36,0,900)");
        test::exec(db.db(),
                   "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,"
                   "THSTUR,BELGENO,VEZ,IRSNO) VALUES ('6',8001,504,'2026-02-01',55,'N','Memur','Genel Tahsilat',1,"
                   "'AB12',1,15,36,'N',0,'E',0)");
    }
    void TearDown() override {
        static const std::string_view kTiedToInstalments[] = {
            "line of an instalment plan paid by a voucher other than an instalment one",
            "plan line closed while an instalment of its plan is open"};
        std::vector<mrx::test::CountRule> rules;
        for (const mrx::test::CountRule& r : mrx::test::ledgerRules()) {
            if (std::find(std::begin(kTiedToInstalments), std::end(kTiedToInstalments), r.what) ==
                std::end(kTiedToInstalments))
                rules.push_back(r);
        }
        data::Transaction tr(db.db());
        mrx::test::expectNoRowBreaks(tr, rules);
        mrx::test::expectControlFindsNothing(tr);
    }
};

TEST_P(PlanLinePaidByACollection, StaysPaidWhenAnInstalmentVoucherGoes) {
    const auto [act, thsfisno] = GetParam();
    VoucherUndo undo(session);
    const UndoResult r = act == Act::Cancel ? undo.cancel(target(thsfisno)) : undo.remove(target(thsfisno));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(rows("SELECT HARNO,THSFISNO,MAKNO FROM THKTHS WHERE TAKFISNO=900 ORDER BY HARNO"),
              QStringList({"9001|0|0|", "9002|0|0|", "9003|504|36|"}));
}

INSTANTIATE_TEST_SUITE_P(Undo, PlanLinePaidByACollection,
                         testing::Values(std::pair{Act::Cancel, 480}, std::pair{Act::Delete, 480},
                                         std::pair{Act::Cancel, 502}, std::pair{Act::Delete, 502}),
                         [](const testing::TestParamInfo<std::pair<Act, int>>& p) {
                             return std::string(p.param.first == Act::Cancel ? "Cancel" : "Delete") +
                                    std::to_string(p.param.second);
                         });

TEST_F(UndoTest, DeletingACancelledVoucherRemovesItsIptalRows) {
    const UndoResult r = VoucherUndo(session).remove(target(503));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=503"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPTAL WHERE THSFISNO=503"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE HARNO IN (5031,5032) AND THSFISNO=0"), 2);
}

TEST_F(UndoTest, ACancelledCollectionCanStillBeDeleted) {
    ASSERT_TRUE(VoucherUndo(session).cancel(target(501)).done);
    const UndoResult r = VoucherUndo(session).remove(target(501));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=501"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPTAL WHERE THSFISNO=501"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM"), 2);
}

struct GiveBackCase {
    const char* name;
    const char* odtur;
    int vezno;
    int makno;
    const char* numbering;  // MAKNODUR
    int desk1, desk2;       // the counters afterwards
};

void PrintTo(const GiveBackCase& c, std::ostream* os) { *os << c.name; }

class GiveBack : public UndoTest, public testing::WithParamInterface<GiveBackCase> {};

TEST_P(GiveBack, OnlyThisDesksLastCountedReceipt) {
    const GiveBackCase& c = GetParam();
    setTanim(std::string("MAKNODUR='") + c.numbering + "'");
    session.TANIMOKU();
    test::insertOneLineCollection(db.db(), 510, c.odtur, c.vezno, c.makno);
    session.run.MAKNO = 41;
    const UndoResult r = VoucherUndo(session).remove(target(510));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), c.desk1);
    EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=2"), c.desk2);
    EXPECT_EQ(r.receiptGivenBack, c.desk1 == 40);
    EXPECT_EQ(session.run.MAKNO, c.desk1);  // what the screens show
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=510"), 0);
}

INSTANTIATE_TEST_SUITE_P(Undo, GiveBack,
                         testing::Values(GiveBackCase{"OwnLastCash", "N", 1, 41, "V", 40, 60},
                                         GiveBackCase{"OwnLastCard", "K", 1, 41, "V", 40, 60},
                                         GiveBackCase{"OwnLastBank", "B", 1, 41, "V", 40, 60},
                                         GiveBackCase{"OlderReceipt", "N", 1, 35, "V", 41, 60},
                                         // Desk 2's last receipt deleted at desk 1: neither counter moves.
                                         GiveBackCase{"AnotherDesksVoucher", "N", 2, 60, "V", 41, 60},
                                         // An offset takes no receipt from the counter.
                                         GiveBackCase{"Offset", "M", 1, 41, "V", 41, 60},
                                         // The shared generator never goes back.
                                         GiveBackCase{"SharedGenerator", "N", 1, 41, "G", 41, 60}),
                         [](const testing::TestParamInfo<GiveBackCase>& p) { return std::string(p.param.name); });

// Two collections of the desk carry its last receipt number (a number typed
// twice): deleting one leaves the counter on the other.
TEST_F(UndoTest, ACounterStaysWhileAnotherCollectionCarriesTheNumber) {
    test::insertOneLineCollection(db.db(), 510, "N", 1, 41);
    test::insertOneLineCollection(db.db(), 511, "K", 1, 41);
    const UndoResult r = VoucherUndo(session).remove(target(510));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_FALSE(r.receiptGivenBack);
    EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41);
}

// A failing statement takes back only the action: what the main
// transaction held before it stays.
TEST_F(UndoTest, AFailureTakesBackOnlyTheAction) {
    test::exec(db.db(), "CREATE EXCEPTION NO_IPTAL 'iptal yok'");
    test::exec(db.db(),
               "CREATE TRIGGER IPTAL_BI FOR IPTAL BEFORE INSERT AS BEGIN IF (NEW.HARNO=5013) THEN EXCEPTION NO_IPTAL; END");
    session.IBTransaction1().commit();
    session.IBTransaction1().start();
    data::executeImmediate(session.IBTransaction1(), "UPDATE SICIL SET ADI='Veli' WHERE TEKSICNO=8001");
    const QStringList before = test::books(db.db());
    const UndoResult r = VoucherUndo(session).cancel(target(501));
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.message.startsWith(VoucherUndo::kFailure)) << r.message.toStdString();
    EXPECT_EQ(test::books(db.db()), before);
    // The earlier work is still there to commit.
    session.IBTransaction1().commitRetaining();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SICIL WHERE ADI='Veli'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=501 AND THSTUR='N'"), 2);
}

}  // namespace
}  // namespace mrx::desk
