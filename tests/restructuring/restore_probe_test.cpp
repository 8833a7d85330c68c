// Edge cases of the restructuring's plan and of bringing its debts back: a
// dispatch deletion meeting a restore that holds its row, two rounds of
// saving and deleting, lines and headers with every nullable column empty,
// totals at exactly a kuruş a line, negative lines, the largest amounts and
// digits other than 0-9 in the first-date fields.

#include <gtest/gtest.h>

#include "data/conflicts.h"
#include "restructuring/plan/debt_set.h"
#include "restructuring/plan/instalment_plan.h"
#include "restructuring/plan/price_index.h"
#include "restructuring/plan/restructuring_archive.h"
#include "restructuring_fixture.h"
#include "support/lock_wait.h"

namespace mrx::test {
namespace {

using restructuring::Refused;
using restructuring::SaveResult;

constexpr int kAtOnce = 0;
constexpr int kSix = 1;
constexpr int kThirtySix = 7;

// The restructuring's own rows gone, as a deletion leaves them after the restore.
void dropRestructuring(data::Transaction& tr, int yfisno) {
    for (const char* table : {"THKTHS", "TAHAK", "ESTHK"}) {
        data::executeImmediate(tr, std::string("DELETE FROM ") + table + " WHERE YFISNO=" + std::to_string(yfisno));
    }
}

// Marks of dispatches that do not exist.
int orphanMarks(data::Database& db) {
    return scalarOf(db, "SELECT COUNT(*) FROM TAHAK T WHERE T.IRSNO>0"
                        " AND NOT EXISTS(SELECT 1 FROM IRSALIYE I WHERE I.IRSNO=T.IRSNO)");
}

// The restore here holds dispatch 44 (accrual 503 comes back under it) while
// another desk deletes that dispatch as "İrsaliye Sil" does (the row held
// first, then the marks released, then the row): the deletion waits for the
// restore's commit and then releases 503's mark too.
TEST_F(RestructuringTest, ProbeDispatchDeletionWaitsForARestoreHoldingItsRow) {
    const SaveResult saved = save(kAtOnce);
    data::Database deskDb = db.attachAgain();
    data::Database monitor = db.attachAgain();
    data::Transaction restoring(db.db());
    EXPECT_EQ(restructuring::restoreArchive(restoring, {"6", 10, 10, saved.YFISNO}, actor, "TAHAKKUK FİŞİ"), 5);
    const int released = whileHeld(
        monitor, "IRSALIYE",
        [&] {
            data::Transaction desk(deskDb);
            data::afterOtherDesks([&] {
                data::Statement st(desk, "SELECT IRSNO FROM IRSALIYE WHERE IRSNO=44 WITH LOCK");
                return st.atMostOne();
            });
            data::Statement release(desk, "UPDATE TAHAK SET IRSNO=0 WHERE IRSNO=44");
            const int n = static_cast<int>(release.execute());
            data::executeImmediate(desk, "DELETE FROM IRSALIYE WHERE IRSNO=44");
            desk.commit();
            return n;
        },
        [&] {
            dropRestructuring(restoring, saved.YFISNO);
            restoring.commit();
        });
    EXPECT_EQ(released, 1) << "the deletion released the mark of the header brought back";
    EXPECT_EQ(snapshot(db.db()).headers.at({10, 503}).IRSNO, 0);
    EXPECT_EQ(orphanMarks(db.db()), 0);
    EXPECT_EQ(snapshot(db.db()).lines, before.lines);
}

// Saved and deleted, saved again with another choice and deleted again, then
// saved and cancelled after one instalment was paid: every line as it was.
TEST_F(RestructuringTest, ProbeTwoRoundsOfSaveAndDeleteThenACancellation) {
    for (int choice : {kSix, kThirtySix}) {
        SCOPED_TRACE(choice);
        const SaveResult saved = save(choice);
        restructuring::deleteRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli");
        const Snapshot after = snapshot(db.db());
        EXPECT_EQ(after.lines, before.lines);
        EXPECT_EQ(after.headers, before.headers);
        EXPECT_EQ(orphanMarks(db.db()), 0);
    }
    const SaveResult saved = save(kSix);
    run(db.db(), "UPDATE THKTHS SET THSFISNO=4242 WHERE YTAKNO=1 AND YFISNO=" + std::to_string(saved.YFISNO));
    restructuring::cancelRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli");
    const Snapshot after = snapshot(db.db());
    for (const auto& [at, line] : before.lines) {
        ASSERT_TRUE(after.lines.contains(at)) << at.second;
        EXPECT_EQ(after.lines.at(at), line);
    }
    EXPECT_EQ(after.lines.size(), before.lines.size() + 1) << "the paid instalment stays";
}

// A line of taxpayer 12 with nothing but the columns that must hold a value,
// under a header whose description, kinds and dispatch are empty: deleted or
// cancelled, the line comes back column for column.
class NullColumnsTest : public RestructuringTest {
protected:
    void SetUp() override {
        RestructuringTest::SetUp();
        run(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('6',12,520,12,10.0049)");
        run(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                     " VALUES (12,9051,520,'6',12,'2013-06-30','01',10.0049,0,0,0)");
        withNulls = snapshot(db.db());
    }
    Snapshot withNulls;
    RestructuringKey twelve{"6", 12, 12, 0};
};

TEST_F(NullColumnsTest, ProbeLineWithEveryNullableColumnEmptyComesBack) {
    const SaveResult deleted = saveFor(twelve, kSix);
    restructuring::deleteRestructuring(db.db(), {"6", 12, 12, deleted.YFISNO}, actor, "Ali Veli");
    EXPECT_EQ(snapshot(db.db()).lines, withNulls.lines);

    const SaveResult cancelled = saveFor(twelve, kSix);
    run(db.db(), "UPDATE THKTHS SET THSFISNO=4243 WHERE YTAKNO=1 AND YFISNO=" + std::to_string(cancelled.YFISNO));
    restructuring::cancelRestructuring(db.db(), {"6", 12, 12, cancelled.YFISNO}, actor, "Ali Veli");
    EXPECT_EQ(snapshot(db.db()).lines.at({12, 9051}), withNulls.lines.at({12, 9051}));
}

// The header brought back keeps what its empty columns were: no kind, no
// type, no date where the old header had none.
TEST_F(NullColumnsTest, ProbeHeaderWithEmptyKindsComesBackEmpty) {
    const SaveResult saved = saveFor(twelve, kAtOnce);
    restructuring::deleteRestructuring(db.db(), {"6", 12, 12, saved.YFISNO}, actor, "Ali Veli");
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE THKFISNO=520 AND THSDUR IS NULL AND THKTUR IS NULL"
                                " AND TARIH IS NULL AND IRSNO IS NULL"),
              1);
}

// Taxpayer 12's set at a coefficient of 0 (due April 2014), so ΣYTUTAR is
// the lines' sum.
void aprilLines(data::Database& db, const std::vector<const char*>& amounts) {
    addHeader(db, 530, "A", 0, 12);
    int harno = 9061;
    for (const char* amount : amounts) addLine(db, 530, harno++, "2014-04-10", amount, "0", 0, 0, 12);
    run(db, "UPDATE TAHAK T SET TUTAR=(SELECT SUM(TUTAR+KDV) FROM THKTHS H WHERE H.THKFISNO=T.THKFISNO)"
            " WHERE THKFISNO=530");
}

// 0,28 in 36 instalments is 0,36: exactly a kuruş a line, written and
// brought back; 0,27 is 0,35, refused with the message and nothing written.
TEST_F(RestructuringTest, ProbeTotalsAtExactlyAKurusALine) {
    aprilLines(db.db(), {"0.28"});
    const Snapshot mine = snapshot(db.db());
    const SaveResult saved = saveFor({"6", 12, 12, 0}, kThirtySix);
    expectPlan(saved.YFISNO, "0,36", {{36, "0,01"}}, QDate(2015, 2, 2), QDate(2020, 12, 2));
    restructuring::deleteRestructuring(db.db(), {"6", 12, 12, saved.YFISNO}, actor, "Ali Veli");
    EXPECT_EQ(snapshot(db.db()).lines, mine.lines);

    run(db.db(), "UPDATE THKTHS SET TUTAR=0.27 WHERE HARNO=9061");
    run(db.db(), "UPDATE TAHAK SET TUTAR=0.27 WHERE THKFISNO=530");
    const Snapshot small = snapshot(db.db());
    try {
        (void)saveFor({"6", 12, 12, 0}, kThirtySix);
        ADD_FAILURE() << "0,35 in 36 instalments saved";
    } catch (const Refused& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(restructuring::kTooSmallForChoice));
    }
    EXPECT_EQ(snapshot(db.db()).lines, small.lines);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK WHERE TEKSICNO=12"), 0);
}

