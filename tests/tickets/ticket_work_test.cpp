// The ticket list's queries, the collection screen's work rows, the line
// limit, the recording and its receipt numbers, at one desk and at two.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <set>
#include <thread>

#include "data/generators.h"
#include "desk/debts/work_area.h"
#include "tickets/ticket_fixture.h"

namespace mrx::tickets::test {
namespace {

// Chooses the rows of the given ranges (HARNO) on the work.
void choose(CollectionWork& work, const std::set<int>& harnos) {
    // Each pass toggles the chosen rows, so choosing a row that is already chosen unchooses it;
    // the tests rely on this.
    for (const WorkRow& r : work.rows()) {
        if (harnos.count(r.HARNO) > 0) work.toggle(r.BKOD, r.BASNO);
    }
}

using TicketList = TicketTest;

TEST_F(TicketList, PayersOpenRangesCollectionsAndTotals) {
    // Each query below runs through the session's first transaction, so it sees what that
    // transaction sees, including the rows the fixture loaded.
    data::Transaction& tr = session.IBTransaction1();
    const std::vector<Payer> payers = readPayers(tr);
    ASSERT_EQ(payers.size(), 3U);
    EXPECT_EQ(payers[0].ADSOY, QStringLiteral("Ayşe Biletçi"));
    EXPECT_EQ(payers[1].TEKSICNO, 7002);

    // Range 31 has thirteen open ranges, and their total, 56000 kuruş, is also what chooseAll
    // reaches in the choosing test.
    EXPECT_EQ(open(31).size(), 13);
    EXPECT_EQ(openTotal(tr, 31), Money::fromKurus(56000));
    EXPECT_EQ(open(32), QStringList{"303"});
    EXPECT_EQ(openTotal(tr, 32), Money::fromKurus(1500));
    const std::vector<OpenRange> ranges = openRanges(tr, 32);
    ASSERT_EQ(ranges.size(), 1U);
    EXPECT_EQ(ranges[0].ACIK, QStringLiteral("Müze Bileti"));
    EXPECT_EQ(ranges[0].BILETNO, QStringLiteral("300-309"));

    // Collections are asked for by payer and range; the two for payer 7002 on range 32 are the
    // fixture's only type "8" vouchers, which later tests count as the 2 rows of TUR='8'.
    const std::vector<Collection> list = collections(tr, 7002, 32);
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].THSFISNO, 901);  // newest first
    EXPECT_EQ(list[0].description, QStringLiteral("Müze Bileti-200-209"));
    EXPECT_EQ(list[1].description, QStringLiteral("Müze Bileti-100-109"));
    EXPECT_EQ(collectionTotal(tr, 7002, 32), Money::fromKurus(3000));
    // Payer 7001 has nothing collected on range 31 yet, so the list is empty rather than failing.
    EXPECT_TRUE(collections(tr, 7001, 31).empty());
}

// A line of revenue type "8" without ILGNO names no range: it must not hide
// every range from the open test.
TEST_F(TicketList, ALineWithoutIlgnoHidesNothing) {
    // ILGNO is NULL here, so if the open query matched lines by ILGNO with NOT IN, every range
    // would vanish; the counts below must stay as in the fixture.
    exec(db.db(),
         "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,ILGNO) "
         "VALUES (7002,90005,0,'8',32,'2026',2,'93',7,0,0,905,78,NULL)");
    exec(db.db(),
         "INSERT INTO TAHSIL (THSFISNO,TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,ACIK,VEZ,IRSNO) "
         "VALUES (905,7002,7,'N','8','N',32,1,78,'2026-02-12','Bilet Tahsilatı','H',0)");
    // The rows were written through another handle; committing with retaining refreshes the
    // session's transaction before the queries run through it.
    session.IBTransaction1().commitRetaining();
    EXPECT_EQ(open(31).size(), 13);
    EXPECT_EQ(open(32), QStringList{"303"});
    EXPECT_EQ(openTotal(session.IBTransaction1(), 31), Money::fromKurus(56000));
    CollectionWork work(session, 7001, 31);
    // The work rows come from the same open test, so a NULL ILGNO must not empty them either.
    EXPECT_EQ(work.rows().size(), 13U);
}

using TicketWork = TicketTest;

