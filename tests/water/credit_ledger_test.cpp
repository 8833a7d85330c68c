// The credit movements around each card write, on a simulated Manas reader
// and a real database: committed only with the card's success, kept in the
// pending file when the database refuses after the card accepted, written
// from there exactly once; the history and its monthly average.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/generators.h"
#include "water/card_fixture.h"
#include "water/credit/credit_ledger.h"
#include "water/credit_fixture.h"

namespace mrx::water::credit::test {
namespace {

using cardlib::CardOutcome;
using cardlib::CardState;
using cardlib::LoadRequest;
namespace sim = cardlib::sim;

// Joins the card fixture's simulated Manas reader with a fresh database to test guardedCardWrite,
// guardedUndo, PendingMovements and creditHistory. Each write test first reads a card with
// readFreshCard. It then hands guardedCardWrite the database, the pending file, a movement from
// load and a card callback from manasLoad. The GuardedWrite that comes back carries the card
// outcome, whether the row went to the pending file, and the KAYNO. refuseCommits arms and disarms
// a commit trigger, so a test can make the database refuse after the card has accepted; flush
// later moves the pending rows into KREDI.
class CreditLedgerTest : public cardlib::test::CardFixture {
protected:
    mrx::test::TempDatabase db;
    PendingMovements pending{QDir(folder.path()).filePath(QStringLiteral("bekleyen/kredi.txt"))};

