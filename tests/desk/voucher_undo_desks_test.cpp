// Two desks, or a desk and a transfer to accounting, on the same collection
// at once: one wins, the other writes nothing.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <thread>
#include <vector>

#include "desk/undo_fixture.h"

namespace mrx::desk {
namespace {

enum class Act { Cancel, Delete };

UndoResult act(session::Session& s, Act a, const UndoTarget& t) {
    VoucherUndo undo(s);
    return a == Act::Cancel ? undo.cancel(t) : undo.remove(t);
}

class TwoDesks : public test::UndoTest {
protected:
    void SetUp() override {
        UndoTest::SetUp();
        other.IBASEAC();
        ASSERT_TRUE(other.connected());
        other.run.USRNO = 1;
        other.rights.RIGHTSAKTAR(other.IBTransaction1(), 1);
        other.IBTransaction1().commitRetaining();
    }

    // What the voucher's action left: its TAHSIL rows by kind, its IPTAL rows
    // and the audit rows.
    QStringList traces() {
        return rows("SELECT THSTUR,COUNT(*) FROM TAHSIL WHERE THSFISNO=501 GROUP BY THSTUR") +
               rows("SELECT COUNT(*) FROM IPTAL WHERE THSFISNO=501") + rows("SELECT COUNT(*) FROM IZLEM");
    }

