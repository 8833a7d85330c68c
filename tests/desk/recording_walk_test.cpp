#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "desk/debts/picked_actions.h"
#include "desk/recording_fixture.h"
#include "support/lock_wait.h"

namespace mrx::desk {
namespace {

using test::kRecord;
using test::lineAmounts;
using test::m;

struct PartialCase {
    const char* name;
    std::vector<const char*> picks;
    const char* freeLine;  // nullptr: none
    const char* gec7001;   // the surcharge the cashier set on line 7001; nullptr: none
    bool noSurcharges;     // "Gecikme Sıfırla" before recording
    const char* THSTUTAR;
    std::vector<QString> paid;  // lines of the voucher by THKFISNO, HARNO
    std::vector<QString> open;  // open lines of vouchers 600 and 700 by THKFISNO, HARNO
};

void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.name; }

class PartialPayment : public test::RecordingTest, public testing::WithParamInterface<PartialCase> {};

TEST_P(PartialPayment, SpreadsTheAmountOverThePickedRowsAndSplitsTheLast) {
    const PartialCase& c = GetParam();
    openAndPick(c.picks);
    if (c.freeLine) addFreeLine(c.freeLine);
    if (c.noSurcharges) work->picker().resetSurcharges();
    if (c.gec7001) {
        data::Statement key(session.IBTransaction1(), "SELECT KAYNO FROM GECTHS WHERE USRNO=:G AND HARNO=7001");
        key.bind("G", work->GECNO()).one();
        setSurcharge(session.IBTransaction1(), {work->GECNO(), key.integer("KAYNO"), 7001}, m(c.gec7001));
    }
    RecordingInput in = input();
    in.THSTUTAR = m(c.THSTUTAR);

    const RecordingResult r = record(in);

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.paid.TOPLAM(), m(c.THSTUTAR));
    EXPECT_EQ(amount("SELECT SUM(TUTAR) FROM TAHSIL WHERE THSFISNO=" + std::to_string(r.THSFISNO)), m(c.THSTUTAR));
    EXPECT_EQ(lineAmounts(db.db(), "SELECT TUTAR,KDV,GEC FROM THKTHS WHERE THSFISNO=" + std::to_string(r.THSFISNO) +
                                       " ORDER BY THKFISNO,HARNO"),
              c.paid);
    EXPECT_EQ(lineAmounts(db.db(), "SELECT TUTAR,KDV FROM THKTHS WHERE THKFISNO IN (600,700) AND THSFISNO=0"
                                   " ORDER BY THKFISNO,HARNO"),
              c.open);
    // The picked rows now show what was paid, for the receipt.
    EXPECT_EQ(picked("1=1"), m(c.THSTUTAR));
    EXPECT_EQ(deskCounter(), 42);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, PartialPayment,
    testing::Values(
        // 100,00 of 100,00 + 18,00 VAT + 1,77 surcharge; the surcharge beyond its share is dropped.
        PartialCase{"WorkedExample", {"THKFISNO=700"}, nullptr, "1,77", false, "100,00", {"83,49/15,03/1,48"},
                    {"30,00/0,00", "40,00/0,00", "16,51/2,97"}},
        PartialCase{"FirstRowWholeSecondSplit", {"THKFISNO=600"}, nullptr, nullptr, false, "50,00",
                    {"30,00/0,00/0,00", "20,00/0,00/0,00"}, {"20,00/0,00", "100,00/18,00"}},
        // A row whose total is exactly what is left is still split: paid in full, an empty open line.
        PartialCase{"RowPaidExactly", {"THKFISNO=600"}, nullptr, nullptr, false, "30,00", {"30,00/0,00/0,00"},
                    {"0,00/0,00", "40,00/0,00", "100,00/18,00"}},
        // A free line (10,00 + 2,00 VAT) takes it all: the next row is reached with nothing left,
        // paid with 0 and its debt moved to a new open line.
        PartialCase{"EndsOnARowBoundary", {"THKFISNO=600"}, "10,00", nullptr, false, "12,00",
                    {"10,00/2,00/0,00", "0,00/0,00/0,00"}, {"30,00/0,00", "40,00/0,00", "100,00/18,00"}},
        // Free lines come first: 10,00 + 2,00 VAT, then 30,00, then 3,00 of 40,00.
        PartialCase{"FreeLineFirst", {"THKFISNO=600"}, "10,00", nullptr, false, "45,00",
                    {"10,00/2,00/0,00", "30,00/0,00/0,00", "3,00/0,00/0,00"}, {"37,00/0,00", "100,00/18,00"}},
        // An instalment is paid whole, line by line, before the money reaches the next voucher.
        PartialCase{"InstalmentPaidWhole", {"THKFISNO=300 AND TAKNO=1", "THKFISNO=600"}, nullptr, nullptr, true,
                    "50,00", {"25,50/0,00/0,00", "14,50/0,00/0,00", "10,00/0,00/0,00"},
                    {"20,00/0,00", "40,00/0,00", "100,00/18,00"}},
        // Line 2004 of line voucher 200 belongs to subscriber 56, its voucher to 55: the line is
        // split all the same, its VAT share 10,80 x 30 / 70,80.
        PartialCase{"LineOfAnotherSubscriberSplit", {"HARNO=2004"}, nullptr, nullptr, false, "30,00",
                    {"25,42/4,58/0,00"}, {"30,00/0,00", "40,00/0,00", "100,00/18,00"}},
        // Everything picked, as an amount: the last row is still split, its open line empty.
        PartialCase{"TheWholeAmount", {"THKFISNO=600"}, nullptr, nullptr, false, "70,00",
                    {"30,00/0,00/0,00", "40,00/0,00/0,00"}, {"0,00/0,00", "100,00/18,00"}}),
    [](const testing::TestParamInfo<PartialCase>& p) { return std::string(p.param.name); });

