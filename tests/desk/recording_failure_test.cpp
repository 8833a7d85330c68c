// A recording is all or nothing: a statement that fails at any step leaves
// the database as it was, whatever the numbering mode, and the retry records
// once. The failure comes from a trigger of the test database that raises an
// error while the session's context names its step.

#include <gtest/gtest.h>

#include <string>

#include "data/generators.h"
#include "desk/recording_fixture.h"

namespace mrx::desk {
namespace {

using test::m;

// A step of the recording and the write that ends it.
struct Step {
    const char* name;
    const char* table;
    const char* event;  // "INSERT" or "UPDATE"
};

constexpr Step kSteps[] = {
    {"DeskCounter", "VEZNE", "UPDATE"},       {"DocumentCounter", "BELGESAY", "INSERT"},
    {"VoucherRows", "TAHSIL", "INSERT"},      {"Stamp", "THKTHS", "UPDATE"},
    {"FreeOrOpenLine", "THKTHS", "INSERT"},   {"NewVoucher", "TAHAK", "INSERT"},
    {"OldVoucherReduced", "TAHAK", "UPDATE"}, {"RemainingDebt", "GECTHK", "INSERT"},
};

struct FailureCase {
    const char* numbering;  // MAKNODUR
    Step step;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.numbering << ' ' << c.step.name; }

class FailureAtAStep : public test::RecordingTest, public testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        // Before the session attaches, so that it knows the triggers.
        test::exec(db.db(), "CREATE EXCEPTION E_STEP_FAILED 'Adim bilerek bozuldu'");
        int n = 0;
        for (const Step& s : kSteps) {
            test::exec(db.db(), "CREATE TRIGGER FAIL_" + std::to_string(++n) + " FOR " + s.table + " BEFORE " +
                                    s.event + " AS BEGIN IF (RDB$GET_CONTEXT('USER_SESSION','FAIL_AT')='" + s.name +
                                    "') THEN EXCEPTION E_STEP_FAILED; END");
        }
        RecordingTest::SetUp();
        useDefinitions(std::string("MAKNODUR='") + GetParam().numbering + "'");
        data::Transaction tr(db.db());
        data::setGenerator(tr, data::Generator::MAKNO, 500);
        tr.commit();
    }
    void failAt(const char* step) {
        data::Statement st(session.IBTransaction1(),
                           "SELECT RDB$SET_CONTEXT('USER_SESSION','FAIL_AT',:S) FROM RDB$DATABASE");
        st.bind("S", QString::fromLatin1(step)).one();
    }
    // What a failed recording must have left as it was.
    struct Snapshot {
        std::int64_t lines, accruals, deskCounter, documents;
        Money accrued, picked;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        return {scalar("SELECT COUNT(*) FROM THKTHS"), scalar("SELECT COUNT(*) FROM TAHAK"), deskCounter(),
                scalar("SELECT COUNT(*) FROM BELGESAY"), amount("SELECT SUM(TUTAR) FROM TAHAK"), picked("1=1")};
    }
};

// A bank payment printed with F7 (receipt and document numbers drawn) of
// 138,00: a free line (10,00 + 1,80 VAT), then whole voucher 100 without
// surcharges (its credit -10,00, 118,00 and 18,20 of its 50,00 line): every
// write of a recording is reached.
TEST_P(FailureAtAStep, LeavesNothingAndTheRetryRecordsOnce) {
    const FailureCase& c = GetParam();
    const bool generator = std::string(c.numbering) == "G";
    openAndPick({"THKFISNO=100"});
    work->picker().resetSurcharges();
    addFreeLine("10,00");
    RecordingInput in = input();
    in.COTUR = 2;
    in.THSTUTAR = m("138,00");
    in.readRemainingDebt = true;
    const Snapshot before = snapshot();

    failAt(c.step.name);
    const RecordingResult failed = record(in);

    EXPECT_FALSE(failed.done);
    EXPECT_TRUE(failed.message.startsWith(CollectionRecording::kFailure)) << failed.message.toStdString();
    EXPECT_NE(failed.message.indexOf("E_STEP_FAILED"), -1) << failed.message.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(stampedLines(), 0);
    EXPECT_EQ(auditRows(), 0);

    failAt("");
    const RecordingResult retried = record(in);
    ASSERT_TRUE(retried.done) << retried.message.toStdString();
    // A generator number drawn by the failed recording is spent; the desk's
    // counter went back with it.
    EXPECT_EQ(retried.MAKNO, generator ? 502 : 42);
    EXPECT_EQ(retried.BELGENO, 1);
    EXPECT_EQ(deskCounter(), generator ? 41 : 42);
    EXPECT_EQ(vouchers(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE MAKNO=" + std::to_string(retried.MAKNO)),
              scalar("SELECT COUNT(*) FROM TAHSIL"));
    EXPECT_EQ(amount("SELECT SUM(TUTAR) FROM TAHSIL"), m("138,00"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHAK"), before.accruals + 1);
    EXPECT_EQ(auditRows(), 1);
}

std::vector<FailureCase> failureCases() {
    std::vector<FailureCase> cases;
    for (const char* numbering : {"V", "G"}) {
        for (const Step& s : kSteps) {
            // The generator mode leaves the desk's counter alone.
            if (std::string(numbering) == "G" && std::string(s.table) == "VEZNE") continue;
            cases.push_back({numbering, s});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, FailureAtAStep, testing::ValuesIn(failureCases()),
                         [](const testing::TestParamInfo<FailureCase>& p) {
                             return std::string(p.param.numbering) + "_" + p.param.step.name;
                         });

// A failure after the commit (the audit row, written last) cannot undo a
// recorded collection: the outcome is the commit's, and the trouble is said
// after "Tahsilat kaydedildi.".
class FailureAfterTheCommit : public test::RecordingTest {
protected:
    void SetUp() override {
        test::exec(db.db(), "CREATE EXCEPTION E_AUDIT_FAILED 'Izlem bilerek bozuldu'");
        test::exec(db.db(),
                   "CREATE TRIGGER FAIL_AUDIT FOR IZLEM BEFORE INSERT AS BEGIN EXCEPTION E_AUDIT_FAILED; END");
        RecordingTest::SetUp();
    }
};

TEST_F(FailureAfterTheCommit, TheCollectionStaysRecordedAndTheTroubleIsSaidAfterIt) {
    openAndPick({"HARNO=2001"});
    const RecordingResult r = record(input());
    EXPECT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.outcome, RecordingOutcome::Recorded);
    EXPECT_EQ(r.MAKNO, 42);
    EXPECT_EQ(r.afterwards, CollectionRecording::kAuditNotWritten);
    EXPECT_EQ(recordedText(r), "Tahsilat kaydedildi. Makbuz No: 42\n" + CollectionRecording::kAuditNotWritten);
    EXPECT_EQ(vouchers(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM THKTHS WHERE HARNO=2001 AND THSFISNO=" + std::to_string(r.THSFISNO)), 1);
    EXPECT_EQ(auditRows(), 0);
}

}  // namespace
}  // namespace mrx::desk
