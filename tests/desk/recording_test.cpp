#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "session/rights_rules.h"
#include "data/distributed.h"
#include "data/generators.h"
#include "desk/debts/picked_actions.h"
#include "desk/recording_fixture.h"
#include "desk/debts/voucher_change.h"

namespace mrx::desk {
namespace {

using test::kRecord;
using test::m;
using Numbering = const char*;

class FullPayment : public test::RecordingTest, public testing::WithParamInterface<Numbering> {};

// Whole voucher 100, water voucher 400, property-tax lines of subscribers 55
// and 56, the first restructuring instalment, the instalment of the plan and
// a free line, paid with F7.
TEST_P(FullPayment, WritesAVoucherRowPerTypeAndSubscriberAndStampsEveryPaidLine) {
    const bool generator = std::string(GetParam()) == "G";
    useDefinitions(std::string("MAKNODUR='") + GetParam() + "'");
    if (generator) {
        data::Transaction tr(db.db());
        data::setGenerator(tr, data::Generator::MAKNO, 500);
        tr.commit();
    }
    openScreen();
    pick("THKFISNO IN (100,200,400)");
    pick("THKFISNO=300 AND TAKNO=1");
    pick("THKFISNO=301");
    addFreeLine("50,00");
    std::map<std::pair<QString, int>, Money> groups;
    {
        data::Statement st(session.IBTransaction1(), "SELECT TUR,MUKNO,TUTAR+KDV+GEC T FROM GECTHS WHERE USRNO=:G");
        st.bind("G", work->GECNO());
        while (st.next()) groups[{st.text("TUR"), st.integer("MUKNO")}] += st.money("T");
    }
    const Money instalmentTotal = picked("THKFISNO=300");
    const int expectedReceipt = generator ? 501 : 42;

    const RecordingResult r = record(input());

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.MAKNO, expectedReceipt);
    EXPECT_EQ(r.BELGENO, 0);
    EXPECT_EQ(r.EACIK, "Su Emlak Genel  Tahsilat");
    EXPECT_EQ(session.run.MAKNO, expectedReceipt);
    EXPECT_EQ(deskCounter(), generator ? 41 : 42);
    // One row per (revenue type, subscriber), each the sum of what was picked for it.
    data::Transaction rd(db.db());
    data::Statement rows(rd, "SELECT TUR,MUKNO,TUTAR,MAKNO,BELGENO,ODTUR,THSTUR,VEZ,VEZNO,SERI,ACIK,DUZ,TARIH "
                             "FROM TAHSIL WHERE THSFISNO=:F ORDER BY TUR,MUKNO");
    rows.bind("F", r.THSFISNO);
    std::map<std::pair<QString, int>, Money> recorded;
    Money total;
    while (rows.next()) {
        recorded[{rows.text("TUR"), rows.integer("MUKNO")}] = rows.money("TUTAR");
        total += rows.money("TUTAR");
        EXPECT_EQ(rows.integer("MAKNO"), expectedReceipt);
        EXPECT_EQ(rows.text("ODTUR"), "N");
        EXPECT_EQ(rows.text("THSTUR"), "N");
        EXPECT_EQ(rows.text("VEZ"), "E");
        EXPECT_EQ(rows.integer("VEZNO"), 1);
        EXPECT_EQ(rows.text("SERI"), "AB12");
        EXPECT_EQ(rows.text("ACIK"), "Su Emlak Genel  Tahsilat");
        EXPECT_EQ(rows.text("DUZ"), "Şükrü Öztürk");
        EXPECT_EQ(rows.date("TARIH"), QDate(2026, 3, 15));
    }
    EXPECT_EQ(recorded, groups);
    EXPECT_EQ(recorded.size(), 5u);  // (1,70) (2,55) (2,56) (6,55) (6,8001)
    EXPECT_EQ(total, r.paid.TOPLAM());
    // Nine accrual lines (voucher 100's credit line among them) and the free
    // line, born paid; the instalment not picked stays open.
    EXPECT_EQ(stampedLines(), 10);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=" + std::to_string(r.THSFISNO) +
                     " AND MAKNO=" + std::to_string(expectedReceipt)),
              10);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS WHERE HARNO=3003 AND THSFISNO=0"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=0 AND TUR='6' AND MUKNO=8001 AND DONEM=0"
                     " AND VTAR IS NULL AND TUTAR=50 AND THSFISNO=" + std::to_string(r.THSFISNO)),
              1);
    // The instalment's lines carry exactly the surcharge the cashier was shown.
    EXPECT_GT(instalmentTotal, m("40,00"));
    EXPECT_EQ(amount("SELECT SUM(TUTAR+KDV+GEC) FROM THKTHS WHERE HARNO IN (3001,3002)"), instalmentTotal);
    data::Statement audit(rd, "SELECT ACIK,BOLUM,TUR,KAYNO1,KAYNO2 FROM IZLEM");
    audit.one();
    const QString summary("Mükellef No:0 ThsFişno:%1 Mak No:%2 Ödeme Türü:N Tarih:15.03.2026 Tutar:%3");
    EXPECT_EQ(audit.text("ACIK"), summary.arg(r.THSFISNO).arg(expectedReceipt).arg(formatMoney(total)));
    EXPECT_EQ(audit.text("BOLUM"), "TAHSİLAT");
    EXPECT_EQ(audit.text("TUR"), "Y");
    EXPECT_EQ(audit.integer("KAYNO1"), r.THSFISNO);
}

