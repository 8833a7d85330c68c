// The instalment collection on a real database: the offered instalments,
// picking, the numbers of a new voucher, the close of a paid plan, the
// change of a recorded voucher and two desks at once.

#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <thread>

#include "desk/debts/debt_load.h"
#include "session/rights_rules.h"
#include "desk/instalment_fixture.h"
#include "support/lock_wait.h"

namespace mrx::desk {
namespace {

using test::InstalmentTest;
using test::m;

TEST_F(InstalmentTest, OpeningOffersTheOpenInstalmentsByTypeAndDueDate) {
    InstalmentWork& w = open();
    EXPECT_TRUE(w.error().isEmpty()) << w.error().toStdString();
    EXPECT_EQ(w.voucher().EACIK, QStringLiteral("TAKSİT TAHSİLATI"));
    EXPECT_EQ(w.voucher().ODTUR, QStringLiteral("N"));
    EXPECT_TRUE(w.voucher().ENUMBER.isEmpty());
    const std::vector<InstalmentRow> rows = w.offered();
    ASSERT_EQ(rows.size(), 4u);
    const std::pair<int, int> order[] = {{61, 1}, {60, 1}, {60, 2}, {60, 3}};
    Money total, surcharges;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].TAKFISNO, order[i].first) << i;
        EXPECT_EQ(rows[i].TAKNO, order[i].second) << i;
        total += rows[i].TOPLAM();
        surcharges += rows[i].GEC;
    }
    // Only the two instalments overdue on the payment day bear a surcharge.
    EXPECT_EQ(rows[0].GEC, Money());
    EXPECT_GT(rows[1].GEC, Money());
    EXPECT_GT(rows[2].GEC, Money());
    EXPECT_EQ(rows[3].GEC, Money());
    EXPECT_EQ(w.offeredTotal(), total);
    EXPECT_EQ(w.offeredSurcharge(), surcharges);
    EXPECT_EQ(total - surcharges, m("130,00"));
    EXPECT_EQ(w.offered(QStringLiteral("2")).size(), 1u);
}

TEST_F(InstalmentTest, PickingMovesAnInstalmentBetweenTheListsAndBack) {
    InstalmentWork& w = open();
    const int kayno = kaynoOf(w, 60, 1);
    const Money gec = w.offered()[1].GEC;
    ASSERT_TRUE(w.pick(kayno).done);
    EXPECT_EQ(w.offered().size(), 3u);
    ASSERT_EQ(w.picked().size(), 1u);
    EXPECT_EQ(w.picked()[0].TAKNO, 1);
    EXPECT_EQ(w.picked()[0].TAKFISNO, 60);
    EXPECT_EQ(w.pickedTotals().TUTAR, m("30,00"));
    EXPECT_EQ(w.pickedTotals().GEC, gec);
    // The surcharge set by hand, cleared, and computed again for the payment day.
    ASSERT_TRUE(w.setSurcharge(kayno, m("1,25")).done);
    EXPECT_EQ(w.pickedTotals().GEC, m("1,25"));
    ASSERT_TRUE(w.computeSurcharges(QDate(2026, 3, 15)).done);
    EXPECT_EQ(w.pickedTotals().GEC, gec);
    ASSERT_TRUE(w.unpick(kayno).done);
    EXPECT_TRUE(w.picked().empty());
    EXPECT_EQ(w.offered().size(), 4u);
}

struct PlanLoadCase {
    const char* name;
    const char* THSDUR;  // of the plan's accrual voucher: "A" line voucher, "T" whole voucher
    bool heldInInstalments;
    bool offered;
};

void PrintTo(const PlanLoadCase& c, std::ostream* os) { *os << c.name; }

class CollectionLoadOfPlans : public InstalmentTest, public testing::WithParamInterface<PlanLoadCase> {};