    // Every movement is for subscriber 100, card 900001 and meter 5678, dated on the fixture
    // clock's day and marked uncollected; KAYNO is set only by tests that need a fixed one.
    static CreditMovement load(std::int64_t litres, const char* amount) {
        CreditMovement m;
        m.ABONENO = 100;
        m.SAYACNO = QStringLiteral("5678");
        m.KARTNO = QStringLiteral("900001");
        m.TARIH = QDate(2026, 3, 14);
        m.TUTAR = *parseMoney(QString::fromLatin1(amount));
        m.LITRE = litres;
        m.ACIK = kUncollected;
        m.DUZ = QStringLiteral("Vezne 1");
        return m;
    }
    // wasRead is copied into the callback, and the device is opened only when the callback runs,
    // so each call starts with a fresh device.
    std::function<CardOutcome()> manasLoad(const CardState& wasRead, std::int64_t litres) {
        return [this, wasRead, litres] { return device(Make::Manas)->load(wasRead, LoadRequest{litres, 3000, {}, {}, 1, {}}); };
    }
    // where is pasted into the SQL as it stands, so callers pass only fixed conditions.
    std::int64_t rows(const char* where = "1=1") {
        return count(db.db(), QStringLiteral("SELECT COUNT(*) FROM KREDI WHERE ") + QString::fromLatin1(where));
    }
    // While on, every commit of this connection is refused (a commit
    // trigger); the switch is a session variable, set in a transaction that
    // is rolled back.
    void refuseCommits(bool on) {
        // The exception and the trigger are created once per test, because creating them again
        // under the same names would fail.
        if (!triggerMade_) {
            exec(db.db(), "CREATE EXCEPTION E_REFUSE 'commit refused'");
            exec(db.db(), "CREATE TRIGGER T_REFUSE ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                          "IF (RDB$GET_CONTEXT('USER_SESSION','REFUSE')='1') THEN EXCEPTION E_REFUSE; END");
            triggerMade_ = true;
        }
        data::Transaction tr(db.db());
        data::Statement st(tr, on ? "SELECT RDB$SET_CONTEXT('USER_SESSION','REFUSE','1') X FROM RDB$DATABASE"
                                  : "SELECT RDB$SET_CONTEXT('USER_SESSION','REFUSE',NULL) X FROM RDB$DATABASE");
        st.one();
        // Rolling back keeps this transaction from reaching the commit trigger it has just armed,
        // while the session value survives the rollback.
        tr.rollback();
    }

private:
    bool triggerMade_ = false;
};

TEST_F(CreditLedgerTest, CardSuccessCommitsTheRow) {
    const CardState read = readFreshCard(Make::Manas, "1000");
    const GuardedWrite w = guardedCardWrite(db.db(), pending, load(25000, "50"), manasLoad(read, 25000));
    ASSERT_TRUE(w.card.ok());
    EXPECT_FALSE(w.pending);
    EXPECT_GT(w.KAYNO, 0);
    // 1000 plus the 25000 loaded gives 26000.
    EXPECT_EQ(cardInReader().main, "26000");
    EXPECT_EQ(rows(), 1);
    // The row holds the movement as given, with THKFISNO 0 and the uncollected text.
    EXPECT_EQ(count(db.db(), QStringLiteral("SELECT COUNT(*) FROM KREDI WHERE KAYNO=%1 AND LITRE=25000 AND "
                                            "TUTAR=50 AND THKFISNO=0 AND ACIK='Tahsilatsız Kredi'")
                                 .arg(w.KAYNO)),
              1);
    // A commit that succeeded leaves nothing pending.
    EXPECT_TRUE(pending.rows().empty());
}

TEST_F(CreditLedgerTest, CardRefusalsLeaveNoRow) {
    struct Case {
        const char* name;
        std::optional<sim::Fault> fault;  // on "Kredi_Yukle"
        bool throwFault;                  // the card call raises outright
    };
    const Case cases[] = {
        {"no card", sim::Fault{sim::FaultKind::Hata, QStringLiteral("Hata00005")}, false},
        {"library raises", sim::Fault{sim::FaultKind::Exception, QStringLiteral("erişim ihlali")}, false},
        {"empty answer", sim::Fault{sim::FaultKind::EmptyAnswer, {}}, false},
        {"component fault", std::nullopt, true},
    };
    // One read serves all cases, because each refused load leaves the card as it was.
    const CardState read = readFreshCard(Make::Manas, "1000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault is injected again each round; it meets only the next Kredi_Yukle.
        if (c.fault) hook->inject(QStringLiteral("Kredi_Yukle"), *c.fault);
        std::function<CardOutcome()> call = manasLoad(read, 25000);
        if (c.throwFault) {
            // In the component fault case the card call is replaced by one that throws, and
            // guardedCardWrite turns the exception into a failed outcome.
            call = []() -> CardOutcome { throw cardlib::ComponentFault(QStringLiteral("Okuyucu yok"), "EOleError"); };
        }
        const GuardedWrite w = guardedCardWrite(db.db(), pending, load(25000, "50"), call);
        ASSERT_FALSE(w.card.ok());
        EXPECT_EQ(w.KAYNO, 0);
        EXPECT_FALSE(w.pending);
        if (c.throwFault) {
            // The failure text joins the fault's message and class name with CR LF.
            EXPECT_EQ(w.card.failure->text, "Okuyucu yok\r\nEOleError");
        }
        EXPECT_EQ(cardInReader().main, "1000");
        // No case leaves a row in KREDI.
        EXPECT_EQ(rows(), 0);
    }
}

TEST_F(CreditLedgerTest, RowTheDatabaseRefusesStopsBeforeTheCard) {
    // Row 77 is inserted first, so the movement's KAYNO collides with it.
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO) VALUES (77,1)");
    const CardState read = readFreshCard(Make::Manas, "1000");
    CreditMovement m = load(25000, "50");
    m.KAYNO = 77;  // taken
    bool touched = false;
    const GuardedWrite w = guardedCardWrite(db.db(), pending, m, [&] {
        touched = true;
        return CardOutcome{};
    });
    // The database refuses the row before the card call runs, so the callback never sets touched
    // and the card keeps 1000.
    EXPECT_FALSE(w.card.ok());
    EXPECT_FALSE(touched);
    EXPECT_EQ(cardInReader().main, "1000");
}

TEST_F(CreditLedgerTest, RefusedCommitGoesToThePendingFileAndIsWrittenOnce) {
    // Commits are refused before the write, so the card accepts but the row cannot be committed.
    refuseCommits(true);
    const CardState read = readFreshCard(Make::Manas, "1000");
    const GuardedWrite w = guardedCardWrite(db.db(), pending, load(25000, "50"), manasLoad(read, 25000));
    ASSERT_TRUE(w.card.ok());
    EXPECT_TRUE(w.pending);
    EXPECT_EQ(cardInReader().main, "26000");
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(pending.rows().size(), 1U);
    // The pending row keeps the KAYNO that was reported, so the later flush writes that same key.
    EXPECT_EQ(pending.rows().front().KAYNO, w.KAYNO);

    // Still refused: the row stays pending.
    EXPECT_EQ(pending.flush(db.db()), 0);
    EXPECT_EQ(pending.rows().size(), 1U);

    refuseCommits(false);
    // Once commits go through, flush writes the one row and returns the count written.
    EXPECT_EQ(pending.flush(db.db()), 1);
    EXPECT_EQ(count(db.db(), QStringLiteral("SELECT COUNT(*) FROM KREDI WHERE KAYNO=%1 AND LITRE=25000 AND "
                                            "ACIK='Tahsilatsız Kredi'")
                                 .arg(w.KAYNO)),
              1);
    EXPECT_TRUE(pending.rows().empty());
    // An empty pending set removes the file, and a further flush writes nothing.
    EXPECT_FALSE(QFile::exists(pending.file()));
    EXPECT_EQ(pending.flush(db.db()), 0);
    EXPECT_EQ(rows(), 1);
}

TEST_F(CreditLedgerTest, FlushTwiceWritesEachRowOnce) {
    // A file that was written to the database but not emptied (say, the
    // program stopped in between) is written again without a second row.
    CreditMovement m = load(1500, "7,50");
    m.KAYNO = 4001;
    ASSERT_TRUE(pending.add(m));
    // The file's bytes are saved before the flush so they can be put back after it.
    const QByteArray before = [&] {
        QFile f(pending.file());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    EXPECT_EQ(pending.flush(db.db()), 1);
    {
        QFile f(pending.file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Putting the old bytes back mimics a flush that wrote to the database but never emptied
        // its file.
        f.write(before);
    }
    // The second flush writes nothing because KAYNO 4001 is already in KREDI, yet it still empties
    // the file.
    EXPECT_EQ(pending.flush(db.db()), 0);
    EXPECT_EQ(rows("KAYNO=4001"), 1);
    EXPECT_TRUE(pending.rows().empty());
}

TEST_F(CreditLedgerTest, ThePendingFileIsTheUsersAlone) {
    // It holds card numbers, subscribers, amounts and the cashier: made
    // owner-only with its folder, and one left readable by others is
    // repaired by the next row added and by the flush of an opening screen.
    const auto mode = [](const QString& path) { return QFileInfo(path).permissions(); };
    // Opens the file to group and others for reading, the state the ledger has to repair.
    const auto readableByOthers = [&] {
        ASSERT_TRUE(QFile::setPermissions(pending.file(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                              QFile::ReadOther));
    };
    // Qt reports the current user's flags alongside the owner's, so an owner-only file shows as
    // owner and user read-write.
    constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    CreditMovement m = load(1500, "7,50");
    m.KAYNO = 4101;
    ASSERT_TRUE(pending.add(m));
    EXPECT_EQ(mode(pending.file()), kOwnerOnly);
    // The folder is owner-only too, with execute so it can be entered.
    EXPECT_EQ(mode(QFileInfo(pending.file()).absolutePath()),
              kOwnerOnly | QFile::ExeOwner | QFile::ExeUser);

    readableByOthers();
    m.KAYNO = 4102;
    ASSERT_TRUE(pending.add(m));
    EXPECT_EQ(mode(pending.file()), kOwnerOnly);

    refuseCommits(true);
    readableByOthers();
    // Even a flush that writes nothing because commits are refused tightens the file's permissions
    // and keeps both rows.
    EXPECT_EQ(pending.flush(db.db()), 0);
    EXPECT_EQ(mode(pending.file()), kOwnerOnly);
    EXPECT_EQ(pending.rows().size(), 2U);
    refuseCommits(false);
}

TEST_F(CreditLedgerTest, HostileDescriptionSurvivesThePendingFile) {
    CreditMovement hostile = load(-1500, "0");
    hostile.KAYNO = 9001;
    // Separators, line breaks, percent escapes, quotes and SQL text in the description and the
    // cashier name must all come back unchanged.
    hostile.ACIK = QStringLiteral("a;b\nc%3B\r'; DROP TABLE KREDI;--\t%");
    hostile.DUZ = QStringLiteral("ş;ğ\n");
    // An amount with four decimals and a negative litre count must survive the file as well.
    CreditMovement plain = load(2000, "12,3456");
    plain.KAYNO = 9002;
    ASSERT_TRUE(pending.add(hostile));
    ASSERT_TRUE(pending.add(plain));
    const std::vector<CreditMovement> back = pending.rows();
    ASSERT_EQ(back.size(), 2U);
    EXPECT_EQ(back[0].ACIK, hostile.ACIK);
    EXPECT_EQ(back[0].DUZ, hostile.DUZ);
    EXPECT_EQ(back[0].LITRE, -1500);
    EXPECT_EQ(back[1].TUTAR, plain.TUTAR);
    EXPECT_EQ(back[1].TARIH, plain.TARIH);
    // Both rows reach the database, and the stored description equals the original.
    EXPECT_EQ(pending.flush(db.db()), 2);
    data::Transaction tr(db.db());
    data::Statement st(tr, "SELECT ACIK FROM KREDI WHERE KAYNO=9001");
    st.one();
    EXPECT_EQ(st.text("ACIK"), hostile.ACIK);
}

TEST_F(CreditLedgerTest, UndoDeletesOnlyAnUncollectedRow) {
    const CardState read = readFreshCard(Make::Manas, "1000");
    const GuardedWrite loaded = guardedCardWrite(db.db(), pending, load(25000, "50"), manasLoad(read, 25000));
    ASSERT_TRUE(loaded.card.ok());

    // The card refuses: the row stays.
    hook->inject(QStringLiteral("Kredi_Yukle"), {sim::FaultKind::Hata, QStringLiteral("Hata00005")});
    auto undo = [&] { return device(Make::Manas)->undoLoad(read, 25000, 3000); };
    // The card's refusal keeps the row, and the card keeps its 26000.
    EXPECT_FALSE(guardedUndo(db.db(), loaded.KAYNO, undo).card.ok());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(cardInReader().main, "26000");

    const GuardedWrite undone = guardedUndo(db.db(), loaded.KAYNO, undo);
    ASSERT_TRUE(undone.card.ok());
    // The card gave the credit back and the row is deleted: no rows remain, and the main credit is
    // back at 1000.
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(cardInReader().main, "1000");

    // A row a sale took is neither deleted nor given back by the card.
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO,LITRE,THKFISNO,ACIK) VALUES (50,100,25000,9,'Kredi Yükleme')");
    bool touched = false;
    const GuardedWrite refusedUndo = guardedUndo(db.db(), 50, [&] {
        touched = true;
        return CardOutcome{};
    });
    ASSERT_FALSE(refusedUndo.card.ok());
    EXPECT_EQ(refusedUndo.card.failure->text, kUndoNotFound);
    EXPECT_FALSE(touched);
    EXPECT_EQ(rows("KAYNO=50"), 1);
}

TEST_F(CreditLedgerTest, UndoTheDatabaseRefusesAfterTheCardGaveBackIsCancelledLater) {
    const CardState read = readFreshCard(Make::Manas, "1000");
    const GuardedWrite loaded = guardedCardWrite(db.db(), pending, load(25000, "50"), manasLoad(read, 25000));
    ASSERT_TRUE(loaded.card.ok());
    auto undo = [&] { return device(Make::Manas)->undoLoad(read, 25000, 3000); };

    refuseCommits(true);
    // This overload takes the pending file: the card gives the credit back, and the refused commit
    // parks a cancelling row instead of deleting the load.
    const GuardedWrite undone = guardedUndo(db.db(), pending, loaded.KAYNO, undo);
    ASSERT_TRUE(undone.card.ok());
    EXPECT_TRUE(undone.pending);
    EXPECT_EQ(cardInReader().main, "1000");
    EXPECT_EQ(rows(), 1);  // the load is still there ...
    ASSERT_EQ(pending.rows().size(), 1U);  // ... and its cancelling row waits
    refuseCommits(false);
    EXPECT_EQ(pending.flush(db.db()), 1);
    // The cancelling row mirrors the load, with negative litres and amount and the deletion text.
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM KREDI WHERE ABONENO=100 AND ACIK='Kredi Silme' AND "
                             "LITRE=-25000 AND TUTAR=-50 AND KARTNO='900001'"),
              1);
    // What the card holds now matches the movements again.
    EXPECT_EQ(count(db.db(), "SELECT CAST(SUM(LITRE) AS INTEGER) FROM KREDI"), 0);

    // Without a pending file the cashier is told the row stays.
    const GuardedWrite second = guardedCardWrite(db.db(), pending, load(1000, "2"), manasLoad(read, 1000));
    ASSERT_TRUE(second.card.ok());
    refuseCommits(true);
    // The overload without a pending file reports a failure starting with kUndoNotRecorded, even
    // though the card gave the credit back, and marks nothing pending.
    const GuardedWrite told = guardedUndo(db.db(), second.KAYNO, [&] {
        return device(Make::Manas)->undoLoad(read, 1000, 3000);
    });
    refuseCommits(false);
    ASSERT_FALSE(told.card.ok());
    EXPECT_TRUE(told.card.failure->text.startsWith(kUndoNotRecorded));
    EXPECT_FALSE(told.pending);
}

TEST_F(CreditLedgerTest, HistoryNewestFirstWithMonthlyAverage) {
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                  "VALUES (1,100,'2026-03-01',15,3000,1,'Kredi Yükleme')");
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                  "VALUES (2,100,'2026-03-22',10,2000,2,'Kredi Yükleme')");
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                  "VALUES (3,101,'2025-01-01',99,99000,3,'Kredi Yükleme')");
    // Subscriber 101's row must stay out of subscriber 100's history.
    data::Transaction tr(db.db());
    CreditHistory h = creditHistory(tr, 100);
    ASSERT_EQ(h.rows.size(), 2U);
    EXPECT_EQ(h.rows[0].TARIH, QDate(2026, 3, 22));
    EXPECT_EQ(h.rows[0].LITRE, 2000);
    EXPECT_EQ(h.rows[1].ACIK, "Kredi Yükleme");
    // 3000 + 2000 over loads from 1 to 22 March gives a monthly average of 5000.
    EXPECT_DOUBLE_EQ(h.monthlyAverage, 5000.0);
    EXPECT_EQ(averageText(h.monthlyAverage), "5.000");

    // A deletion counts in the sum, not in the span of loads; 66 days make two months.
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                  "VALUES (4,100,'2026-05-06',0,-1500,0,'Kredi Silme')");
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                  "VALUES (5,100,'2026-05-06',5,1000,4,'Kredi Yükleme')");
    // The commit lets the second transaction see the new rows.
    tr.commit();
    data::Transaction again(db.db());
    h = creditHistory(again, 100);
    EXPECT_EQ(h.rows.front().LITRE, 1000);  // same day: the later row first
    // The sum is now 3000 + 2000 - 1500 + 1000 = 4500, divided by 3 as the expectation shows.
    EXPECT_DOUBLE_EQ(h.monthlyAverage, 4500.0 / 3.0);
    EXPECT_EQ(averageText(h.monthlyAverage), "1.500");
    // A subscriber with no rows gets an empty history and an average of 0.
    EXPECT_TRUE(creditHistory(again, 555).rows.empty());
    EXPECT_EQ(creditHistory(again, 555).monthlyAverage, 0.0);
}

TEST(CreditTexts, NumbersTheTurkishWay) {
    // Thousands are grouped with dots, and a minus sign stays in front.
    EXPECT_EQ(litreText(1500), "1.500");
    EXPECT_EQ(litreText(-1500), "-1.500");
    EXPECT_EQ(litreText(25000000), "25.000.000");
    EXPECT_EQ(litreText(0), "0");
    // averageText uses a decimal comma with at most two decimals and drops trailing zeros: 12.345
    // rounds to 12,35 and 999.999 to 1.000.
    EXPECT_EQ(averageText(1234.5), "1.234,5");
    EXPECT_EQ(averageText(12.345), "12,35");
    EXPECT_EQ(averageText(999.999), "1.000");
}

}  // namespace
}  // namespace mrx::water::credit::test
