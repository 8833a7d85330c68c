// Cancelling and deleting a ticket collection from the ticket list, and a
// desk ticket collection cancelled or deleted on the entry screens.

#include <gtest/gtest.h>

#include "desk/undo/voucher_undo.h"
#include "session/rights_rules.h"
#include "tickets/ticket_fixture.h"

namespace mrx::tickets::test {
namespace {

enum class Act { Cancel, Delete };

// The text every case without a usable right must get back.
const QString kNoRight = QString::fromUtf8(session::kNoPermissionMessage);

struct RefusalCase {
    const char* name;
    Act act;
    const char* grants;      // rights given to user 1, "" none
    const char* udur;        // "1" rights in force
    const char* before;      // a statement run first, "" none
    bool deskCollection;     // act on a collection recorded at this desk
    // This points at a QString defined elsewhere, so the case table can name existing messages by
    // address.
    const QString* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class UndoRefusals : public TicketTest, public testing::WithParamInterface<RefusalCase> {
protected:
    // Everything an action may write, as text.
    QStringList books() {
        // Joins the TAHSIL, THKTHS and BLTTHK rows with the IPTAL and IZLEM counts into one list,
        // so a single comparison shows that a refused action changed nothing.
        return rows("SELECT THSFISNO,THSTUR,ACIK,TUTAR,IRSNO FROM TAHSIL ORDER BY THSFISNO") +
               rows("SELECT HARNO,THSFISNO,ILGNO FROM THKTHS ORDER BY HARNO") +
               rows("SELECT HARNO,THSNO FROM BLTTHK ORDER BY HARNO") + rows("SELECT COUNT(*) FROM IPTAL") +
               rows("SELECT COUNT(*) FROM IZLEM");
    }
};

TEST_P(UndoRefusals, RefusedWithItsMessageAndNothingWritten) {
    const RefusalCase& c = GetParam();
    // An empty grants or before string is skipped by checking its first character.
    if (*c.grants != '\0') grant(c.grants);
    setTanim(std::string("UDUR='") + c.udur + "'");
    session.TANIMOKU();
    if (*c.before != '\0') exec(db.db(), c.before);
    // By default the case acts on voucher 900 of registry 7002 and payer 32, which was recorded
    // elsewhere.
    int teksicno = 7002, mukno = 32, thsfisno = 900;
    // Records HARNO 107 through a desk collection for payer 31 and acts on the voucher that
    // recording returned.
    if (c.deskCollection) {
        CollectionWork work(session, 7001, 31);
        for (const WorkRow& r : work.rows()) {
            if (r.HARNO == 107) work.toggle(r.BKOD, r.BASNO);
        }
        const RecordResult r = work.save({});
        ASSERT_TRUE(r.done) << r.message.toStdString();
        teksicno = 7001;
        mukno = 31;
        thsfisno = r.THSFISNO;
    }
    // Commits so that books(), which reads through separate transactions, sees the voucher just
    // saved and the before-statement.
    session.IBTransaction1().commitRetaining();
    const Collection seen = listed(teksicno, mukno, thsfisno);
    const QStringList before = books();
    CollectionUndo undo(session);
    const UndoResult r = c.act == Act::Cancel ? undo.cancel(seen) : undo.remove(seen);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, *c.message);
    // A refusal must leave every table in books() exactly as it was before the call.
    EXPECT_EQ(books(), before);
}

// Handed to accounting: the collection marked with its dispatch, the
// dispatch written.
constexpr const char* kTransferred = "EXECUTE BLOCK AS BEGIN UPDATE TAHSIL SET IRSNO=5 WHERE THSFISNO=900; "
                                     "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR) VALUES (5,'2026','2',0); END";

// Cancel cases grant 228 and delete cases grant 225, and the two WithoutRight cases swap them to
// show the other right is not enough. CancelWithLoginOff still grants 228 but sets UDUR to "0" and
// is refused, whereas DeleteWithLoginOff below succeeds with no right at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoRefusals,
    testing::Values(
        RefusalCase{"CancelDeskCollection", Act::Cancel, "228", "1", "", true, &kDeskNoCancel},
        RefusalCase{"DeleteDeskCollection", Act::Delete, "225", "1", "", true, &kDeskNoDelete},
        RefusalCase{"CancelCancelled", Act::Cancel, "228", "1",
                    "UPDATE TAHSIL SET THSTUR='İ',ACIK='İPTAL',TUTAR=0 WHERE THSFISNO=900", false, &kCancelledAlready},
        RefusalCase{"CancelTransferred", Act::Cancel, "228", "1", kTransferred, false,
                    &desk::VoucherUndo::kTransferredNoCancel},
        RefusalCase{"DeleteTransferred", Act::Delete, "225", "1", kTransferred, false,
                    &desk::VoucherUndo::kTransferredNoDelete},
        RefusalCase{"CancelWithoutRight", Act::Cancel, "225", "1", "", false, &kNoRight},
        RefusalCase{"DeleteWithoutRight", Act::Delete, "228", "1", "", false, &kNoRight},
        RefusalCase{"CancelWithLoginOff", Act::Cancel, "228", "0", "", false, &kNoRight}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

using TicketUndo = TicketTest;

TEST_F(TicketUndo, CancelRemembersTheRangesReleasesThemAndWritesTheAudit) {
    grant("228");
    const Collection seen = listed(7002, 32, 900);
    // The count is taken first so the audit check adds exactly one row to it.
    const std::int64_t audits = count("SELECT COUNT(*) FROM IZLEM");
    const UndoResult r = CollectionUndo(session).cancel(seen);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    // The voucher stays but is marked, with THSTUR 'İ', ACIK 'İPTAL' and TUTAR 0.
    EXPECT_EQ(rows("SELECT THSTUR,ACIK,TUTAR FROM TAHSIL WHERE THSFISNO=900"), QStringList{"İ|İPTAL|0|"});
    EXPECT_EQ(rows("SELECT TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO FROM IPTAL"),
              QStringList{"8|4001|7002|90001|32|900|77|"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=900"), 0);
    EXPECT_EQ(count("SELECT THSNO FROM BLTTHK WHERE HARNO=301"), 0);
    EXPECT_EQ(open(32), (QStringList{"301", "303"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM"), audits + 1);
    // KAYNO1 and KAYNO2 hold the payer 32 and the voucher 900.
    EXPECT_EQ(rows("SELECT BOLUM,TUR,KAYNO1,KAYNO2 FROM IZLEM"), QStringList{"İPTAL|S|32|900|"});
    // Index 1 of payer 32's listing is read as voucher 900's entry, now shown as İPTAL.
    EXPECT_EQ(collections(session.IBTransaction1(), 7002, 32)[1].description, QStringLiteral("İPTAL"));
    // The other voucher on the same receipt number is untouched.
    EXPECT_EQ(count("SELECT THSNO FROM BLTTHK WHERE HARNO=302"), 901);
}

// Unlike cancelling, deleting leaves no TAHSIL row and writes no IZLEM row.
TEST_F(TicketUndo, DeleteTakesTheVoucherAndItsLinesOutWithoutAudit) {
    grant("225");
    const UndoResult r = CollectionUndo(session).remove(listed(7002, 32, 901));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=901"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=901"), 0);
    EXPECT_EQ(count("SELECT THSNO FROM BLTTHK WHERE HARNO=302"), 0);
    EXPECT_EQ(open(32), (QStringList{"302", "303"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM"), 0);
}

// Deleting needs no right while rights are not in force.
TEST_F(TicketUndo, DeleteWithLoginOffNeedsNoRight) {
    setTanim("UDUR='0'");
    session.TANIMOKU();
    // Passes with no right granted, only because UDUR is '0'.
    EXPECT_TRUE(CollectionUndo(session).remove(listed(7002, 32, 900)).done);
    EXPECT_EQ(open(32), (QStringList{"301", "303"}));
}

TEST_F(TicketUndo, DeletingACancelledCollectionTakesItsIptalRowsToo) {
    grant("228");
    grant("225");
    ASSERT_TRUE(CollectionUndo(session).cancel(listed(7002, 32, 900)).done);
    // The collection is listed again after the cancel so the delete acts on its cancelled state.
    // The delete then also removes the IPTAL row the cancel wrote.
    ASSERT_TRUE(CollectionUndo(session).remove(listed(7002, 32, 900)).done);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPTAL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=900"), 0);
}

// A desk ticket collection undone on the entry screens releases its ranges
// as the ticket list does.
class DeskUndo : public TicketTest, public testing::WithParamInterface<Act> {};

// Records HARNO 108 and 202 at the desk, closes the work, and undoes the voucher through the desk
// undo screen's target built from the record result.
TEST_P(DeskUndo, ReleasesTheRanges) {
    grant("18");
    grant("21");
    CollectionWork work(session, 7001, 31);
    for (const WorkRow& r : work.rows()) {
        if (r.HARNO == 108 || r.HARNO == 202) work.toggle(r.BKOD, r.BASNO);
    }
    const RecordResult rec = work.save({});
    ASSERT_TRUE(rec.done) << rec.message.toStdString();
    work.close();
    const desk::UndoTarget target{7001, rec.THSFISNO, "N", "N", rec.MAKNO, rec.TARIH, rec.TUTAR};
    desk::VoucherUndo undo(session);
    const desk::UndoResult r = GetParam() == Act::Cancel ? undo.cancel(target) : undo.remove(target);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE TUR='8' AND TEKSICNO=7001"), 0);
    // THSNO<>0 does not match NULL, so this counts only ranges that still point at a voucher.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BLTTHK WHERE THSNO<>0 AND MUKNO=31"), 0);
    // All 13 of payer 31's ranges, 10 bus and 3 pool, are open again.
    EXPECT_EQ(open(31).size(), 13);
    // Cancelling writes one IPTAL row per released line, which is 2 for the two chosen ranges;
    // deleting writes none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPTAL WHERE TUR='8' AND MUKNO=31"), GetParam() == Act::Cancel ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Acts, DeskUndo, testing::Values(Act::Cancel, Act::Delete),
                         [](const testing::TestParamInfo<Act>& p) {
                             // Gives the instances readable names, DeskUndo/Acts/Cancel and
                             // DeskUndo/Acts/Delete.
                             return std::string(p.param == Act::Cancel ? "Cancel" : "Delete");
                         });

}  // namespace
}  // namespace mrx::tickets::test