INSTANTIATE_TEST_SUITE_P(Numbering, FullPayment, testing::Values("V", "G"));

using Recording = test::RecordingTest;

// The surcharge of an instalment row may differ from the sum of its lines'
// own ones (computed on the row's total, or changed by the cashier): the
// lines share the row's, so that the voucher is what the cashier was shown.
TEST_F(Recording, InstalmentLinesShareTheSurchargeOfThePickedRow) {
    openScreen();
    pick("THKFISNO=300 AND TAKNO=1");
    data::Statement key(session.IBTransaction1(), "SELECT KAYNO FROM GECTHS WHERE USRNO=:G AND HARNO=0");
    key.bind("G", work->GECNO()).one();
    setSurcharge(session.IBTransaction1(), {work->GECNO(), key.integer("KAYNO"), 0}, m("5,00"));

    const RecordingResult r = record(input());

    ASSERT_TRUE(r.done) << r.message.toStdString();
    const std::string voucher = " AND THSFISNO=" + std::to_string(r.THSFISNO);
    EXPECT_EQ(amount("SELECT SUM(GEC) FROM THKTHS WHERE HARNO IN (3001,3002)" + voucher), m("5,00"));
    // In proportion to the lines' own surcharges: 25,50 and 14,50 overdue alike.
    EXPECT_GT(amount("SELECT GEC FROM THKTHS WHERE HARNO=3001" + voucher),
              amount("SELECT GEC FROM THKTHS WHERE HARNO=3002" + voucher));
    EXPECT_GT(amount("SELECT GEC FROM THKTHS WHERE HARNO=3002" + voucher), Money());
    EXPECT_EQ(amount("SELECT TUTAR FROM TAHSIL WHERE 1=1" + voucher), m("45,00"));
}

// The voucher fields that choose the numbers of a recording.
struct Numbers {
    int COTUR;
    bool F7;
    const char *EMAKNO, *EBELNO;
};

struct NumbersCase {
    const char* name;
    std::optional<Numbers> before;  // a recording made first
    Numbers entry;
    int MAKNO, BELGENO;
    std::int64_t counter;
};

void PrintTo(const NumbersCase& c, std::ostream* os) { *os << c.name; }

class ReceiptAndDocumentNumbers : public test::RecordingTest, public testing::WithParamInterface<NumbersCase> {
protected:
    // One free line of 10,00 recorded with these numbers, on a database whose
    // desk stands at receipt 41, with bank document 70 and offsetting
    // document 5 from last year.
    RecordingResult recordFreeLine(const Numbers& n) {
        openScreen();
        addFreeLine("10,00");
        RecordingInput in = input();
        in.COTUR = n.COTUR;
        in.allocate = n.F7;
        in.EMAKNO = n.EMAKNO;
        in.EBELNO = n.EBELNO;
        const RecordingResult r = record(in);
        closeScreen();
        return r;
    }
};