TEST_F(TicketWork, LoadsTheOpenRangesUnderARegisteredWorkNumberAndClosingRemovesThem) {
    {
        CollectionWork work(session, 7002, 32);
        EXPECT_EQ(work.payerName(), QStringLiteral("Mehmet Satıcı"));
        // A positive KAYNO means a work number was drawn because there was at least one open
        // range.
        ASSERT_GT(work.KAYNO(), 0);
        const std::vector<WorkRow> rows = work.rows();
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].HARNO, 303);
        // Rows load unchosen; the cashier must choose them before anything is recorded.
        EXPECT_FALSE(rows[0].SEC);
        // Each work number has one owner row in GECSAHIP, which the stale clean-up uses to tell
        // live desks from dead ones.
        data::Statement owner(session.IBTransaction1(), "SELECT COUNT(*) FROM GECSAHIP WHERE GECNO=:G");
        owner.bind("G", work.KAYNO()).one();
        EXPECT_EQ(owner.integer(0), 1);
    }
    // With the work gone, both its rows and its owner row are gone, so no table keeps work left
    // behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BGECTHS"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GECSAHIP"), 0);
}

TEST_F(TicketWork, APayerWithoutOpenRangesDrawsNoWorkNumber) {
    // Range 34 is tied to payer 7001 but has no ranges of its own, so nothing is open.
    exec(db.db(), "INSERT INTO BLTMUK (MUKNO,TEKSICNO) VALUES (34,7001)");
    CollectionWork work(session, 7001, 34);
    // With nothing open no number is drawn and KAYNO stays 0.
    EXPECT_EQ(work.KAYNO(), 0);
    EXPECT_TRUE(work.rows().empty());
    // Saving an empty entry is refused before anything is written.
    EXPECT_EQ(work.save({}).message, kNothingChosen);
}

TEST_F(TicketWork, ChoosingTogglesAndChooseAllTakesEveryRow) {
    // Worked example: range 101 is 5000 kuruş and 201 is 2000, so choosing both gives 7000;
    // choosing 101 again unchooses it and leaves 2000.
    CollectionWork work(session, 7001, 31);
    choose(work, {101, 201});
    EXPECT_EQ(work.total(), Money::fromKurus(7000));
    choose(work, {101});
    EXPECT_EQ(work.total(), Money::fromKurus(2000));
    work.chooseAll();
    EXPECT_EQ(work.total(), Money::fromKurus(56000));
}

// Stale work rows of a desk whose connection ended are removed by the
// clean-up of the collection screen's work numbers.
TEST_F(TicketWork, StaleWorkRowsOfAKilledDeskAreRemoved) {
    {
        data::Database other = db.attachAgain();
        data::Transaction tr(other);
        // CURRENT_CONNECTION records the second connection's id, the value the clean-up later
        // finds dead.
        data::Statement st(tr, "INSERT INTO GECSAHIP (GECNO,BAGLANTI,KULLANICI,ZAMAN) VALUES"
                               " (999,CURRENT_CONNECTION,CURRENT_USER,CURRENT_TIMESTAMP)");
        st.execute();
        data::executeImmediate(tr, "INSERT INTO BGECTHS (KAYNO,MUKNO,BKOD,HARNO,BASNO,TUTAR) VALUES (999,31,'OTB',101,1000,50)");
        tr.commit();
    }
    data::Transaction tr(db.db());
    // Exactly one stale work number is found, and its rows go with it.
    EXPECT_EQ(desk::removeStaleWork(tr), 1);
    tr.commit();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BGECTHS"), 0);
}

// One case of the line limit: the range, the rows chosen, whether lines are grouped by revenue
// type, and the body lines expected.
struct LimitCase {
    const char* name;
    int MUKNO;
    std::set<int> chosen;
    bool grouped;
    int lines;
};

// gtest prints the case by its name instead of dumping its bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LineLimit : public TicketTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(LineLimit, CountsTheBodyLinesAndRefusesMoreThanEightOnF5AndF7) {
    const LimitCase& c = GetParam();
    // Range 31 belongs to payer 7001; every other case here uses range 33, which belongs to payer
    // 7003.
    const int teksicno = c.MUKNO == 31 ? 7001 : 7003;
    CollectionWork work(session, teksicno, c.MUKNO);
    choose(work, c.chosen);
    EXPECT_EQ(work.bodyLines(c.grouped), c.lines);
    // The entry holds no typed receipt number and no date, so only the grouping flag matters to
    // the count.
    const CollectionEntry entry{QString(), QString(), c.grouped, QString()};
    // The names show the limit is eight: the eight-line cases record and the nine-line cases are
    // refused.
    const bool refused = c.lines > kMaxReceiptLines;
    EXPECT_EQ(work.printRefusal(entry), refused ? kTooManyLines : QString());
    // Counting TAHSIL around the save proves that a refused save writes no voucher and an accepted
    // one writes exactly one.
    const std::int64_t before = count("SELECT COUNT(*) FROM TAHSIL");
    const RecordResult r = work.save(entry);
    EXPECT_EQ(r.done, !refused) << r.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL"), before + (refused ? 0 : 1));
    // Closing removes the work rows, so the next case starts from a clean table.
    work.close();
}