// A credit line in the set lowers the total: 100,0050 and −30,0025 are
// 100,01 and −30,00 to the kuruş, 70,01 × 1,05 is 73,51 in six (five of 12,25
// and a last of 12,26), brought back exactly; a set that is only a credit is
// refused and writes nothing.
TEST_F(RestructuringTest, ProbeNegativeLinesInThePlan) {
    aprilLines(db.db(), {"100.005", "-30.0025"});
    const Snapshot mine = snapshot(db.db());
    const SaveResult saved = saveFor({"6", 12, 12, 0}, kSix);
    expectPlan(saved.YFISNO, "73,51", {{5, "12,25"}, {1, "12,26"}}, QDate(2015, 2, 2), QDate(2015, 12, 2));
    restructuring::deleteRestructuring(db.db(), {"6", 12, 12, saved.YFISNO}, actor, "Ali Veli");
    EXPECT_EQ(snapshot(db.db()).lines, mine.lines);

    run(db.db(), "DELETE FROM THKTHS WHERE HARNO=9061");
    run(db.db(), "UPDATE TAHAK SET TUTAR=-30.0025 WHERE THKFISNO=530");
    const Snapshot credit = snapshot(db.db());
    for (int choice : {kAtOnce, kSix}) {
        SCOPED_TRACE(choice);
        EXPECT_THROW((void)saveFor({"6", 12, 12, 0}, choice), Refused);
        EXPECT_EQ(snapshot(db.db()).lines, credit.lines);
    }
}