TEST_P(ReceiptAndDocumentNumbers, CashCardAndBankTakeReceiptNumbersTheOthersDocumentNumbers) {
    const NumbersCase& c = GetParam();
    test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,BELGENO) "
                        "VALUES ('6',8002,901,'2025-06-01',55,'B',0,0,70)");
    test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,BELGENO) "
                        "VALUES ('6',8002,902,'2025-06-01',55,'M',0,0,5)");
    if (c.before) {
        ASSERT_TRUE(recordFreeLine(*c.before).done);
    }
    const RecordingResult r = recordFreeLine(c.entry);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.MAKNO, c.MAKNO);
    EXPECT_EQ(r.BELGENO, c.BELGENO);
    EXPECT_EQ(deskCounter(), c.counter);
    if (c.entry.F7 && *c.entry.EMAKNO == '\0') {
        EXPECT_EQ(session.run.MAKNO, c.MAKNO);  // the last number drawn
    }
    const std::string voucher = " WHERE THSFISNO=" + std::to_string(r.THSFISNO);
    EXPECT_EQ(scalar("SELECT MAKNO FROM TAHSIL" + voucher), c.MAKNO);
    EXPECT_EQ(scalar("SELECT BELGENO FROM TAHSIL" + voucher), c.BELGENO);
    EXPECT_EQ(scalar("SELECT BELGENO FROM THKTHS" + voucher), c.BELGENO);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL" + voucher + " AND ODTUR='" +
                     paymentTypeLetter(c.entry.COTUR).toStdString() + "'"),
              1);
}

constexpr Numbers kF7Bank{2, true, "", ""};

INSTANTIATE_TEST_SUITE_P(
    Payments, ReceiptAndDocumentNumbers,
    testing::Values(
        NumbersCase{"F5CashNoReceiptNumber", {}, {0, false, "", ""}, 0, 0, 41},
        NumbersCase{"F7CashTheDesksNextNumber", {}, {0, true, "", ""}, 42, 0, 42},
        NumbersCase{"F7Card", {}, {1, true, "", ""}, 42, 0, 42},
        NumbersCase{"F7BankDocumentAfterTheHighestBankOne", {}, kF7Bank, 42, 71, 42},
        NumbersCase{"F7BankAfterABankPayment", kF7Bank, kF7Bank, 43, 72, 43},
        NumbersCase{"TypedBankDocumentNumber", {}, {2, true, "", "300"}, 42, 300, 42},
        NumbersCase{"F5BankAfterATypedDocumentNumber", Numbers{2, true, "", "300"}, {2, false, "", ""}, 0, 301, 42},
        // A printed receipt takes a numbered sheet whatever the payment type.
        NumbersCase{"F7OffsettingReceiptAndDocumentNumber", {}, {3, true, "", ""}, 42, 6, 42},
        NumbersCase{"F7PostTheFirstDocumentNumberOfItsType", {}, {5, true, "", ""}, 42, 1, 42},
        NumbersCase{"F5InternetNeitherReceiptNumberNorCounter", {}, {7, false, "", ""}, 0, 1, 41},
        NumbersCase{"TypedCashReceiptNumberCounterLeft", {}, {0, true, "77", ""}, 77, 0, 41}),
    [](const testing::TestParamInfo<NumbersCase>& p) { return std::string(p.param.name); });

// With the generator the printed receipt of a document-numbered payment
// draws from it as well.
TEST_F(Recording, PrintedReceiptOfAnyPaymentTypeDrawsFromTheGenerator) {
    useDefinitions("MAKNODUR='G'");
    {
        data::Transaction tr(db.db());
        data::setGenerator(tr, data::Generator::MAKNO, 500);
        tr.commit();
    }
    openScreen();
    addFreeLine("10,00");
    RecordingInput in = input();
    in.COTUR = 4;  // "Tahsildar"
    const RecordingResult r = record(in);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.MAKNO, 501);
    EXPECT_EQ(r.BELGENO, 1);
    EXPECT_EQ(session.run.MAKNO, 501);
    EXPECT_EQ(deskCounter(), 41);
}