// Each case is named after its name field, so a failure names the layout that broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineLimit,
    testing::Values(
        LimitCase{"EightRowsUngrouped", 31, {101, 102, 103, 104, 105, 106, 107, 201}, false, 8},
        LimitCase{"NineRowsUngrouped", 31, {101, 102, 103, 104, 105, 106, 107, 108, 201}, false, 9},
        // Eleven bus ranges take 110 characters: the name and two lines.
        LimitCase{"TwoTypesGroupedWithAnEmptyLineBetween", 31,
                  {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 201, 202, 203}, true, 6},
        LimitCase{"RangesOfSixtyCharactersTakeOneLine", 33, {401, 404, 405, 406, 407, 408}, true, 2},
        LimitCase{"RangesOfSixtyOneCharactersTakeTwoLines", 33, {401, 402, 403, 404, 405, 406, 407}, true, 3},
        LimitCase{"ThreeTypesGroupedInEightLines", 33, {401, 411, 412, 413, 414, 415, 421}, true, 8},
        LimitCase{"ThreeTypesGroupedInNineLines", 33, {401, 402, 403, 404, 405, 406, 407, 411, 412, 413, 414, 415, 421},
                  true, 9}),
    [](const testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

using TicketRecording = TicketTest;

TEST_F(TicketRecording, RecordsTheVoucherItsLinesAndStampsTheRanges) {
    // Worked example: ranges 101 and 102 are 5000 kuruş each and 201 is 2000, for 12000; TAHSIL
    // stores 120 in whole units.
    CollectionWork work(session, 7001, 31);
    choose(work, {101, 102, 201});
    // The generator's current value is read before saving; an empty receipt number draws the next
    // one, so the voucher gets makno + 1.
    const std::int64_t makno = data::currentId(session.IBTransaction1(), data::Generator::MAKNO);
    // The typed date is stored as given, and grouped is true.
    const RecordResult r = work.save({QString(), QStringLiteral("14.03.2026"), true, QString()});
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.MAKNO, makno + 1);
    EXPECT_EQ(r.TUTAR, Money::fromKurus(12000));
    const std::string no = std::to_string(r.THSFISNO);
    EXPECT_EQ(rows("SELECT TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,ACIK,VEZ FROM TAHSIL WHERE THSFISNO=" + no),
              QStringList{"7001|120|N|8|N|31|1|" + QString::number(r.MAKNO) + "|14.03.2026|Bilet Tahsilatı|E|"});
    // Each chosen range gets its own line, linked back to the range by ILGNO and to the voucher by
    // THSFISNO.
    EXPECT_EQ(rows("SELECT TEKSICNO,TUTAR,TUR,YHKOD,KDV,GEC,THKFISNO,YIL,DONEM,MAKNO,MUKNO,ILGNO FROM THKTHS"
                   " WHERE THSFISNO=" + no + " ORDER BY ILGNO"),
              (QStringList{"7001|50|8|93|0|0|2001|2026|3|" + QString::number(r.MAKNO) + "|31|101|",
                           "7001|50|8|93|0|0|2002|2026|3|" + QString::number(r.MAKNO) + "|31|102|",
                           "7001|20|8|93|0|0|3001|2026|3|" + QString::number(r.MAKNO) + "|31|201|"}));
    // The ranges are stamped with the voucher number, which takes them out of the open list.
    EXPECT_EQ(rows("SELECT HARNO FROM BLTTHK WHERE THSNO=" + no + " ORDER BY HARNO"),
              (QStringList{"101|", "102|", "201|"}));
    // Thirteen open ranges less the three stamped leaves 10.
    EXPECT_EQ(open(31).size(), 10);
    EXPECT_FALSE(open(31).contains("101"));
    // The committed lines are there for every desk; the work rows until the screen closes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=" + no), 3);
    // Closing clears only the work rows; the voucher and its lines stay committed.
    work.close();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BGECTHS"), 0);
}

