// Two desks on one load's row: the recording and the undo of a load meet its
// "Tahsilatsız Kredi" row held, then changed or left, by another connection;
// and the card is never touched when the row it answers for is gone.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

#include "data/generators.h"
#include "support/data_checks.h"
#include "support/lock_wait.h"
#include "support/test_db.h"
#include "tariff_fixture.h"
#include "water/credit_fixture.h"
#include "water/credit/credit_ledger.h"
#include "water/credit/credit_sale.h"

namespace mrx::water::credit {
namespace {

using mrx::water::test::m;

void run(data::Database& db, const std::string& sql) { test::exec(db, QString::fromStdString(sql)); }
std::int64_t count(data::Database& db, const std::string& sql) { return test::count(db, QString::fromStdString(sql)); }

class CreditRaceProbe : public testing::Test {
protected:
    void SetUp() override {
        run(db.db(), "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (1,'Merkez Vezne','AB12',41)");
        run(db.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('1','01','Su Satış','600.1','',0)");
        in.make = Make::Manas;
        in.ABONENO = 3001;
        in.TEKSICNO = 77;
        in.SAYACNO = QStringLiteral("5678");
        in.KARTNO = QStringLiteral("900001");
        in.TARIH = QDate(2026, 3, 14);
        in.VTAR = in.TARIH;
        in.PESIN = true;
        in.ODEME = QStringLiteral("Nakit");
        in.A = in.T = m("50,00");
        in.V = 25;
        in.LITRE = 25000;
        in.lines = {{QStringLiteral("01"), m("50,00"), Money()}};
        in.DON = 3;
        rules.MAKNODUR = QStringLiteral("V");
        rules.THS = QStringLiteral("Kasiyer");
        rules.YIL = QStringLiteral("2026");
        rules.VEZNO = 1;
        rules.SERI = QStringLiteral("AB12");
        rules.USRNO = 5;
        // The load's row, as the card write leaves it.
        data::Transaction tr(db.db());
        in.uncollectedKAYNO = static_cast<int>(data::nextId(tr, data::Generator::KSKAYNO));
        data::Statement st(tr,
                           "INSERT INTO KREDI(KAYNO,ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,THKFISNO,ACIK,DUZ)"
                           " VALUES(:K,3001,'5678','900001','2026-03-14',50,25000,0,:ACK,'Kasiyer')");
        st.bind("K", in.uncollectedKAYNO).bind("ACK", kUncollected);
        st.execute();
        tr.commit();
        kayno = std::to_string(in.uncollectedKAYNO);
    }

    // The other desk holds the load's row with `sql` in a transaction it
    // has not ended.
    data::Transaction& holdRow(const std::string& sql) {
        held.emplace(other);
        data::executeImmediate(*held, sql);
        return *held;
    }

    mrx::test::TempDatabase db;
    data::Database desk = db.attachAgain();
    data::Database other = db.attachAgain();
    std::optional<data::Transaction> held;
    CreditSaleInput in;
    CreditSaleRules rules;
    std::string kayno;
};

// The other desk recorded the same load meanwhile (its row taken by a sale):
// this desk's recording waits for it, then records nothing.
TEST_F(CreditRaceProbe, RecordingWaitsForTheOtherDeskAndRecordsNothingWhenItTookTheRow) {
    holdRow("UPDATE KREDI SET ACIK='Kredi Yükleme',THKFISNO=999 WHERE KAYNO=" + kayno);
    const CreditSaleResult r = mrx::test::whileHeld(
        db.db(), "UPDATE KREDI", [&] { return KAYITISLEMI(desk, in, rules); }, [&] { held->commit(); });
    EXPECT_FALSE(r.recorded);
    EXPECT_TRUE(r.message.startsWith(kRecordingFailed + "4\r")) << r.message.toStdString();
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHSIL"), 0);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM THKTHS"), 0);
    EXPECT_EQ(count(db.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41);
}

// The other desk only held the row and let it go: the sale is recorded once,
// dated by its operation date.
TEST_F(CreditRaceProbe, RecordingWaitsForTheOtherDeskAndRecordsOnceWhenItLetGo) {
    holdRow("UPDATE KREDI SET DUZ='Başka' WHERE KAYNO=" + kayno);
    in.TARIH = QDate(2026, 3, 15);
    const CreditSaleResult r = mrx::test::whileHeld(
        db.db(), "UPDATE KREDI", [&] { return KAYITISLEMI(desk, in, rules); }, [&] { held->rollback(); });
    ASSERT_TRUE(r.recorded) << r.message.toStdString();
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Yükleme' AND TARIH='2026-03-15' AND KAYNO=" +
                                 kayno),
              1);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE TARIH='2026-03-15'"), 1);
    data::Transaction tr(db.db());
    mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
}

// The undo meets the row held by the other desk, which then records the
// sale: the undo refuses and the card is never asked to give the credit back.
TEST_F(CreditRaceProbe, UndoWaitsAndNeverTouchesTheCardWhenTheOtherDeskTookTheRow) {
    holdRow("UPDATE KREDI SET ACIK='Kredi Yükleme',THKFISNO=999 WHERE KAYNO=" + kayno);
    QTemporaryDir dir;
    PendingMovements pending(dir.filePath(QStringLiteral("pending.txt")));
    bool cardCalled = false;
    const GuardedWrite w = mrx::test::whileHeld(
        db.db(), "DELETE FROM KREDI",
        [&] {
            return guardedUndo(desk, pending, in.uncollectedKAYNO, [&] {
                cardCalled = true;
                return cardlib::CardOutcome{};
            });
        },
        [&] { held->commit(); });
    EXPECT_FALSE(w.card.ok());
    EXPECT_FALSE(cardCalled);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI WHERE THKFISNO=999 AND KAYNO=" + kayno), 1);
    EXPECT_FALSE(QFile::exists(pending.file()));
}

// The card gave the credit back, then the database refused the commit: the
// cancelling movement waits in the pending file and, once written, the
// card's change (nothing) equals its movements.
TEST_F(CreditRaceProbe, UndoWhoseCommitIsRefusedAfterTheCardLeavesTheCancellingRowPending) {
    run(db.db(), "CREATE EXCEPTION E_REFUSE 'commit refused'");
    run(db.db(), "CREATE TRIGGER T_REFUSE ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                 "IF (RDB$GET_CONTEXT('USER_SESSION','REFUSE')='1') THEN EXCEPTION E_REFUSE; END");
    data::Database refusing = db.attachAgain();
    {
        data::Transaction tr(refusing);
        data::Statement st(tr, "SELECT RDB$SET_CONTEXT('USER_SESSION','REFUSE','1') X FROM RDB$DATABASE");
        st.one();
        st.close();
        tr.rollback();
    }
    QTemporaryDir dir;
    PendingMovements pending(dir.filePath(QStringLiteral("pending.txt")));
    const GuardedWrite w =
        guardedUndo(refusing, pending, in.uncollectedKAYNO, [] { return cardlib::CardOutcome{}; });
    ASSERT_TRUE(w.card.ok()) << w.card.failure->text.toStdString();
    EXPECT_TRUE(w.pending);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI"), 1);
    EXPECT_EQ(pending.flush(db.db()), 1);
    EXPECT_EQ(count(db.db(), "SELECT SUM(LITRE) FROM KREDI WHERE KARTNO='900001'"), 0);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Silme' AND TARIH='2026-03-14'"), 1);
}

}  // namespace
}  // namespace mrx::water::credit