// A whole voucher's credit line is paid with it: voucher 100 is 118,00 +
// 50,00 − 10,00 with 0,89 surcharge, offered at its net sum and paid in part
// with the credit first.
TEST_F(Recording, WholeVoucherIsPaidAtItsNetSumWithItsCreditLine) {
    openAndPick({"THKFISNO=100"});
    EXPECT_EQ(picked("THKFISNO=100"), m("158,89"));
    RecordingInput in = input();
    in.THSTUTAR = m("100,00");
    const RecordingResult r = record(in);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    closeScreen();
    // 110,00 left after the credit splits line 1001 (100,00 + 18,00 + 0,89):
    // V = 18 × 110 / 118,89 = 16,65, S = 0,89 × 92,52 / 100 = 0,82, P = 92,53.
    EXPECT_EQ(test::lineAmounts(db.db(), "SELECT TUTAR,KDV,GEC FROM THKTHS WHERE THSFISNO=" + std::to_string(r.THSFISNO) +
                          " ORDER BY HARNO"),
              (std::vector<QString>{"92,53/16,65/0,82", "-10,00/0,00/0,00"}));
    // Open: the remainder 7,47 + 1,35 on a new voucher and line 1002's 50,00.
    EXPECT_EQ(amount("SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE TEKSICNO=8001 AND THSFISNO=0 AND TUR='6'"
                     " AND YHKOD='12' AND THKFISNO NOT IN (101,600,700) AND HARNO<>1004 AND COALESCE(YFISNO,0)=0"
                     " AND COALESCE(TAKFISNO,0)=0"),
              m("58,82"));
}