// A receipt number drawn by a ticket collection is the desk's last one, as
// the home screen and the next collection screen show it; a number typed
// by the cashier draws nothing and leaves it.
TEST_F(TicketRecording, ADrawnReceiptNumberBecomesTheDesksLast) {
    // Zeroing the desk's last number first proves that the drawn number below is what sets it.
    session.run.MAKNO = 0;
    CollectionWork work(session, 7001, 31);
    choose(work, {101});
    const RecordResult drawn = work.save({});
    ASSERT_TRUE(drawn.done) << drawn.message.toStdString();
    EXPECT_EQ(session.run.MAKNO, drawn.MAKNO);
    work.close();
    CollectionWork next(session, 7001, 31);
    choose(next, {102});
    // A typed 9000 is recorded as is and does not touch session.run.MAKNO.
    const RecordResult typed = next.save({QStringLiteral("9000"), QString(), true, QString()});
    ASSERT_TRUE(typed.done) << typed.message.toStdString();
    EXPECT_EQ(typed.MAKNO, 9000);
    EXPECT_EQ(session.run.MAKNO, drawn.MAKNO);
}

TEST_F(TicketRecording, AnEmptyCollectionIsRefusedOnF5AndF7) {
    CollectionWork work(session, 7001, 31);
    // Both the print check and the save refuse when no row is chosen.
    EXPECT_EQ(work.printRefusal({}), kNothingChosen);
    EXPECT_EQ(work.save({}).message, kNothingChosen);
    // Only the fixture's two type "8" vouchers exist, so nothing was written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE TUR='8'"), 2);
}

// A failure in the middle of the recording takes back its own writes only:
// the lines and stamps written before it go, the cashier's choice and the
// transaction's earlier work stay.
TEST_F(TicketRecording, AFailureTakesBackOnlyItsOwnWritesAndKeepsTheChoice) {
    // The check lets a voucher through only below 100 units, so choosing 101 and 102, 50 each,
    // makes the TAHSIL insert fail partway through.
    exec(db.db(), "ALTER TABLE TAHSIL ADD CONSTRAINT TAHSIL_SINIR CHECK (TUTAR<100)");
    CollectionWork work(session, 7001, 31);
    choose(work, {101, 102});
    // An uncommitted change made by the same transaction before the save; it must survive the
    // save's failure.
    data::executeImmediate(session.IBTransaction1(), "UPDATE SICIL SET BABA='Veli' WHERE TEKSICNO=7001");
    const RecordResult r = work.save({});
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.message.startsWith(kRecordFailed)) << r.message;
    data::Transaction& tr = session.IBTransaction1();
    // The lines and stamps written before the failing insert are undone, so the save must roll
    // back only its own writes.
    EXPECT_EQ(mrx::test::scalar(tr, "SELECT COUNT(*) FROM THKTHS WHERE TUR='8' AND TEKSICNO=7001"), 0);
    EXPECT_EQ(mrx::test::scalar(tr, "SELECT COUNT(*) FROM BLTTHK WHERE MUKNO=31 AND THSNO<>0"), 0);
    // The earlier update is still there, so the transaction as a whole was not rolled back.
    EXPECT_EQ(mrx::test::scalar(tr, "SELECT COUNT(*) FROM SICIL WHERE BABA='Veli'"), 1);
    // The choice stays as the cashier left it: 101 and 102, 10000 kuruş.
    EXPECT_EQ(work.total(), Money::fromKurus(10000));
    // Once the amount is allowed the same choice records.
    choose(work, {102});
    EXPECT_TRUE(work.save({}).done);
}

TEST_F(TicketRecording, GivingUpRollsBackAndLeavesNoWorkRows) {
    CollectionWork work(session, 7001, 31);
    choose(work, {101});
    // Passing true gives up: the work is rolled back and nothing is recorded.
    work.close(true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BGECTHS"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GECSAHIP"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE TUR='8'"), 2);
}

// One receipt number case: the typed number and date, the expected number, and the refusal message
// when one is expected.
struct NumberCase {
    const char* name;
    const char* MAKNO;
    const char* TARIH;
    int drawnOrTyped;  // -1: drawn from GEN_MAKNO; else the number recorded
    const QString* refusal;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class ReceiptNumbers : public TicketTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(ReceiptNumbers, TypedDrawnOrRefused) {
    const NumberCase& c = GetParam();
    CollectionWork work(session, 7001, 31);
    choose(work, {103});
    // The generator's current value, so a drawn number can be checked as makno + 1.
    const std::int64_t makno = data::currentId(session.IBTransaction1(), data::Generator::MAKNO);
    const RecordResult r =
        work.save({QString::fromUtf8(c.MAKNO), QString::fromUtf8(c.TARIH), false, QString()});
    // A refused case writes nothing and keeps the choice: range 103 alone is 5000 kuruş.
    if (c.refusal != nullptr) {
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.message, *c.refusal);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE TUR='8'"), 2);
        EXPECT_EQ(work.total(), Money::fromKurus(5000));  // still chosen
        return;
    }
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.MAKNO, c.drawnOrTyped < 0 ? makno + 1 : c.drawnOrTyped);
    // count returns the first column of the first row, so here it reads the voucher's stored
    // MAKNO.
    EXPECT_EQ(count("SELECT MAKNO FROM TAHSIL WHERE THSFISNO=" + std::to_string(r.THSFISNO)), r.MAKNO);
}