// The collection screen offers a plan's accrual lines only while the plan
// has no instalment rows: those are collected by instalment.
TEST_P(CollectionLoadOfPlans, OffersAPlansLinesOnlyWithoutInstalmentRows) {
    const PlanLoadCase& c = GetParam();
    test::exec(db.db(), std::string("UPDATE TAHAK SET THSDUR='") + c.THSDUR + "' WHERE THKFISNO=302");
    if (!c.heldInInstalments) test::exec(db.db(), "DELETE FROM TAKSIT WHERE TAKFISNO=61");
    data::Transaction tr(db.db());
    WorkArea area(tr);
    LoadRequest rq;
    rq.TEKSICNO = test::kRecord;
    rq.ETAR = QDate(2026, 3, 15);
    rq.now = test::instalmentMoment();
    rq.THKTHSPK = session.run.THKTHSPK;
    rq.TAHAKPK = session.run.TAHAKPK;
    const SurchargeRules rules = session::loadSurchargeRules(tr, {"A", 0, {}});
    const LoadOutcome out = THKDOLDUR(tr, area.GECNO(), rq, rules);
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    data::Statement st(tr, "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G AND THKFISNO=:T");
    st.bind("G", area.GECNO()).bind("T", 302).one();
    EXPECT_EQ(st.integer(0), c.offered ? 1 : 0);
    st.close();
    // Plan 60 always has its instalment rows: its line 3011 (voucher 301) is never offered.
    data::Statement plan60(tr, "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G AND THKFISNO=301");
    plan60.bind("G", area.GECNO()).one();
    EXPECT_EQ(plan60.integer(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Instalments, CollectionLoadOfPlans,
                         testing::Values(PlanLoadCase{"LineVoucherInInstalments", "A", true, false},
                                         PlanLoadCase{"LineVoucherWithoutInstalments", "A", false, true},
                                         PlanLoadCase{"WholeVoucherInInstalments", "T", true, false},
                                         PlanLoadCase{"WholeVoucherWithoutInstalments", "T", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct NumberCase {
    const char* name;
    const char* ODTUR;
    const char* typed;      // the number box
    const char* MAKNODUR;   // "V" desk counter, "G" generator (set to 500)
    int MAKNO;
    int BELGENO;            // -1: the next "B" document number
    int counter;            // the desk's counter afterwards
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class InstalmentNumbers : public InstalmentTest, public testing::WithParamInterface<NumberCase> {};

// "Nakit" and "Kredi Kartı" take a receipt number (drawn when the box is
// empty), the others a document number (drawn from the payment type's
// counter when empty) and receipt number 0. The desk's counter never stays
// below a receipt number the desk gave.
TEST_P(InstalmentNumbers, NumberOfTheBoxByPaymentType) {
    const NumberCase& c = GetParam();
    useDefinitions(std::string("MAKNODUR='") + c.MAKNODUR + "'");
    test::exec(db.db(), "SET GENERATOR GEN_MAKNO TO 500");
    const std::int64_t nextBank = scalar("SELECT COALESCE(MAX(BELGENO),0)+1 FROM TAHSIL WHERE ODTUR='B'");
    open();
    pick(60, 1);
    const RecordingResult r = record(input(*work, QString::fromUtf8(c.ODTUR), QString::fromUtf8(c.typed)));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    const int belgeno = c.BELGENO < 0 ? static_cast<int>(nextBank) : c.BELGENO;
    EXPECT_EQ(r.MAKNO, c.MAKNO);
    EXPECT_EQ(r.BELGENO, belgeno);
    const std::string voucher = std::to_string(r.THSFISNO);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE THSTUR='T' AND THSFISNO=" + voucher + " AND MAKNO=" +
                     std::to_string(c.MAKNO) + " AND BELGENO=" + std::to_string(belgeno) + " AND ODTUR='" + c.ODTUR +
                     "'"),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKSIT WHERE TAKFISNO=60 AND TAKNO=1 AND THSFISNO=" + voucher +
                     " AND MAKNO=" + std::to_string(c.MAKNO) + " AND BELGENO=" + std::to_string(belgeno)),
              1);
    EXPECT_EQ(scalar("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), c.counter);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IZLEM WHERE TUR='Y' AND KAYNO1=" + voucher +
                     " AND KAYNO2=" + std::to_string(c.BELGENO == 0 ? c.MAKNO : belgeno)),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Instalments, InstalmentNumbers,
    testing::Values(NumberCase{"CashDrawnFromTheDesk", "N", "", "V", 42, 0, 42},
                    NumberCase{"CashDrawnFromTheGenerator", "N", "", "G", 501, 0, 501},
                    NumberCase{"CashTypedAboveTheCounter", "N", "77", "V", 77, 0, 77},
                    NumberCase{"CashTypedWithTheGenerator", "N", "77", "G", 77, 0, 77},
                    NumberCase{"CashTypedBelowTheCounter", "N", "30", "V", 30, 0, 41},
                    NumberCase{"CardDrawnFromTheDesk", "K", "", "V", 42, 0, 42},
                    NumberCase{"CardDrawnFromTheGenerator", "K", "", "G", 501, 0, 501},
                    NumberCase{"CardTyped", "K", "77", "V", 77, 0, 77},
                    NumberCase{"BankDrawn", "B", "", "V", 0, -1, 41},
                    NumberCase{"BankDrawnWithTheGenerator", "B", "", "G", 0, -1, 41},
                    NumberCase{"BankTyped", "B", "300", "V", 0, 300, 41},
                    NumberCase{"BankTypedWithTheGenerator", "B", "300", "G", 0, 300, 41}),
    [](const auto& p) { return std::string(p.param.name); });

// Refusals write nothing: not a voucher, not a stamp, not a counter step.
TEST_F(InstalmentTest, RefusalsWriteNothing) {
    open();
    RecordingResult r = record(input(*work));
    EXPECT_EQ(r.message, CollectionRecording::kNothingPicked);
    pick(60, 1);
    // Receipt 12 of voucher 77 was given at this desk this year.
    r = record(input(*work, QStringLiteral("N"), QStringLiteral("12")));
    EXPECT_EQ(r.message, QStringLiteral("DİKKAT! Bu Makbuz Numarası Kullanılmıştır.."));
    r = record(input(*work, QStringLiteral("N"), QStringLiteral("1x")));
    EXPECT_EQ(r.message, CollectionRecording::kBadNumber);
    r = record(input(*work, QStringLiteral("W")));
    EXPECT_EQ(r.message, CollectionRecording::kBadPaymentType);
    useDefinitions("UDUR='1'");
    test::exec(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (5,'21','E','H','E','H')");
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 5);
    r = record(input(*work));
    EXPECT_EQ(r.message, QString::fromUtf8(session::kNoPermissionMessage));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO<>77"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKSIT WHERE THSFISNO<>0"), 0);
    EXPECT_EQ(scalar("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IZLEM"), 0);
}

struct PlanCloseCase {
    const char* name;
    std::vector<int> before;  // instalments of plan 60 paid by an earlier voucher
    std::vector<int> now;     // paid by this one
    bool closed;
};

void PrintTo(const PlanCloseCase& c, std::ostream* os) { *os << c.name; }

class PlanClose : public InstalmentTest, public testing::WithParamInterface<PlanCloseCase> {};

// The plan's accrual lines are closed by the voucher that pays its last
// open instalment, and only then; the other plan's line stays open.
TEST_P(PlanClose, TheLastOpenInstalmentClosesThePlansLines) {
    const PlanCloseCase& c = GetParam();
    auto instalments = [](const std::vector<int>& taknos) {
        std::vector<std::pair<int, int>> picks;
        for (int takno : taknos) picks.emplace_back(60, takno);
        return picks;
    };
    if (!c.before.empty()) {
        ASSERT_TRUE(pay(instalments(c.before)).done);
    }
    const RecordingResult r = pay(instalments(c.now));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(openPlanLines(60), c.closed ? 0 : 1);
    EXPECT_EQ(scalar("SELECT THSFISNO FROM THKTHS WHERE HARNO=3011"), c.closed ? r.THSFISNO : 0);
    EXPECT_EQ(scalar("SELECT MAKNO FROM THKTHS WHERE HARNO=3011"), c.closed ? r.MAKNO : 0);
    EXPECT_EQ(openPlanLines(61), 1);
}

INSTANTIATE_TEST_SUITE_P(Instalments, PlanClose,
                         testing::Values(PlanCloseCase{"FirstOfThree", {}, {1}, false},
                                         PlanCloseCase{"TwoOfThree", {}, {1, 2}, false},
                                         PlanCloseCase{"AllThree", {}, {1, 2, 3}, true},
                                         PlanCloseCase{"TheLastAfterTheOthers", {1, 2}, {3}, true},
                                         PlanCloseCase{"TheOverdueOnesLast", {3}, {1, 2}, true},
                                         PlanCloseCase{"OneLeftOpen", {1}, {3}, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A voucher of two revenue types: its change keeps each row's own total of
// the instalments it paid, and the new number goes onto the voucher, its
// instalments and the plan line it closed.
TEST_F(InstalmentTest, ChangingATwoGroupVoucherKeepsEachRowsTotal) {
    const RecordingResult paid = pay({{60, 1}, {61, 1}});
    ASSERT_TRUE(paid.done) << paid.message.toStdString();
    const std::string voucher = std::to_string(paid.THSFISNO);
    const Money typeSix = amount("SELECT TUTAR FROM TAHSIL WHERE TUR='6' AND THSFISNO=" + voucher);
    EXPECT_GT(typeSix, m("30,00"));  // with the surcharge
    EXPECT_EQ(amount("SELECT TUTAR FROM TAHSIL WHERE TUR='2' AND THSFISNO=" + voucher), m("50,00"));
    EXPECT_EQ(openPlanLines(61), 0);

    InstalmentWork& w = open(1, paid.THSFISNO);
    EXPECT_TRUE(w.error().isEmpty());
    EXPECT_EQ(w.voucher().EFISNO, paid.THSFISNO);
    EXPECT_EQ(w.voucher().ENUMBER, QString::number(paid.MAKNO));
    EXPECT_EQ(w.picked().size(), 2u);
    EXPECT_EQ(w.pickedTotals().TOPLAM(), typeSix + m("50,00"));
    // The lists are closed in a change.
    EXPECT_FALSE(w.pick(kaynoOf(w, 60, 2)).done);
    EXPECT_FALSE(w.computeSurcharges(QDate(2026, 3, 15)).done);

    InstalmentInput in = input(w, QStringLiteral("B"), QStringLiteral("900"));
    in.Tag = 1;
    in.handOver.THSFISNO = paid.THSFISNO;
    in.openedMAKNO = w.openedMAKNO();
    in.voucher.EACIK = QStringLiteral("Havale");
    const RecordingResult changed = record(in);
    ASSERT_TRUE(changed.done) << changed.message.toStdString();
    EXPECT_EQ(amount("SELECT TUTAR FROM TAHSIL WHERE TUR='6' AND THSFISNO=" + voucher), typeSix);
    EXPECT_EQ(amount("SELECT TUTAR FROM TAHSIL WHERE TUR='2' AND THSFISNO=" + voucher), m("50,00"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE ODTUR='B' AND BELGENO=900 AND MAKNO=0 AND ACIK='Havale'"
                     " AND THSFISNO=" + voucher),
              2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKSIT WHERE BELGENO=900 AND MAKNO=0 AND THSFISNO=" + voucher), 2);
    EXPECT_EQ(scalar("SELECT BELGENO FROM THKTHS WHERE HARNO=3021"), 900);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IZLEM WHERE TUR='D' AND KAYNO2=900 AND KAYNO1=" + voucher), 1);
}

struct ChangeNumberCase {
    const char* name;
    const char* ODTUR;   // the payment type chosen on the change
    const char* number;  // the box
    int MAKNO, BELGENO;
};

void PrintTo(const ChangeNumberCase& c, std::ostream* os) { *os << c.name; }

class InstalmentChangeNumbers : public InstalmentTest, public testing::WithParamInterface<ChangeNumberCase> {};

// The box is the receipt number for "Nakit" and "Kredi Kartı" and the
// document number for the others; an unchanged receipt number is not
// tested again, a changed one moves the desk's counter up when above it.
TEST_P(InstalmentChangeNumbers, TheBoxByPaymentType) {
    const ChangeNumberCase& c = GetParam();
    const RecordingResult paid = pay({{60, 1}});
    ASSERT_TRUE(paid.done) << paid.message.toStdString();
    ASSERT_EQ(paid.MAKNO, 42);
    InstalmentWork& w = open(1, paid.THSFISNO);
    InstalmentInput in = input(w, QString::fromUtf8(c.ODTUR), QString::fromUtf8(c.number));
    in.Tag = 1;
    in.handOver.THSFISNO = paid.THSFISNO;
    in.openedMAKNO = w.openedMAKNO();
    const RecordingResult r = record(in);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    const std::string voucher = std::to_string(paid.THSFISNO);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE ODTUR='" + std::string(c.ODTUR) + "' AND MAKNO=" +
                     std::to_string(c.MAKNO) + " AND BELGENO=" + std::to_string(c.BELGENO) +
                     " AND THSFISNO=" + voucher),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKSIT WHERE MAKNO=" + std::to_string(c.MAKNO) + " AND BELGENO=" +
                     std::to_string(c.BELGENO) + " AND THSFISNO=" + voucher),
              1);
    EXPECT_EQ(scalar("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), std::max(42, c.MAKNO));
}

INSTANTIATE_TEST_SUITE_P(Instalments, InstalmentChangeNumbers,
                         testing::Values(ChangeNumberCase{"CashKeepsItsNumber", "N", "42", 42, 0},
                                         ChangeNumberCase{"CardKeepsTheReceiptNumber", "K", "42", 42, 0},
                                         ChangeNumberCase{"CashToANewNumber", "N", "60", 60, 0},
                                         ChangeNumberCase{"PostalOrderTakesADocumentNumber", "P", "7", 0, 7}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ChangeRefusalCase {
    const char* name;
    const char* meanwhile;  // done to the voucher after it was opened ("" nothing)
    const char* ODTUR;
    const char* number;
    const char* message;
};

void PrintTo(const ChangeRefusalCase& c, std::ostream* os) { *os << c.name; }

class InstalmentChangeRefused : public InstalmentTest, public testing::WithParamInterface<ChangeRefusalCase> {};

TEST_P(InstalmentChangeRefused, NothingIsWritten) {
    const ChangeRefusalCase& c = GetParam();
    const RecordingResult paid = pay({{60, 1}});
    ASSERT_TRUE(paid.done) << paid.message.toStdString();
    const std::string voucher = std::to_string(paid.THSFISNO);
    InstalmentWork& w = open(1, paid.THSFISNO);
    if (*c.meanwhile) test::exec(db.db(), std::string(c.meanwhile) + " WHERE THSFISNO=" + voucher);
    // A transfer writes its dispatch with the marks.
    test::exec(db.db(), "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR) VALUES (5,'2026','2',0)");
    InstalmentInput in = input(w, QString::fromUtf8(c.ODTUR), QString::fromUtf8(c.number));
    in.Tag = 1;
    in.handOver.THSFISNO = paid.THSFISNO;
    in.openedMAKNO = w.openedMAKNO();
    const RecordingResult r = record(in);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    closeWork();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE ODTUR='N' AND MAKNO=42 AND THSFISNO=" + voucher), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IZLEM WHERE TUR='D'"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Instalments, InstalmentChangeRefused,
    testing::Values(
        ChangeRefusalCase{"TransferredMeanwhile", "UPDATE TAHSIL SET IRSNO=5", "B", "900",
                          "DİKKAT! Tahsilat Fişi muhasebeye aktarılmış veya iptal edilmiş. Değişiklik kaydedilemedi."},
        ChangeRefusalCase{"ReceiptNumberUsedAtTheDesk", "", "N", "12",
                          "DİKKAT! Bu Makbuz Numarası Kullanılmıştır.."}),
    [](const auto& p) { return std::string(p.param.name); });

// The instalment another screen paid meanwhile is not paid twice.
TEST_F(InstalmentTest, AnInstalmentIsPaidOnce) {
    InstalmentWork first(session, InstalmentHandOver{test::kRecord, 55, 0}, 0, test::instalmentMoment());
    InstalmentWork& second = open();
    ASSERT_TRUE(first.pick(kaynoOf(first, 60, 1)).done);
    pick(60, 1);
    pick(60, 2);
    ASSERT_TRUE(record(input(first)).done);
    const RecordingResult r = record(input(second));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, CollectionRecording::kPaidElsewhere);
    first.work().close();
    closeWork();
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT THSFISNO) FROM TAHSIL WHERE THSFISNO<>77"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKSIT WHERE THSFISNO>0"), 1);
    EXPECT_EQ(scalar("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 42);
}

// An instalment whose amount another desk changed after the pick is not
// paid at the amount the cashier saw.
TEST_F(InstalmentTest, AnInstalmentChangedMeanwhileIsNotPaid) {
    InstalmentWork& screen = open();
    pick(60, 1);
    test::exec(db.db(), "UPDATE TAKSIT SET TUTAR=TUTAR+5 WHERE TAKFISNO=60 AND TAKNO=1");
    const RecordingResult r = record(input(screen));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, CollectionRecording::kChangedElsewhere);
    closeWork();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKSIT WHERE THSFISNO>0"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO<>77"), 0);
}

struct TwoDesksCase {
    const char* name;
    int before;  // instalment of plan 60 paid first (0: none)
    int mine, theirs;
};

void PrintTo(const TwoDesksCase& c, std::ostream* os) { *os << c.name; }

class InstalmentTwoDesks : public InstalmentTest, public testing::WithParamInterface<TwoDesksCase> {};

// Two desks record at the same moment: a third connection holds the plan's
// rows until both recordings wait for them. The same instalment is paid by
// one of them only; the last two instalments are both paid and the plan's
// line is closed exactly once (the books' rules check the rest).
TEST_P(InstalmentTwoDesks, OneWinsAndThePlanClosesOnce) {
    const TwoDesksCase& c = GetParam();
    if (c.before > 0) {
        ASSERT_TRUE(pay({{60, c.before}}).done);
    }
    test::exec(db.db(), "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (2,'Ek Vezne','CD34',100)");
    QTemporaryDir otherDir(mrx::test::testTempRoot() + "/desk2-XXXXXX");
    session::Session other{mrx::test::storeFor(otherDir, db.folder())};
    other.IBASEAC();
    ASSERT_TRUE(other.connected());
    other.TANIMOKU();
    InstalmentWork mine(session, InstalmentHandOver{test::kRecord, 55, 0}, 0, test::instalmentMoment());
    InstalmentWork theirs(other, InstalmentHandOver{test::kRecord, 55, 0}, 0, test::instalmentMoment());
    ASSERT_TRUE(mine.pick(kaynoOf(mine, 60, c.mine)).done);
    ASSERT_TRUE(theirs.pick(kaynoOf(theirs, 60, c.theirs)).done);
    InstalmentInput theirInput = input(theirs);
    theirInput.voucher.EVNO = 2;
    theirInput.voucher.ESERI = QStringLiteral("CD34");

    auto holder = std::make_unique<data::Transaction>(db.db());
    data::executeImmediate(*holder, "UPDATE TAKSIT SET TUTAR=TUTAR WHERE TAKFISNO=60");
    RecordingResult a, b;
    std::thread second([&] { b = InstalmentRecording(other).KAYITISLEMI(theirInput); });
    std::thread first([&] { a = InstalmentRecording(session).KAYITISLEMI(input(mine)); });
    // Both wait for the plan's rows the holder has.
    ASSERT_TRUE(mrx::test::waitUntilRunning(db.db(), "UPDATE TAKSIT", 2));
    holder->rollback();
    first.join();
    second.join();
    mine.work().close();
    theirs.work().close();
    other.IBTransaction1().commitRetaining();
    session.IBTransaction1().commitRetaining();

    if (c.mine == c.theirs) {
        EXPECT_NE(a.done, b.done) << a.message.toStdString() << " / " << b.message.toStdString();
        EXPECT_EQ((a.done ? b : a).message, CollectionRecording::kPaidElsewhere);
    } else {
        EXPECT_TRUE(a.done) << a.message.toStdString();
        EXPECT_TRUE(b.done) << b.message.toStdString();
        const std::int64_t closer = scalar("SELECT THSFISNO FROM THKTHS WHERE HARNO=3011");
        EXPECT_TRUE(closer == a.THSFISNO || closer == b.THSFISNO) << closer;
    }
    EXPECT_EQ(openPlanLines(60), c.before > 0 && c.mine != c.theirs ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Instalments, InstalmentTwoDesks,
                         testing::Values(TwoDesksCase{"TheSameInstalment", 0, 1, 1},
                                         TwoDesksCase{"TheLastTwoInstalments", 1, 2, 3},
                                         TwoDesksCase{"TheLastTwoTheOtherWay", 1, 3, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mrx::desk