// "Kalan Borcunuz": the debt the record (or the one subscriber) still owes
// once the collection's lines are stamped. Vouchers 600 and 700 are not due,
// so what they pay comes off the offered total exactly.
TEST_F(Recording, RemainingDebtIsWhatIsStillOwedAfterTheCollection) {
    struct Case {
        const char* name;
        HandOver handOver;
        const char* pick;
        const char* THSTUTAR;  // "0": everything picked
        const char* paid;
    };
    const Case cases[] = {
        {"full payment of voucher 600", {kRecord, 0, false}, "THKFISNO=600", "0", "70,00"},
        {"partial payment: the split remainder stays owed", {kRecord, 0, false}, "THKFISNO IN (600,700)", "50,00",
         "50,00"},
        {"single subscriber 56 pays its only line", {kRecord, 56, true}, "HARNO=2004", "0", "70,80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        work = std::make_unique<CollectionWork>(session, c.handOver, test::paymentMoment());
        const Money before = work->picker().offeredTotals().TOPLAM();
        pick(c.pick);
        RecordingInput in = input();
        in.handOver = c.handOver;
        in.handOver.THSTARIH = in.ETAR;
        in.THSTUTAR = m(c.THSTUTAR);
        in.readRemainingDebt = true;
        const RecordingResult r = record(in);
        closeScreen();
        ASSERT_TRUE(r.done) << r.message.toStdString();
        EXPECT_EQ(r.remainingDebt, before - m(c.paid));
    }
    // Not asked, not read.
    openAndPick({"HARNO=2001"});
    EXPECT_TRUE(record(input()).remainingDebt.isZero());
}

// Each refusal leaves the database as it was: the cases run one after the
// other on the same data.
TEST_F(Recording, RefusalsWriteNothing) {
    // A cash receipt 42 of desk 1 this year, recorded elsewhere.
    test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,BELGENO) "
                        "VALUES ('6',8002,903,'2026-01-05',55,'N',1,0,42,0)");
    struct Case {
        const char* name;
        std::function<void(RecordingInput&)> prepare;
        QString message;
        RecordingFocus focus;
    };
    const Case cases[] = {
        {"nothing picked", [](RecordingInput&) {}, CollectionRecording::kNothingPicked, RecordingFocus::PickedRows},
        {"amount above what was picked",
         [&](RecordingInput& in) {
             pick("THKFISNO=600");
             in.THSTUTAR = m("70,01");
         },
         CollectionRecording::kAmountAboveTotal, RecordingFocus::PickedRows},
        {"login on without right 21 K",
         [&](RecordingInput&) {
             useDefinitions("UDUR='1'");
             pick("THKFISNO=600");
         },
         QString::fromUtf8(session::kNoPermissionMessage), RecordingFocus::None},
        {"no voucher date",
         [&](RecordingInput& in) {
             pick("THKFISNO=600");
             in.ETAR = QDate();
         },
         CollectionRecording::kBadDate, RecordingFocus::None},
        {"a typed receipt number below 1",
         [&](RecordingInput& in) {
             pick("THKFISNO=600");
             in.EMAKNO = "-1";
         },
         CollectionRecording::kBadNumber, RecordingFocus::EMAKNO},
        {"a typed document number that is no number",
         [&](RecordingInput& in) {
             pick("THKFISNO=600");
             in.EBELNO = "1; DELETE FROM TAHSIL";
         },
         CollectionRecording::kBadNumber, RecordingFocus::EMAKNO},
        {"typed receipt number used this year at the desk",
         [&](RecordingInput& in) {
             pick("THKFISNO=600");
             in.EMAKNO = "42";
         },
         CollectionRecording::kReceiptUsedThisYear, RecordingFocus::EMAKNO},
        // The desk's counter gives 42 as well; the number drawn goes back.
        {"drawn receipt number used this year", [&](RecordingInput&) { pick("THKFISNO=600"); },
         CollectionRecording::kReceiptUsedThisYear, RecordingFocus::EMAKNO},
        {"MAKDUR H: the cashier answers No",
         [&](RecordingInput& in) {
             useDefinitions("MAKDUR='H'");
             pick("THKFISNO=600");
             in.confirm = [](const QString& q) { return q != CollectionRecording::kReceiptUsedThisYearQuestion; };
         },
         QString(), RecordingFocus::EMAKNO},
        // From here on F5, which draws no receipt number. Line 2001 is paid
        // whole first; the rest would end inside the instalment.
        {"partial amount ending inside an instalment",
         [&](RecordingInput& in) {
             in.allocate = false;
             pick("HARNO=2001");
             pick("THKFISNO=300 AND TAKNO=1");
             in.THSTUTAR = picked("HARNO=2001") + m("10,00");
         },
         CollectionRecording::kEndsInsideInstalment, RecordingFocus::PickedRows},
        // The free line of 30,00 (36,00 with VAT) is inserted, the one of
        // 40,00 (48,00) does not fit the 14,00 left.
        {"money left over after the walk",
         [&](RecordingInput& in) {
             in.allocate = false;
             addFreeLine("30,00");
             addFreeLine("40,00");
             in.THSTUTAR = m("50,00");
         },
         CollectionRecording::kAmountLeftOver, RecordingFocus::PickedRows},
    };
    const std::int64_t lines = scalar("SELECT COUNT(*) FROM THKTHS");
    const std::int64_t accruals = scalar("SELECT COUNT(*) FROM TAHAK");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDefinitions("MAKNODUR='V', MAKDUR='E', UDUR='0'");
        openScreen();
        RecordingInput in = input();
        c.prepare(in);
        const Totals before = work->picker().pickedTotals();
        const RecordingResult r = record(in);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
        // The screen's picked rows are as they were.
        const Totals after = work->picker().pickedTotals();
        EXPECT_EQ(after.TUTAR, before.TUTAR);
        EXPECT_EQ(after.KDV, before.KDV);
        EXPECT_EQ(after.GEC, before.GEC);
        closeScreen();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL"), 1);
        EXPECT_EQ(stampedLines(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS"), lines);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHAK"), accruals);
        EXPECT_EQ(deskCounter(), 41);
        EXPECT_EQ(auditRows(), 0);
    }
}