    QTemporaryDir otherDir{mrx::test::testTempRoot() + "/desk2-XXXXXX"};
    session::Session other{mrx::test::storeFor(otherDir, db.folder())};
};

struct OneAfterOtherCase {
    const char* name;
    Act first;   // at the other desk
    Act second;  // here, on the list read before the first
    QString message;
};

void PrintTo(const OneAfterOtherCase& c, std::ostream* os) { *os << c.name; }

class OneAfterOther : public TwoDesks, public testing::WithParamInterface<OneAfterOtherCase> {};

TEST_P(OneAfterOther, TheSecondWritesNothing) {
    const OneAfterOtherCase& c = GetParam();
    const UndoTarget seen = target(501);
    const UndoResult first = act(other, c.first, seen);
    ASSERT_TRUE(first.done) << first.message.toStdString();
    const QStringList before = test::books(db.db());
    const UndoResult second = act(session, c.second, seen);
    EXPECT_FALSE(second.done);
    EXPECT_EQ(second.message, c.message);
    EXPECT_EQ(test::books(db.db()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, OneAfterOther,
    testing::Values(OneAfterOtherCase{"DeleteThenCancel", Act::Delete, Act::Cancel, VoucherUndo::kNotFound},
                    OneAfterOtherCase{"DeleteThenDelete", Act::Delete, Act::Delete, VoucherUndo::kNotFound},
                    // The other desk's void voucher is not deleted on the strength of a
                    // question about a collection.
                    OneAfterOtherCase{"CancelThenDelete", Act::Cancel, Act::Delete, VoucherUndo::kChangedMeanwhile},
                    OneAfterOtherCase{"CancelThenCancel", Act::Cancel, Act::Cancel, VoucherUndo::kCancelledAlready}),
    [](const testing::TestParamInfo<OneAfterOtherCase>& p) { return std::string(p.param.name); });

// Both desks act at the same moment: exactly one goes through.
TEST_F(TwoDesks, CancelAgainstDeleteAtOnce) {
    const UndoTarget seen = target(501);
    UndoResult mine, theirs;
    std::thread second([&] { theirs = act(other, Act::Delete, seen); });
    mine = act(session, Act::Cancel, seen);
    second.join();
    ASSERT_NE(mine.done, theirs.done) << mine.message.toStdString() << " / " << theirs.message.toStdString();
    if (mine.done) {
        EXPECT_EQ(theirs.message, VoucherUndo::kChangedMeanwhile);
        EXPECT_EQ(traces(), QStringList({"İ|2|", "3|", "1|"}));
    } else {
        EXPECT_EQ(mine.message, VoucherUndo::kNotFound);
        EXPECT_EQ(traces(), QStringList({"0|", "1|"}));
    }
}

struct HeldCase {
    const char* name;
    std::vector<const char*> statements;  // another transaction's work on voucher 501
    bool commit;
    Act act;
    QString message;  // empty: the action goes through
    QStringList traces;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class Held : public TwoDesks, public testing::WithParamInterface<HeldCase> {};

// Another transaction holds the voucher's rows while the action starts: the
// action waits, then acts on the rows as that transaction left them.
TEST_P(Held, TheActionWaitsAndSeesTheOutcome) {
    const HeldCase& c = GetParam();
    const UndoTarget seen = target(501);
    data::Transaction foreign(db.db());
    for (const char* sql : c.statements) data::executeImmediate(foreign, sql);
    UndoResult r;
    std::thread desk([&] { r = act(session, c.act, seen); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (c.commit) {
        foreign.commit();
    } else {
        foreign.rollback();
    }
    desk.join();
    EXPECT_EQ(r.done, c.message.isEmpty());
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(traces(), c.traces);
}

const std::vector<const char*> kTransfer = {"UPDATE TAHSIL SET IRSNO=7 WHERE THSFISNO=501",
                                            "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR) VALUES (7,'2026','2',150)"};
const std::vector<const char*> kDeletedElsewhere = {
    "DELETE FROM TAHSIL WHERE THSFISNO=501", "DELETE FROM THKTHS WHERE THSFISNO=501 AND THKFISNO=0",
    "UPDATE THKTHS SET THSFISNO=0,MAKNO=0 WHERE THSFISNO=501"};
const std::vector<const char*> kCancelledElsewhere = {
    "UPDATE TAHSIL SET THSTUR='İ',ACIK='İPTAL',TUTAR=0 WHERE THSFISNO=501",
    "DELETE FROM THKTHS WHERE THSFISNO=501 AND THKFISNO=0", "UPDATE THKTHS SET THSFISNO=0,MAKNO=0 WHERE THSFISNO=501"};

INSTANTIATE_TEST_SUITE_P(
    Undo, Held,
    testing::Values(
        HeldCase{"TransferThenCancel", kTransfer, true, Act::Cancel, VoucherUndo::kTransferredNoCancel,
                 {"N|2|", "0|", "0|"}},
        HeldCase{"TransferThenDelete", kTransfer, true, Act::Delete, VoucherUndo::kTransferredNoDelete,
                 {"N|2|", "0|", "0|"}},
        HeldCase{"TransferGivenUpThenCancel", kTransfer, false, Act::Cancel, {}, {"İ|2|", "3|", "1|"}},
        HeldCase{"TransferGivenUpThenDelete", kTransfer, false, Act::Delete, {}, {"0|", "1|"}},
        HeldCase{"DeletedElsewhereThenCancel", kDeletedElsewhere, true, Act::Cancel, VoucherUndo::kNotFound,
                 {"0|", "0|"}},
        HeldCase{"CancelledElsewhereThenDelete", kCancelledElsewhere, true, Act::Delete,
                 VoucherUndo::kChangedMeanwhile, {"İ|2|", "0|", "0|"}}),
    [](const testing::TestParamInfo<HeldCase>& p) { return std::string(p.param.name); });

// A transfer marking the voucher's open rows and the cancellation at once:
// either the voucher is void and unmarked, or marked and still a collection.
TEST_F(TwoDesks, CancelAgainstTransferAtOnce) {
    const UndoTarget seen = target(501);
    std::int64_t marked = 0;
    std::thread transfer([&] {
        data::Transaction tr(db.db());
        try {
            data::Statement st(tr,
                               "UPDATE TAHSIL SET IRSNO=7 WHERE THSFISNO=501 AND THSTUR='N' AND (IRSNO IS NULL OR"
                               " IRSNO=0)");
            marked = st.execute();
            if (marked > 0) data::executeImmediate(tr, "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR) VALUES (7,'2026','2',150)");
            tr.commit();
        } catch (const data::DbError& e) {
            // The cancellation held the rows and committed first.
            EXPECT_TRUE(e.isUpdateConflict()) << e.what();
            tr.rollback();
        }
    });
    const UndoResult r = act(session, Act::Cancel, seen);
    transfer.join();
    if (r.done) {
        EXPECT_EQ(marked, 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=501 AND THSTUR='İ' AND IRSNO=0"), 2);
    } else {
        EXPECT_EQ(r.message, VoucherUndo::kTransferredNoCancel);
        EXPECT_EQ(marked, 2);
        EXPECT_EQ(traces(), QStringList({"N|2|", "0|", "0|"}));
    }
}

}  // namespace
}  // namespace mrx::desk