// Text that does not read as a number is drawn like an empty field, while a negative number and an
// impossible date are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptNumbers,
    testing::Values(NumberCase{"EmptyIsDrawn", "", "", -1, nullptr},
                    NumberCase{"TypedIsKept", "4321", "", 4321, nullptr},
                    NumberCase{"NotANumberIsDrawn", "12a", "", -1, nullptr},
                    NumberCase{"NegativeIsRefused", "-5", "", 0, &kBadReceiptNumber},
                    NumberCase{"BadDateIsRefused", "", "31.02.2026", 0, &kBadDate}),
    [](const testing::TestParamInfo<NumberCase>& p) { return std::string(p.param.name); });

// Another desk collected a chosen range after this screen loaded it: the
// whole recording is taken back and the rows stay chosen for the cashier.
class TwoDesks : public TicketTest {
protected:
    // The second desk connects on its own and gets a user and a period, so it can record like the
    // first desk.
    void SetUp() override {
        TicketTest::SetUp();
        other.IBASEAC();
        ASSERT_TRUE(other.connected());
        other.run.USRNO = 1;
        other.run.AY = 3;
    }
    // The second desk keeps its settings in its own folder but points at the same database folder.
    QTemporaryDir otherDir{mrx::test::testTempRoot() + "/desk2-XXXXXX"};
    session::Session other{mrx::test::storeFor(otherDir, db.folder())};
};

TEST_F(TwoDesks, TheSecondDeskOnTheSameRangeWritesNothing) {
    // Both desks load range 31 for the same payer, so each has its own work rows over the same
    // ranges.
    CollectionWork here(session, 7001, 31);
    CollectionWork there(other, 7001, 31);
    choose(here, {104, 105});
    choose(there, {105});
    // The other desk records 105 first and commits.
    const RecordResult first = there.save({});
    ASSERT_TRUE(first.done) << first.message.toStdString();
    const std::int64_t vouchers = count("SELECT COUNT(*) FROM TAHSIL");
    // This desk also chose 105, so its save finds it paid and takes back the whole recording, 104
    // included.
    const RecordResult second = here.save({});
    EXPECT_FALSE(second.done);
    EXPECT_EQ(second.message, kPaidElsewhere);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL"), vouchers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BLTTHK WHERE HARNO=104 AND THSNO<>0"), 0);
    // Both rows stay chosen: 104 and 105 at 5000 kuruş each.
    EXPECT_EQ(here.total(), Money::fromKurus(10000));
}

// Both desks at once: the other desk's recording holds the range until it
// commits; this desk waits for it, and then finds it paid.
TEST_F(TwoDesks, ADeskWaitingForTheRangeFindsItPaidWhenTheOtherCommits) {
    CollectionWork here(session, 7001, 31);
    choose(here, {106});
    // A transaction on the second desk's connection stamps 106 and writes its line without
    // committing, so it holds that row.
    data::Transaction holder(other.IBDATABASE());
    // The voucher is inserted through the test's own handle, so only the stamp and the line wait
    // on the holder.
    exec(db.db(), "INSERT INTO TAHSIL (THSFISNO,TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,ACIK,VEZ,IRSNO)"
                  " VALUES (950,7001,50,'N','8','N',31,1,90,'2026-03-14','Bilet Tahsilatı','E',0)");
    data::executeImmediate(holder, "UPDATE BLTTHK SET THSNO=950 WHERE HARNO=106");
    data::executeImmediate(holder,
                           "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,"
                           "MAKNO,ILGNO) VALUES (7001,95001,2006,'8',31,'2026',3,'93',50,0,0,950,90,106)");
    // The commit comes on another thread after 800 ms, while save below is already waiting on the
    // held row.
    std::thread commit([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        holder.commit();
    });
    const RecordResult r = here.save({});
    // Joining after the save makes sure the holder has committed before the counts are read.
    commit.join();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, kPaidElsewhere);
    // Only the other desk's line exists for 106, and the stamp is its voucher 950, read through
    // count as a scalar.
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE ILGNO=106"), 1);
    EXPECT_EQ(count("SELECT THSNO FROM BLTTHK WHERE HARNO=106"), 950);
}

}  // namespace
}  // namespace mrx::tickets::test