TEST_F(Recording, WithLoginOnTheKLetterOfRight21Records) {
    useDefinitions("UDUR='1'");
    test::exec(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (5,'21','E','E','H','H')");
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 5);
    openScreen();
    pick("THKFISNO=600");
    const RecordingResult r = record(input());
    EXPECT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(vouchers(), 1);
}

struct UsedElsewhereCase {
    const char* name;
    const char* TARIH;   // of the earlier receipt 42
    int VEZNO;           // its desk
    const char* MAKDUR;  // "E" refused, "H" asked
    bool asked;
};

void PrintTo(const UsedElsewhereCase& c, std::ostream* os) { *os << c.name; }

class ReceiptUsedElsewhere : public test::RecordingTest, public testing::WithParamInterface<UsedElsewhereCase> {};

// A receipt number counts as used only this year at this desk: an earlier
// receipt 42 of last year or of another desk lets the desk's next number
// through without a question; one of this desk this year is asked about with
// MAKDUR "H", and the recording goes on when the cashier answers Yes.
TEST_P(ReceiptUsedElsewhere, TheDesksNextNumberIsTaken) {
    const UsedElsewhereCase& c = GetParam();
    test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,BELGENO) "
                        "VALUES ('6',8002,903,'" + std::string(c.TARIH) + "',55,'K'," + std::to_string(c.VEZNO) +
                        ",0,42,0)");
    useDefinitions(std::string("MAKDUR='") + c.MAKDUR + "'");
    openScreen();
    pick("THKFISNO=600");
    RecordingInput in = input();
    QStringList asked;
    in.confirm = [&](const QString& q) {
        asked << q;
        return true;
    };
    const RecordingResult r = record(in);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(asked, c.asked ? QStringList{CollectionRecording::kReceiptUsedThisYearQuestion} : QStringList());
    EXPECT_EQ(r.MAKNO, 42);
    EXPECT_EQ(deskCounter(), 42);
}

INSTANTIATE_TEST_SUITE_P(Receipts, ReceiptUsedElsewhere,
                         testing::Values(UsedElsewhereCase{"LastYearAtThisDesk", "2025-12-30", 1, "E", false},
                                         UsedElsewhereCase{"ThisYearAtAnotherDesk", "2026-01-05", 2, "E", false},
                                         UsedElsewhereCase{"MakdurHGoesOnWhenTheCashierAnswersYes", "2026-01-05",
                                                           1, "H", true}),
                         [](const testing::TestParamInfo<UsedElsewhereCase>& p) { return std::string(p.param.name); });

// Another desk's transfer to accounting was cut between its two phases with
// a collection of receipt 42 marked: the receipt check reads past it, and
// two recordings in a row go through (the desk's next number is 42).
TEST_F(Recording, ATransferLeftInLimboStopsNoRecording) {
    test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,BELGENO,IRSNO) "
                        "VALUES ('6',8002,903,'2026-01-05',55,'K',2,0,42,0,0)");
    mrx::test::TempDatabase accounting{[] {
        mrx::test::TempDatabase::Options o;
        o.schema = false;
        return o;
    }()};
    {
        data::Database transferring = db.attachAgain();
        data::DistributedTransaction cut(accounting.db(), transferring);
        data::executeImmediate(cut.side(1), "UPDATE TAHSIL SET IRSNO=77 WHERE THSFISNO=903");
        cut.prepare();
    }  // the transferring program is gone after its prepare
    ASSERT_EQ(data::limboTransactions(db.db()).size(), 1u);
    for (const char* voucher : {"THKFISNO=600", "THKFISNO=700"}) {
        SCOPED_TRACE(voucher);
        openScreen();
        pick(voucher);
        const RecordingResult r = record(input());
        EXPECT_TRUE(r.done) << r.message.toStdString();
        closeScreen();
    }
    EXPECT_EQ(vouchers(), 3);
    for (const data::LimboTransaction& t : data::limboTransactions(db.db())) data::endLimbo(db.db(), t.id, false);
}