// Digits of other scripts are not the digits 0-9: the fields refuse them.
TEST(RestructuringProbe, FirstDateFieldsTakeOnlyTheDigitsZeroToNine) {
    for (const char* typed : {"０５", "٠٥", "0 5", "5.", "1e1"}) {
        SCOPED_TRACE(typed);
        const QString text = QString::fromUtf8(typed);
        EXPECT_FALSE(restructuring::firstDueDate(text, "05", "2015").has_value());
        EXPECT_FALSE(restructuring::firstDueDate("05", text, "2015").has_value());
        EXPECT_EQ(restructuring::EDGUNExit(text), QStringLiteral("20"));
        EXPECT_EQ(restructuring::EDAYExit(text), QStringLiteral("05"));
    }
}

// The largest amounts: the uplift stops at the largest amount, a row's
// YTUTAR, the plan's total and every instalment stay whole kuruş.
TEST(RestructuringProbe, LargestAmountsStayWholeKurus) {
    const Money huge = Money::fromLira(900'000'000'000'000);
    const Money row = restructuring::upliftedAmount(huge, restructuring::TEFEHESAPLA(2013, 1)).roundedToKurus();
    EXPECT_EQ(row.units() % Money::kUnitsPerKurus, 0) << "a row's YTUTAR is to the kuruş";
    for (const restructuring::InstalmentChoice& choice : restructuring::instalmentChoices()) {
        SCOPED_TRACE(choice.text.toStdString());
        const restructuring::InstalmentAmounts plan = restructuring::instalmentAmounts(choice, row);
        EXPECT_EQ(plan.total.units() % Money::kUnitsPerKurus, 0) << "the total is to the kuruş";
        EXPECT_EQ(plan.last.units() % Money::kUnitsPerKurus, 0) << "the last instalment is to the kuruş";
        EXPECT_GE(plan.last, plan.instalment);
        EXPECT_EQ(plan.instalment.multipliedExactly(plan.lines - 1, 1, 1) + plan.last, plan.total);
    }
}

// The sum under the grid stops at the largest amount as the uplift does.
//
// DISABLED: fault. ALTTOPLAM adds the rows' YTUTAR with a plain +: two rows
// of 5·10¹⁴ each (each within range) give ΣYTUTAR −8,4·10¹⁴ (wrapped round)
// instead of stopping at the largest amount. Read from the code, not run: the
// save then takes the negative total as "Tutar bu taksit sayısı için çok
// küçük" rather than refusing the amount as too large. Expected: ΣYTUTAR
// (and the other four totals) saturate, never change sign.
TEST(RestructuringProbe, SumOfRowsStopsAtTheLargestAmount) {
    restructuring::PlanRow a, b;
    a.YTUTAR = b.YTUTAR = Money::fromLira(500'000'000'000'000);
    EXPECT_GT(restructuring::ALTTOPLAM({a, b}).YTUTAR, Money()) << "ΣYTUTAR wrapped";
}

}  // namespace
}  // namespace mrx::test