using Walk = test::RecordingTest;

// Whole voucher 100 (credit -10,00 first, then 118,00, then 50,00 not yet
// due) paid 130,00 without surcharges: the money runs out inside the voucher,
// 22,00 of its 50,00 line is paid and the 28,00 left moves to a new voucher.
TEST_F(Walk, APartialPaymentEndingInsideAWholeVoucherMovesTheRestToANewVoucher) {
    openAndPick({"THKFISNO=100"});
    work->picker().resetSurcharges();
    const std::int64_t accruals = scalar("SELECT COUNT(*) FROM TAHAK");
    RecordingInput in = input();
    in.THSTUTAR = m("130,00");

    const RecordingResult r = record(in);

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(lineAmounts(db.db(), "SELECT TUTAR,KDV,GEC FROM THKTHS WHERE THSFISNO=" + std::to_string(r.THSFISNO) +
                                       " ORDER BY HARNO"),
              (std::vector<QString>{"100,00/18,00/0,00", "22,00/0,00/0,00", "-10,00/0,00/0,00"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHAK"), accruals + 1);
    const std::int64_t moved = scalar("SELECT MAX(THKFISNO) FROM TAHAK WHERE ACIK='Temizlik 2026' AND THKFISNO<>100");
    data::Transaction rd(db.db());
    data::Statement nv(rd, "SELECT TUR,TEKSICNO,MUKNO,THSDUR,TARIH,ACIK,TUTAR FROM TAHAK WHERE THKFISNO=:F");
    nv.bind("F", moved).one();
    EXPECT_EQ(nv.text("TUR"), "6");
    EXPECT_EQ(nv.integer("TEKSICNO"), kRecord);
    EXPECT_EQ(nv.integer("MUKNO"), 55);
    EXPECT_EQ(nv.text("THSDUR"), "T");
    EXPECT_EQ(nv.date("TARIH"), QDate(2026, 1, 1));
    EXPECT_EQ(nv.text("ACIK"), "Temizlik 2026");
    EXPECT_EQ(nv.money("TUTAR"), m("28,00"));
    EXPECT_EQ(lineAmounts(db.db(), "SELECT TUTAR,KDV,GEC FROM THKTHS WHERE THSFISNO=0 AND THKFISNO=" +
                                       std::to_string(moved)),
              std::vector<QString>{"28,00/0,00/0,00"});
    // The old voucher keeps what was paid of it and the lines that stayed out.
    EXPECT_EQ(amount("SELECT TUTAR FROM TAHAK WHERE THKFISNO=100"), m("200,00"));
    EXPECT_EQ(amount("SELECT SUM(TUTAR) FROM TAHSIL WHERE THSFISNO=" + std::to_string(r.THSFISNO)), m("130,00"));
    EXPECT_EQ(picked("1=1"), m("130,00"));
}

// Water voucher 400 (45,00) and rent voucher 400 (30,00 and a credit of
// -10,00) picked together and paid 40,00: the money runs out inside the water
// voucher, which comes first. The rent voucher's credit stays with its own
// debt: no collection row of rent, and its lines stay open.
TEST_F(Walk, APartialPaymentKeepsARepeatedVoucherNumbersVouchersApart) {
    test::exec(db.db(), "UPDATE TAHAK SET TUTAR=30 WHERE TEKSICNO=8001 AND THKFISNO=400 AND TUR='3'");
    test::exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                  " VALUES (8001,4102,400,'3',57,'2026-12-20','2026',2,'40',30,0,0,0)");
    test::exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                  " VALUES (8001,4103,400,'3',57,'2026-12-20','2026',2,'40',-10,0,0,0)");
    openAndPick({"THKFISNO=400"});
    work->picker().resetSurcharges();
    ASSERT_EQ(picked("1=1"), m("65,00"));
    RecordingInput in = input();
    in.THSTUTAR = m("40,00");

    const RecordingResult r = record(in);

    ASSERT_TRUE(r.done) << r.message.toStdString();
    const std::string voucher = std::to_string(r.THSFISNO);
    EXPECT_EQ(amount("SELECT SUM(TUTAR) FROM TAHSIL WHERE TUR='1' AND THSFISNO=" + voucher), m("40,00"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE TUR='3' AND THSFISNO=" + voucher), 0);
    EXPECT_EQ(lineAmounts(db.db(), "SELECT TUTAR FROM THKTHS WHERE TUR='3' AND THSFISNO=0 ORDER BY HARNO"),
              (std::vector<QString>{"30,00", "-10,00"}));
}

// Amounts other modules stored finer than the kuruş, on line 7001 and its
// voucher: unchanged since the pick, the line is paid as picked.
struct StoredAmountCase {
    const char* name;
    const char* TUTAR;
    const char* KDV;
};

void PrintTo(const StoredAmountCase& c, std::ostream* os) { *os << c.name; }

class StoredAmounts : public test::RecordingTest, public testing::WithParamInterface<StoredAmountCase> {};

TEST_P(StoredAmounts, AnUnchangedLineIsPaidAsPicked) {
    const StoredAmountCase& c = GetParam();
    test::exec(db.db(), std::string("UPDATE THKTHS SET TUTAR=") + c.TUTAR + ",KDV=" + c.KDV +
                            " WHERE TEKSICNO=8001 AND HARNO=7001");
    test::exec(db.db(), std::string("UPDATE TAHAK SET TUTAR=") + c.TUTAR + "+" + c.KDV +
                            " WHERE TEKSICNO=8001 AND TUR='6' AND THKFISNO=700");
    openAndPick({"HARNO=7001"});

    const RecordingResult r = record(input());

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS WHERE HARNO=7001 AND THSFISNO=" + std::to_string(r.THSFISNO)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, StoredAmounts,
    // Amounts are kept to the ten-thousandth (the collection control holds
    // a voucher to its lines at that precision).
    testing::Values(StoredAmountCase{"FourDecimals", "100.0001", "18.0001"}),
    [](const testing::TestParamInfo<StoredAmountCase>& p) { return std::string(p.param.name); });

// What another desk does to a picked line between this desk's pick and its
// recording: pays it, splits it ("Tahakkuk Böl"), raises or lowers it.
struct OtherDeskCase {
    const char* name;
    std::vector<const char*> picks;
    const char* THSTUTAR;               // "0": everything picked
    std::vector<std::string> changes;   // the other desk's writes
    bool whileWaiting;                  // the other desk commits only once this one waits for the line
    bool paid;                          // the other desk paid the line (else changed it)
    int linesAdded = 0;                 // lines the other desk's writes add
};

void PrintTo(const OtherDeskCase& c, std::ostream* os) { *os << c.name; }

std::string payLine(int harno) {
    return "UPDATE THKTHS SET THSFISNO=77,MAKNO=9 WHERE TEKSICNO=8001 AND HARNO=" + std::to_string(harno) +
           " AND THSFISNO=0";
}
// The line's amount and VAT changed, its voucher's total with it.
std::vector<std::string> changeLine(int thkfisno, int harno, const char* tutar, const char* kdv, const char* delta) {
    return {"UPDATE THKTHS SET TUTAR=" + std::string(tutar) + ",KDV=" + kdv + " WHERE TEKSICNO=8001 AND HARNO=" +
                std::to_string(harno),
            "UPDATE TAHAK SET TUTAR=TUTAR+(" + std::string(delta) + ") WHERE TEKSICNO=8001 AND TUR='6' AND THKFISNO=" +
                std::to_string(thkfisno)};
}
// 59,00 split off line 7001 (100 + 18) into a new open line of the voucher.
std::vector<std::string> splitLine7001() {
    return {"UPDATE THKTHS SET TUTAR=50,KDV=9 WHERE TEKSICNO=8001 AND HARNO=7001",
            "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
            "VALUES (8001,7002,700,'6',55,'2026-12-31','2026',3,'12',50,9,0,0)"};
}

class ChangedByAnotherDesk : public test::RecordingTest, public testing::WithParamInterface<OtherDeskCase> {};

// The recording stamps a line only while it still holds what the cashier
// picked; otherwise nothing at all is written and the cashier is told why.
// The other desk's writes are held uncommitted while this desk records:
// this desk waits for the line, and is refused once they are committed.
TEST_P(ChangedByAnotherDesk, TheWholeRecordingIsTakenBack) {
    const OtherDeskCase& c = GetParam();
    openAndPick(c.picks);
    RecordingInput in = input();
    in.THSTUTAR = m(c.THSTUTAR);
    const std::int64_t lines = scalar("SELECT COUNT(*) FROM THKTHS");
    const std::int64_t accruals = scalar("SELECT COUNT(*) FROM TAHAK");

    data::Database otherDb = db.attachAgain();
    data::Transaction other(otherDb);
    for (const std::string& sql : c.changes) {
        data::Statement st(other, sql);
        ASSERT_EQ(st.execute(), 1) << sql;
    }
    RecordingResult r;
    if (c.whileWaiting) {
        r = mrx::test::whileHeld(db.db(), "UPDATE THKTHS", [&] { return record(in); }, [&] { other.commit(); });
    } else {
        other.commit();
        r = record(in);
    }

    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, c.paid ? CollectionRecording::kPaidElsewhere : CollectionRecording::kChangedElsewhere);
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(stampedLines(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS"), lines + c.linesAdded);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHAK"), accruals);
    EXPECT_EQ(deskCounter(), 41);
    EXPECT_EQ(auditRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChangedByAnotherDesk,
    testing::Values(
        OtherDeskCase{"LineOfAWholeVoucherPaid", {"THKFISNO=100", "HARNO=2001"}, "0", {payLine(1002)}, false, true},
        OtherDeskCase{"LineOfAnInstalmentPaid", {"THKFISNO=300 AND TAKNO=1"}, "0", {payLine(3002)}, false, true},
        OtherDeskCase{"LineOfAnInstalmentPaidWhileThisDeskWaits", {"THKFISNO=300 AND TAKNO=1"}, "0",
                      {payLine(3002)}, true, true},
        OtherDeskCase{"TheLineToSplitPaid", {"THKFISNO=600"}, "50,00", {payLine(6002)}, false, true},
        OtherDeskCase{"PaidWhileThisDeskWaits", {"HARNO=2001", "THKFISNO=600"}, "0", {payLine(6001)}, true, true},
        // 59,00 split off 118,00: the line now holds 50 + 9 and a new line 59.
        OtherDeskCase{"LineSplit", {"HARNO=7001"}, "0", splitLine7001(), false, false, 1},
        OtherDeskCase{"LineSplitWhileThisDeskWaits", {"HARNO=7001"}, "0", splitLine7001(), true, false, 1},
        OtherDeskCase{"LineRaised", {"THKFISNO=600"}, "0", changeLine(600, 6001, "300", "0", "270"), false, false},
        OtherDeskCase{"LineRaisedWhileThisDeskWaits", {"THKFISNO=600"}, "0", changeLine(600, 6001, "300", "0", "270"),
                      true, false},
        OtherDeskCase{"LineOfAWholeVoucherLowered", {"THKFISNO=100"}, "0", changeLine(100, 1002, "40", "0", "-10"),
                      false, false},
        // Only the VAT changed: the amount with VAT is what the cashier saw.
        OtherDeskCase{"LineVatChanged", {"HARNO=7001"}, "0", changeLine(700, 7001, "100", "20", "2"), false, false},
        OtherDeskCase{"LineOfAnInstalmentChanged", {"THKFISNO=300 AND TAKNO=1"}, "0",
                      changeLine(300, 3002, "20", "0", "5.5"), false, false},
        OtherDeskCase{"TheLineToSplitChanged", {"THKFISNO=600"}, "50,00", changeLine(600, 6002, "45", "0", "5"), false,
                      false},
        OtherDeskCase{"TheLineToSplitChangedWhileThisDeskWaits", {"THKFISNO=600"}, "50,00",
                      changeLine(600, 6002, "45", "0", "5"), true, false}),
    [](const testing::TestParamInfo<OtherDeskCase>& p) { return std::string(p.param.name); });

// Another desk that changes a picked line and thinks better of it: this desk
// waits for the line and then records what the cashier saw.
TEST_F(Walk, AChangeTakenBackAtAnotherDeskLetsTheRecordingThrough) {
    openAndPick({"HARNO=7001"});
    data::Database otherDb = db.attachAgain();
    data::Transaction other(otherDb);
    for (const std::string& sql : splitLine7001()) data::Statement(other, sql).execute();
    const RecordingResult r =
        mrx::test::whileHeld(db.db(), "UPDATE THKTHS", [&] { return record(input()); }, [&] { other.rollback(); });
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(lineAmounts(db.db(), "SELECT TUTAR,KDV FROM THKTHS WHERE THSFISNO=" + std::to_string(r.THSFISNO)),
              std::vector<QString>{"100,00/18,00"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS WHERE HARNO=7002"), 0);
}

struct TwoDesksCase {
    const char* name;
    const char* numbering;  // MAKNODUR
    int otherDesk;          // the second workstation's desk
};

void PrintTo(const TwoDesksCase& c, std::ostream* os) { *os << c.name; }

class TwoDesks : public test::RecordingTest, public testing::WithParamInterface<TwoDesksCase> {};

// Two workstations record bank payments at the same time, at one desk or at
// two: every document number is issued once, and every receipt number once
// at its desk (once in all with the shared generator).
TEST_P(TwoDesks, NeverIssueTheSameNumberTwice) {
    const TwoDesksCase& c = GetParam();
    const bool generator = std::string(c.numbering) == "G";
    const bool sameDesk = c.otherDesk == 1;
    useDefinitions(std::string("MAKNODUR='") + c.numbering + "'");
    test::exec(db.db(), "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (2,'Ek Vezne','CD34',100)");
    QTemporaryDir otherDir(mrx::test::testTempRoot() + "/desk2-XXXXXX");
    session::Session other{mrx::test::storeFor(otherDir, db.folder())};
    other.IBASEAC();
    ASSERT_TRUE(other.connected());
    constexpr int kEach = 8;
    auto desk = [](session::Session& s, int vezno, std::vector<RecordingResult>& out) {
        for (int i = 0; i < kEach; ++i) {
            CollectionWork w(s, HandOver{test::kOtherRecord, 0, false}, test::paymentMoment());
            (void)w.picker().addFreeLine("30", m("10,00"));
            RecordingInput in = input(w.GECNO());
            in.handOver.THSTEKSICNO = test::kOtherRecord;
            in.COTUR = 2;
            in.EVNO = vezno;
            in.ESERI = vezno == 1 ? "AB12" : "CD34";
            out.push_back(CollectionRecording(s).KAYITISLEMI(in));
            w.work().close();
            s.IBTransaction1().commitRetaining();
        }
    };
    std::vector<RecordingResult> mine, theirs;
    std::thread second([&] { desk(other, c.otherDesk, theirs); });
    desk(session, 1, mine);
    second.join();

    std::set<int> receipts, documents;
    for (const auto* results : {&mine, &theirs}) {
        for (const RecordingResult& r : *results) {
            EXPECT_TRUE(r.done) << r.message.toStdString();
            receipts.insert(r.MAKNO);
            documents.insert(r.BELGENO);
        }
    }
    EXPECT_EQ(documents.size(), 2u * kEach);
    EXPECT_EQ(scalar("SELECT MAX(BELGENO) FROM TAHSIL WHERE ODTUR='B'"), 2 * kEach);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT VEZNO,MAKNO FROM TAHSIL GROUP BY VEZNO,MAKNO"
                     " HAVING COUNT(DISTINCT THSFISNO)>1)"),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT THSFISNO) FROM TAHSIL WHERE VEZNO=2"), sameDesk ? 0 : kEach);
    if (generator || sameDesk) {
        EXPECT_EQ(receipts.size(), 2u * kEach);  // one counter for both
    }
    if (!generator) {
        // Each desk counts on from its own last receipt.
        const std::set<int> first(receipts.begin(), std::next(receipts.begin(), sameDesk ? 2 * kEach : kEach));
        EXPECT_EQ(*first.begin(), 42);
        EXPECT_EQ(*first.rbegin(), 41 + (sameDesk ? 2 : 1) * kEach);
        if (!sameDesk) {
            EXPECT_EQ(*receipts.rbegin(), 100 + kEach);
        }
    }
    EXPECT_EQ(deskCounter(), generator ? 41 : 41 + (sameDesk ? 2 : 1) * kEach);
    EXPECT_EQ(scalar("SELECT MAKNO FROM VEZNE WHERE VEZNO=2"), generator || sameDesk ? 100 : 100 + kEach);
}

INSTANTIATE_TEST_SUITE_P(Numbering, TwoDesks,
                         testing::Values(TwoDesksCase{"V_OneDesk", "V", 1}, TwoDesksCase{"G_OneDesk", "G", 1},
                                         TwoDesksCase{"V_TwoDesks", "V", 2}, TwoDesksCase{"G_TwoDesks", "G", 2}),
                         [](const testing::TestParamInfo<TwoDesksCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mrx::desk