// A statement that fails after the voucher rows and the first stamp: the
// free line's account is lost from its picked row.
TEST_F(Recording, AFailureInTheMiddleTakesBackEverythingAndTheRetryRecordsOnce) {
    openScreen();
    pick("HARNO=2001");
    addFreeLine("10,00");
    data::Statement lose(session.IBTransaction1(), "UPDATE GECTHS SET YHKOD=:Y WHERE USRNO=:G AND THKFISNO=0");
    lose.bind("Y", data::Null{}).bind("G", work->GECNO()).execute();

    const RecordingResult failed = record(input());

    EXPECT_FALSE(failed.done);
    EXPECT_EQ(failed.step, "4");
    EXPECT_TRUE(failed.message.startsWith(CollectionRecording::kFailure + "4\n")) << failed.message.toStdString();
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(stampedLines(), 0);
    EXPECT_EQ(deskCounter(), 41);
    EXPECT_EQ(auditRows(), 0);

    lose.bind("Y", "30").execute();
    const RecordingResult retried = record(input());
    ASSERT_TRUE(retried.done) << retried.message.toStdString();
    EXPECT_EQ(vouchers(), 1);
    EXPECT_EQ(stampedLines(), 2);
    EXPECT_EQ(retried.MAKNO, 42);
    EXPECT_EQ(deskCounter(), 42);
    EXPECT_EQ(auditRows(), 1);
}

// Voucher 2001 + a free line recorded as receipt 42, then changed. The
// refusals run first and leave it as it was.
TEST_F(Recording, ChangingAVoucher) {
    openScreen();
    pick("HARNO=2001");
    addFreeLine("10,00");
    const RecordingResult recorded = record(input());
    ASSERT_TRUE(recorded.done) << recorded.message.toStdString();
    closeScreen();
    // Receipt 60 of desk 1 this year and receipt 61 of another desk's record.
    test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,BELGENO) "
                        "VALUES ('6',8002,904,'2026-02-01',55,'N',1,0,60,0)");
    test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,BELGENO) "
                        "VALUES ('6',8002,905,'2025-02-01',55,'N',2,0,61,0)");
    const std::string voucher = " WHERE THSFISNO=" + std::to_string(recorded.THSFISNO);
    const QString longText = QString("Düzeltilen tahsilat ").repeated(3);  // 60 characters
    Money amountToCollect;
    struct Case {
        const char* name;
        const char *EMAKNO, *EBELNO;
        std::function<void()> meanwhile;
        QString message;
    };
    const Case cases[] = {
        {"receipt number used at the desk this year", "60", "0", [] {},
         CollectionRecording::kReceiptUsedThisYearOnChange},
        {"receipt number of another record's voucher", "61", "0", [] {}, CollectionRecording::kReceiptUsed},
        {"document number not a number", "55", "", [] {}, CollectionRecording::kFailure + "\n"},
        {"handed to accounting after it was opened", "55", "7",
         [&] { test::exec(db.db(), "UPDATE TAHSIL SET IRSNO=5" + voucher); },
         CollectionRecording::kVoucherNotChangeable},
        {"an amount to collect", "55", "7", [&] { amountToCollect = m("5,00"); },
         CollectionRecording::kAmountsFixedOnChange},
        // The picked rows' surcharges recomputed on the screen move no amount
        // of the voucher: its total stays that of its stamped lines.
        {"changed, with the picked rows' surcharges recomputed", "55", "7",
         [&] {
             amountToCollect = Money();
             test::exec(db.db(), "UPDATE TAHSIL SET IRSNO=NULL" + voucher);
             data::Statement gec(session.IBTransaction1(), "UPDATE GECTHS SET GEC=GEC+3 WHERE USRNO=:G");
             gec.bind("G", work->GECNO()).execute();
         },
         QString()},
    };
    const Money total = amount("SELECT SUM(TUTAR) FROM TAHSIL" + voucher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen();
        ASSERT_EQ(THSDOLDUR(session.IBTransaction1(), work->GECNO(), kRecord, recorded.THSFISNO).rows, 2);
        c.meanwhile();
        RecordingInput in = input();
        in.Tag = 1;
        in.handOver.THSFISNO = recorded.THSFISNO;
        in.rememberedMAKNO = recorded.MAKNO;
        in.EMAKNO = c.EMAKNO;
        in.EBELNO = c.EBELNO;
        in.ETAR = QDate(2026, 3, 16);
        in.EACIK = longText;
        in.THSTUTAR = amountToCollect;
        const RecordingResult r = record(in);
        if (r.done) {
            EXPECT_EQ(r.paid.TOPLAM(), total);  // what the receipt prints
        }
        closeScreen();
        EXPECT_EQ(r.done, c.message.isEmpty());
        EXPECT_TRUE(r.message.startsWith(c.message)) << r.message.toStdString();
        const int makno = r.done ? 55 : 42;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL" + voucher + " AND MAKNO=" + std::to_string(makno)), 2);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS" + voucher + " AND MAKNO=" + std::to_string(makno)), 2);
        EXPECT_EQ(amount("SELECT SUM(TUTAR) FROM TAHSIL" + voucher), total);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL" + voucher + " AND BELGENO=7 AND TARIH='2026-03-16'"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS" + voucher + " AND BELGENO=7"), 2);
    data::Transaction rd(db.db());
    data::Statement acik(rd, "SELECT FIRST 1 ACIK FROM TAHSIL" + voucher);
    acik.one();
    EXPECT_EQ(acik.text("ACIK"), longText.left(50));
    EXPECT_EQ(deskCounter(), 42);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IZLEM WHERE TUR='D' AND KAYNO1=" + std::to_string(recorded.THSFISNO)), 1);
}

// Input no caller may hand in is refused by the recording itself before
// anything is written: whatever screen or tool calls it.
TEST_F(Recording, RefusesPaymentTypesAndRegistryRecordsThatDoNotExist) {
    struct Case {
        const char* what;
        int COTUR;
        int TEKSICNO;
        QString message;
    };
    const std::vector<Case> cases = {
        {"below the box", -1, test::kRecord, CollectionRecording::kBadPaymentType},
        {"one past \"W (Int)\"", 8, test::kRecord, CollectionRecording::kBadPaymentType},
        {"far outside", 99, test::kRecord, CollectionRecording::kBadPaymentType},
        {"no such record", 0, 999999, CollectionRecording::kNoRegistryRecord},
        {"record 0 (a text read as a number)", 0, 0, CollectionRecording::kNoRegistryRecord},
        {"negative record", 2, -8001, CollectionRecording::kNoRegistryRecord},
    };
    openAndPick({"TUR='6'"});
    const std::int64_t counter = deskCounter();
    const std::int64_t documentCounters = scalar("SELECT COALESCE(SUM(BELGENO),0) FROM BELGESAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingInput in = input();
        in.COTUR = c.COTUR;
        in.handOver.THSTEKSICNO = c.TEKSICNO;
        const RecordingResult r = record(in);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.outcome, RecordingOutcome::NotRecorded);
        EXPECT_EQ(r.message, c.message);
        session.IBTransaction1().commitRetaining();
        EXPECT_EQ(vouchers(), 0);
        EXPECT_EQ(stampedLines(), 0);
        EXPECT_EQ(deskCounter(), counter);
        EXPECT_EQ(scalar("SELECT COALESCE(SUM(BELGENO),0) FROM BELGESAY"), documentCounters);
    }
    // The same input with a payment type and record that exist goes through.
    const RecordingResult r = record(input());
    EXPECT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.outcome, RecordingOutcome::Recorded);
}

TEST(RegistryNumber, OnlyWholeNumbersAboveZero) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    const std::vector<Case> cases = {
        {"17", 17}, {" 17 ", 17}, {"999999", 999999},
        {"abc", std::nullopt}, {"", std::nullopt}, {"0", std::nullopt}, {"-5", std::nullopt},
        {"+5", std::nullopt},  // a sign is not typed into a registry number
        {"12a", std::nullopt}, {"1 2", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(registryNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

}  // namespace
}  // namespace mrx::desk
