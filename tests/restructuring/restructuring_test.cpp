// Loading, saving, deleting and cancelling restructurings on a real
// database; every test ends with the fixture's invariants.
#include <QThread>

#include <thread>

#include "common/bad_date.h"
#include "restructuring/restructuring_fixture.h"
#include "support/lock_wait.h"

namespace mrx::test {
namespace {

using namespace mrx::restructuring;

// Parses a comma-decimal amount and dereferences the result, so only texts that parse may be
// passed in.
Money tl(const char* text) { return *parseMoney(QString::fromUtf8(text)); }

TEST_F(RestructuringTest, LoadTakesOneSetAndUpliftsEachRow) {
    data::Transaction tr(db.db());
    RestructuringWork work(tr, key, rules(), today, DateTime::of(today, QTime(10, 0)));
    // THKDOLDUR loads the taxpayer's open debts into the work's lines and its grouped rows.
    work.THKDOLDUR();
    // The paid line, the instalment line and the line after the cut-off stay out.
    std::vector<int> harnos;
    for (const DebtLine& l : work.lines()) harnos.push_back(l.HARNO);
    // Lines are listed in load order; the ones left out are named in the comment above.
    EXPECT_EQ(harnos, (std::vector<int>{9011, 9021, 9001, 9013, 9002}));
    struct Row {
        int THKFISNO, HARNO;
        const char* THSDUR;
        const char* ANABORC;
        const char* YTUTAR;
        const char* FARK;
    };
    const Row expected[] = {
        {502, 9011, "A", "200", "228", "28"},        // March 2012: 14.48 % → 0.14
        {503, 0, "T", "60", "64,20", "4,20"},        // December 2013: 6.64 % → 0.07
        {501, 0, "T", "168", "175,08", "7,08"},      // 118 × 1.06 + 50 × 1.00; the 70.00 after the cut-off is not in it
        {502, 9013, "A", "40", "40,80", "0,80"},     // February 2014: 2.21 % → 0.02
    };
    // Five lines make four rows. Rows of THSDUR "T" carry HARNO 0 and gather an accrual's lines
    // (501 takes both 9001 and 9002), while each "A" line of 502 gets a row of its own.
    ASSERT_EQ(work.rows().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PlanRow& r = work.rows()[i];
        SCOPED_TRACE(r.KAYNO);
        // KAYNO numbers the rows 1 … n in their order.
        EXPECT_EQ(r.KAYNO, static_cast<int>(i) + 1);
        EXPECT_EQ(r.THKFISNO, expected[i].THKFISNO);
        EXPECT_EQ(r.HARNO, expected[i].HARNO);
        EXPECT_EQ(r.THSDUR, QString(expected[i].THSDUR));
        EXPECT_EQ(r.ANABORC(), tl(expected[i].ANABORC));
        EXPECT_EQ(r.YTUTAR, tl(expected[i].YTUTAR));
        EXPECT_EQ(r.FARK(), tl(expected[i].FARK));
        EXPECT_GT(r.GEC, Money()) << "overdue at the fixed rate";
    }
    EXPECT_EQ(work.rows()[2].VTAR, QDate(2014, 1, 15)) << "a whole accrual is due at its first line";
    // Sums of the four rows: 200 + 60 + 168 + 40 = 468, and 228 + 64.20 + 175.08 + 40.80 = 508.08.
    // FARK is 28 + 4.20 + 7.08 + 0.80 = 40.08.
    const PlanTotals t = work.totals();
    EXPECT_EQ(t.ANABORC, tl("468"));
    EXPECT_EQ(t.YTUTAR, tl("508,08"));
    EXPECT_EQ(t.FARK, tl("40,08"));
    EXPECT_EQ(t.TOPLAM, t.ANABORC + t.GEC);

    // The work rows are in GECTHK under the screen's own number, owned, and go with it.
    const std::string gec = std::to_string(work.GECNO());
    // Counts the work rows under this work's GECNO and its ownership row in GECSAHIP, both within
    // the test's transaction.
    data::Statement count(tr, "SELECT (SELECT COUNT(*) FROM GECTHK WHERE USRNO=" + gec +
                                  "),(SELECT COUNT(*) FROM GECSAHIP WHERE GECNO=" + gec + ") FROM RDB$DATABASE");
    count.one();
    EXPECT_EQ(count.integer(0), 4);
    EXPECT_EQ(count.integer(1), 1);
    // Closed so the same statement can run again after GECBOSALT.
    count.close();
    // GECBOSALT must remove the work rows and the ownership row together.
    work.GECBOSALT();
    count.one();
    EXPECT_EQ(count.integer(0), 0);
    EXPECT_EQ(count.integer(1), 0);
}

TEST_F(RestructuringTest, SaveArchivesReplacesAndKeepsHeadersWhole) {
    struct Case {
        int choice;
        int lines;
        const char* tutar;
        const char* last;
    };
    // ΣYTUTAR 508.08: at once; 12 instalments of 1.10 × 508.08 = 558.888 → 558.89,
    // eleven of 46.57 and the last 46.62.
    const Case cases[] = {{0, 1, "508,08", "508,08"}, {3, 12, "558,89", "46,62"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        data::Transaction tr(db.db());
        // loaded reads the debts and builds a save request for the given choice in the test's
        // transaction.
        const SaveRequest rq = loaded(tr, c.choice);
        const SaveResult saved = KAYITISLEMI(tr, rq, actor, "Ali Veli");
        // Committed so the checks below, which read through db.db() separately, see the save.
        tr.commit();
        const std::string yf = std::to_string(saved.YFISNO);
        EXPECT_EQ(saved.TUTAR, tl(c.tutar));
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE YFISNO=" + yf), c.lines);
        // Numbered 1 … n in DONEM, YTAKNO and TAKNO (the desk collects account "00" only with it).
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(DISTINCT YTAKNO) FROM THKTHS WHERE YTAKNO=DONEM AND TAKNO=YTAKNO"
                                    " AND YHKOD='00' AND YFISNO=" + yf),
                  c.lines);
        // The last instalment is 558.89 − 11 × 46.57 = 558.89 − 512.27 = 46.62, so the rounding
        // remainder lands on the last one.
        EXPECT_EQ(moneyOf(db.db(), "SELECT TUTAR FROM THKTHS WHERE YFISNO=" + yf + " AND YTAKNO=" +
                                       std::to_string(c.lines)),
                  tl(c.last));
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE YFISNO=" + yf +
                                        " AND THKTUR='6' AND THSDUR='A' AND ACIK='6552 S.K. YAPILANDIRMA'"),
                  1);
        expectBalanced(saved);
        // Five lines archived, those of 501 with its dispatch number; five removed.
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK WHERE YFISNO=" + yf), 5);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK WHERE IRSNO=33 AND THKFISNO=501"), 2);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE HARNO IN (9001,9002,9011,9013,9021)"), 0);
        // 501 keeps its paid and its later line, 502 its instalment line, 503 is gone.
        const Snapshot now = snapshot(db.db());
        EXPECT_EQ(now.headers.at({10, 501}).TUTAR, tl("100"));
        EXPECT_EQ(now.headers.at({10, 501}).IRSNO, 33);
        EXPECT_EQ(now.headers.at({10, 502}).TUTAR, tl("80"));
        EXPECT_FALSE(now.headers.contains({10, 503}));
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='6111' AND TUR='Y' AND KAYNO1=10"
                                    " AND KAYNO2=10 AND ACIK LIKE 'Ad:Ali Veli Abn No10 Fiş No:" + yf +
                                        " Tar:13.12.2026 Es.Tut:468,00 Y.Tut:508,08'"),
                  1);
        // The restructuring is deleted again, so the next case and the closing invariants start
        // from the fixture's debts.
        deleteRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli");
    }
}

// Three restructurings worked out by hand, each of a taxpayer of its own,
// saved from the first due date 02.02.2015.
TEST_F(RestructuringTest, HandWorkedPlans) {
    struct Case {
        int teksicno;
        const char* thsdur;
        std::vector<std::tuple<const char*, const char*, const char*>> lines;  // VTAR, TUTAR, KDV
        int choice;
        const char* total;
        std::vector<Run> runs;
        QDate last;
        const char* why;
    };
    const Case cases[] = {
        {20, "A", {{"2014-01-15", "100", "0"}}, 2, "113,42", {{8, "12,60"}, {1, "12,62"}}, {2016, 6, 2},
         "a line of 100.00 due January 2014: 106.00; × 1.07 = 113.42 in 9, 12.6022 cut to 12.60"},
        {21, "T", {{"2014-01-15", "100", "18"}, {"2014-04-10", "50", "0"}}, 3, "192,59", {{11, "16,04"}, {1, "16,15"}},
         {2016, 12, 2}, "a whole accrual: 118 × 1.06 + 50 × 1.00 = 175.08; × 1.10 = 192.588 → 192.59 in 12"},
        {22, "A", {{"2014-04-10", "1", "0"}}, 7, "1,30", {{35, "0,03"}, {1, "0,25"}}, {2020, 12, 2},
         "1.00 due April 2014 stays 1.00; × 1.30 = 1.30 in 36: 0.0361 cut to 0.03, the last 0.25"},
    };
    // HARNO counts up across the cases, so every new line has its own number.
    int harno = 9500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Header and lines get THKFISNO 700 + TEKSICNO, which keeps each taxpayer's accrual apart
        // from the fixture's accruals.
        header(700 + c.teksicno, c.thsdur, 0, c.teksicno);
        for (const auto& [vtar, tutar, kdv] : c.lines) line(700 + c.teksicno, ++harno, vtar, tutar, kdv, 0, 0, c.teksicno);
        // Each header's TUTAR is set to the sum of TUTAR + KDV over its lines, so headers and
        // lines agree before the save.
        run(db.db(), "UPDATE TAHAK T SET TUTAR=(SELECT SUM(TUTAR+KDV) FROM THKTHS H WHERE H.THKFISNO=T.THKFISNO)");
        const SaveResult saved = saveFor({"6", c.teksicno, c.teksicno, 0}, c.choice);
        EXPECT_EQ(saved.TUTAR, tl(c.total));
        // The runs check out: 8 × 12.60 + 12.62 = 113.42, 11 × 16.04 + 16.15 = 192.59, and 35 ×
        // 0.03 + 0.25 = 1.30. Instalments fall two months apart from 02.02.2015, so 9 of them end
        // on 02.06.2016, 12 on 02.12.2016 and 36 on 02.12.2020.
        expectPlan(saved.YFISNO, c.total, c.runs, {2015, 2, 2}, c.last);
    }
}

TEST_F(RestructuringTest, DebtsChangedAtAnotherDeskRefuseTheSave) {
    struct Case {
        const char* change;
        const char* why;
    };
    const Case cases[] = {
        {"UPDATE THKTHS SET THSFISNO=88 WHERE HARNO=9013", "a line paid at another desk"},
        {"UPDATE THKTHS SET TUTAR=45 WHERE HARNO=9013", "a line's amount changed"},
        {"UPDATE THKTHS SET TAKFISNO=6 WHERE HARNO=9001", "a line put in an instalment plan"},
        {"INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,"
         "TAKFISNO) VALUES (10,9099,502,'6',10,'2013-07-01','2013',1,'01',5,0,0,0,0)",
         "a new line due before the cut-off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        data::Transaction tr(db.db());
        const SaveRequest rq = loaded(tr, 1);
        // A second attachment stands for another desk; its change comes after the load, so the
        // save must find the debts differ from what it loaded.
        data::Database other = db.attachAgain();
        run(other, c.change);
        // Taken after the change, so the comparison below shows that the refused save added
        // nothing on top of it.
        const Snapshot changed = snapshot(db.db());
        try {
            (void)KAYITISLEMI(tr, rq, actor, "Ali Veli");
            ADD_FAILURE() << "saved";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QString::fromUtf8(kDebtsChanged));
        }
        // Rolled back after the refusal; the archive and the log must stay empty.
        tr.rollback();
        const Snapshot after = snapshot(db.db());
        EXPECT_EQ(after.lines, changed.lines);
        EXPECT_EQ(after.headers, changed.headers);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM"), 0);
        // Back as the fixture had it.
        run(other, "DELETE FROM THKTHS WHERE HARNO=9099");
        // These three statements undo every case's change, so each case starts from the fixture's
        // debts.
        run(other, "UPDATE THKTHS SET THSFISNO=0,TUTAR=40 WHERE HARNO=9013");
        run(other, "UPDATE THKTHS SET TAKFISNO=0 WHERE HARNO=9001");
    }
}

TEST_F(RestructuringTest, TwoDesksRestructuringOneTaxpayerMakeOneRestructuring) {
    data::Transaction first(db.db());
    // This desk loads first, with choice 1, but saves second.
    const SaveRequest late = loaded(first, 1);
    // The other desk loaded the same debts and saved first.
    data::Database other = db.attachAgain();
    data::Transaction second(other);
    // The other desk loads the same debts with choice 3 and commits its save before this desk
    // saves.
    const SaveRequest early = loaded(second, 3);
    const SaveResult saved = KAYITISLEMI(second, early, actor, "Ali Veli");
    second.commit();
    try {
        (void)KAYITISLEMI(first, late, actor, "Ali Veli");
        ADD_FAILURE() << "saved twice";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QString::fromUtf8(kDebtsChanged));
    }
    // The commit after the refusal must leave neither a second restructuring nor archive rows
    // beyond those of the saved one.
    first.commit();
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE YFISNO>0"), 1);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK WHERE YFISNO<>" + std::to_string(saved.YFISNO)), 0);
    expectBalanced(saved);
}

TEST_F(RestructuringTest, RefusedSavesWriteNothing) {
    struct Case {
        const char *day, *month, *year;
        int choice;
        const char* YTUTAR;  // the grid cut to one row of this amount; nullptr: as loaded
        const char* message;
        bool noOperationDate = false;  // "İşlem Tarihi" that is no date (31.02.2026 in the edit)
    };
    const Case cases[] = {
        {"31", "04", "2015", 2, nullptr, kBadFirstDate},
        {"29", "02", "2015", 2, nullptr, kBadFirstDate},
        {"00", "05", "2015", 2, nullptr, kBadFirstDate},
        {"02", "02", "2015", 2, "0", kNotCalculated},
        {"02", "02", "2015", 7, "0,27", kTooSmallForChoice},  // 0.27 × 1.30 = 0.35 in 36 instalments
        {"02", "02", "2015", 1, "0,05", kTooSmallForChoice},  // 0.0525 → 0.05 in 6
        {"02", "02", "2015", 2, nullptr, kBadDateText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        data::Transaction tr(db.db());
        // loaded takes the first due date as day, month and year texts.
        SaveRequest rq = loaded(tr, c.choice, c.day, c.month, c.year);
        if (c.YTUTAR != nullptr) {
            rq.rows.resize(1);
            rq.rows.front().YTUTAR = tl(c.YTUTAR);
        }
        // A null ETAR stands for an operation date that is no date.
        if (c.noOperationDate) rq.ETAR = QDate();
        try {
            (void)KAYITISLEMI(tr, rq, actor, "Ali Veli");
            ADD_FAILURE() << "saved";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QString::fromUtf8(c.message));
        }
        // Committed on purpose, so any write made before the refusal would remain and the snapshot
        // comparison would catch it.
        tr.commit();
        EXPECT_EQ(snapshot(db.db()).lines, before.lines);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
    }
}

TEST_F(RestructuringTest, DeletionBringsEveryDebtBackExactly) {
    // save(5) saves with choice 5. Deletion must then restore every line and header exactly, leave
    // no archive rows and no restructured header, and log one 'S' entry.
    const SaveResult saved = save(5);
    const RestructuringKey made{"6", 10, 10, saved.YFISNO};
    deleteRestructuring(db.db(), made, actor, "Ali Veli");
    const Snapshot after = snapshot(db.db());
    EXPECT_EQ(after.lines, before.lines);
    EXPECT_EQ(after.headers, before.headers) << "TUTAR, IRSNO and kind of every header as before";
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE YFISNO>0"), 0);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='6111' AND TUR='S' AND KAYNO1=10 AND KAYNO2=" +
                                    std::to_string(saved.YFISNO) + " AND ACIK STARTING WITH 'Abone No:10Abone Adı:Ali Veli'"),
              1);
}

// Dispatch 44 marked accrual 503, whose header the restructuring removed. A
// dispatch deletion releases the marks of the accruals it finds and removes
// the dispatch; a header brought back names dispatch 44 only while it exists.
TEST_F(RestructuringTest, RestoredHeaderNamesOnlyADispatchThatExists) {
    // Clears the marks on dispatch 44 and deletes the dispatch in one transaction, which is
    // returned uncommitted so the caller decides when it commits.
    const auto deleteDispatch44 = [](data::Database& on) {
        data::Transaction tr(on);
        data::executeImmediate(tr, "UPDATE TAHAK SET IRSNO=0 WHERE IRSNO=44");
        data::executeImmediate(tr, "DELETE FROM IRSALIYE WHERE IRSNO=44");
        return tr;
    };
    // Counts headers that still point at a dispatch no longer in IRSALIYE.
    const auto orphanMarks = [&] {
        return scalarOf(db.db(), "SELECT COUNT(*) FROM TAHAK T WHERE T.IRSNO>0"
                                 " AND NOT EXISTS(SELECT 1 FROM IRSALIYE I WHERE I.IRSNO=T.IRSNO)");
    };
    struct Case {
        const char* order;
        bool dispatchFirst;
    };
    // Both orders must end with 503 unmarked, 501 still on dispatch 33, and no orphan mark.
    for (const Case c : {Case{"restore, then dispatch deletion", false}, Case{"dispatch deletion, then restore", true}}) {
        SCOPED_TRACE(c.order);
        const SaveResult saved = save(1);
        if (c.dispatchFirst) deleteDispatch44(db.db()).commit();
        deleteRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli");
        if (!c.dispatchFirst) {
            EXPECT_EQ(snapshot(db.db()).headers.at({10, 503}).IRSNO, 44) << "back with its dispatch";
            deleteDispatch44(db.db()).commit();
        }
        EXPECT_EQ(snapshot(db.db()).headers.at({10, 503}).IRSNO, 0);
        EXPECT_EQ(snapshot(db.db()).headers.at({10, 501}).IRSNO, 33) << "dispatch 33 still stands";
        EXPECT_EQ(orphanMarks(), 0);
        // Dispatch 44 and 503's mark are put back for the next case.
        run(db.db(), "INSERT INTO IRSALIYE (IRSNO,YIL,TUR,IRTUR) VALUES (44,'2014','6','1')");
        run(db.db(), "UPDATE TAHAK SET IRSNO=44 WHERE THKFISNO=503");
    }
}

// Another desk deletes dispatch 44 while the restructuring is deleted here:
// the restore waits for it and then brings 503 back without the mark.
TEST_F(RestructuringTest, RestoreWaitsForADispatchDeletionAtAnotherDesk) {
    const SaveResult saved = save(1);
    data::Database other = db.attachAgain();
    data::Transaction desk(other);
    // The other desk's dispatch deletion stays uncommitted while the deletion here runs.
    data::executeImmediate(desk, "UPDATE TAHAK SET IRSNO=0 WHERE IRSNO=44");
    data::executeImmediate(desk, "DELETE FROM IRSALIYE WHERE IRSNO=44");
    data::Database monitor = db.attachAgain();
    whileHeld(monitor, "IRSALIYE",
              [&] { deleteRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli"); },
              [&] { desk.commit(); });
    EXPECT_EQ(snapshot(db.db()).headers.at({10, 503}).IRSNO, 0);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE HARNO=9021"), 1) << "503's line is back";
}

// An archive written before the archive kept whole rows has only the first
// columns: its lines come back as they always did, the columns it lacks
// empty and the line's stamps 0.
TEST_F(RestructuringTest, ArchiveWithoutTheWholeRowsComesBackAsBefore) {
    const SaveResult saved = save(1);
    // The columns listed here are set to NULL in every archive row.
    run(db.db(), "UPDATE ESTHK SET TAKNO=NULL,GEC=NULL,THSFISNO=NULL,MAKNO=NULL,BELGENO=NULL,TAKFISNO=NULL,"
                 "HYFISNO=NULL,YTAKNO=NULL,ICRANO=NULL,EICRNO=NULL,THKACIK=NULL,TIP=NULL,SEQ=NULL,HTHKTAR=NULL,"
                 "TEFE=NULL,KISAKOD=NULL,ETAK=NULL");
    deleteRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli");
    data::Transaction tr(db.db(), {.readOnly = true});
    // COALESCE shows a NULL ICRANO as -1 and a NULL THKACIK as "-".
    data::Statement st(tr, "SELECT HARNO,TUTAR,GEC,THSFISNO,MAKNO,BELGENO,TAKFISNO,YFISNO,YTAKNO,"
                           "COALESCE(ICRANO,-1),COALESCE(THKACIK,'-') FROM THKTHS"
                           " WHERE HARNO IN (9001,9002,9011,9013,9021) ORDER BY HARNO");
    std::vector<std::string> rows;
    while (st.next()) {
        std::string row;
        for (int c = 0; c < st.columnCount(); ++c) row += st.text(c).toStdString() + " ";
        rows.push_back(row);
    }
    // Each line comes back with its amount, 0 in every stamp column, and ICRANO and THKACIK NULL;
    // each row string ends in a space left by the loop.
    EXPECT_EQ(rows, (std::vector<std::string>{"9001 100 0 0 0 0 0 0 0 -1 - ", "9002 50 0 0 0 0 0 0 0 -1 - ",
                                              "9011 200 0 0 0 0 0 0 0 -1 - ", "9013 40 0 0 0 0 0 0 0 -1 - ",
                                              "9021 60 0 0 0 0 0 0 0 -1 - "}));
}

TEST_F(RestructuringTest, PaidInstalmentRefusesDeletion) {
    const SaveResult saved = save(1);
    const RestructuringKey made{"6", 10, 10, saved.YFISNO};
    // Instalment 1 is marked paid by setting THSFISNO.
    run(db.db(), "UPDATE THKTHS SET THSFISNO=91 WHERE YTAKNO=1 AND YFISNO=" + std::to_string(saved.YFISNO));
    const Snapshot paid = snapshot(db.db());
    try {
        deleteRestructuring(db.db(), made, actor, "Ali Veli");
        ADD_FAILURE() << "deleted";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QString::fromUtf8(kPaidCannotDelete));
    }
    // The refused deletion must leave the lines as they were when paid, and the five archive rows
    // in place.
    EXPECT_EQ(snapshot(db.db()).lines, paid.lines);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 5);
    before = paid;  // the instalment paid here must stay as it is
}

TEST_F(RestructuringTest, InstalmentPaidAtAnotherDeskDuringADeletion) {
    const SaveResult saved = save(1);
    const RestructuringKey made{"6", 10, 10, saved.YFISNO};
    // The other desk has the instalment in its collection, not yet committed;
    // the deletion waits for the line and must then give up whole.
    data::Database other = db.attachAgain();
    data::Transaction desk(other);
    data::executeImmediate(desk, "UPDATE THKTHS SET THSFISNO=92 WHERE YTAKNO=2 AND YFISNO=" +
                                     std::to_string(saved.YFISNO));
    // Commits the other desk's payment after 700 ms, so the deletion meets the locked instalment
    // and waits for it.
    std::thread commitLater([&] {
        QThread::msleep(700);
        desk.commit();
    });
    QString message;
    try {
        deleteRestructuring(db.db(), made, actor, "Ali Veli");
    } catch (const Refused& r) {
        message = r.text();
    }
    // Joined before the checks, once the deletion has returned or been refused.
    commitLater.join();
    EXPECT_EQ(message, QString::fromUtf8(kPaidCannotDelete));
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE YFISNO=" + std::to_string(saved.YFISNO)), 6);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 5);
    // 9001 is still missing from THKTHS, so the refusal came before anything was brought back.
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE HARNO=9001"), 0) << "no debt brought back";
    before = snapshot(db.db());
}

TEST_F(RestructuringTest, CancellationKeepsPaidInstalmentsAndBringsDebtsBack) {
    const SaveResult saved = save(1);
    const RestructuringKey made{"6", 10, 10, saved.YFISNO};
    const std::string yf = std::to_string(saved.YFISNO);
    // A cancellation with nothing paid is refused with kNothingPaid.
    try {
        (void)cancellationPaid(db.db(), made);
        ADD_FAILURE() << "nothing paid yet";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QString::fromUtf8(kNothingPaid));
    }
    run(db.db(), "UPDATE THKTHS SET THSFISNO=93 WHERE YTAKNO IN (1,2) AND YFISNO=" + yf);
    const Snapshot paid = snapshot(db.db());
    // Instalments 1 and 2 are marked paid; their sum is what the cancellation reports and keeps.
    const Money twoPaid = moneyOf(db.db(), "SELECT SUM(TUTAR) FROM THKTHS WHERE THSFISNO=93");
    EXPECT_EQ(cancellationPaid(db.db(), made), twoPaid);
    EXPECT_TRUE(cancellationNotice(twoPaid).startsWith(QStringLiteral("DİKKAT!  ") + formatMoney(twoPaid) + " TL Ödeme"));
    EXPECT_EQ(cancelRestructuring(db.db(), made, actor, "Ali Veli"), twoPaid);

    const Snapshot after = snapshot(db.db());
    // Every line and header of the fixture comes back as it was before the save.
    for (const auto& [at, l] : before.lines) EXPECT_EQ(after.lines.at(at), l) << "debt " << at.second << " back";
    for (const auto& [at, h] : before.headers) EXPECT_EQ(after.headers.at(at), h) << "header " << at.second;
    // Only the two paid instalments remain under the restructuring, and its header's TUTAR becomes
    // their sum.
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE YFISNO=" + yf), 2);
    EXPECT_EQ(moneyOf(db.db(), "SELECT TUTAR FROM TAHAK WHERE YFISNO=" + yf), twoPaid);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='6111' AND TUR='S' AND ACIK STARTING WITH 'Mük No:10'"), 1);
    before = paid;  // the paid instalments are untouched
}

TEST_F(RestructuringTest, FullyPaidIsNeitherDeletedNorCancelled) {
    const SaveResult saved = save(0);
    const RestructuringKey made{"6", 10, 10, saved.YFISNO};
    // save(0) is the at-once choice with a single line, so marking it paid pays the whole
    // restructuring.
    run(db.db(), "UPDATE THKTHS SET THSFISNO=94 WHERE YFISNO=" + std::to_string(saved.YFISNO));
    before = snapshot(db.db());
    for (const char* expected : {kAllPaid, kPaidCannotDelete}) {
        SCOPED_TRACE(expected);
        try {
            // The pointer comparison picks the call: kAllPaid goes with the cancellation,
            // kPaidCannotDelete with the deletion.
            if (expected == kAllPaid) {
                (void)cancelRestructuring(db.db(), made, actor, "Ali Veli");
            } else {
                deleteRestructuring(db.db(), made, actor, "Ali Veli");
            }
            ADD_FAILURE() << "went through";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QString::fromUtf8(expected));
        }
        // Neither refusal changes a line.
        EXPECT_EQ(snapshot(db.db()).lines, before.lines);
    }
}

TEST_F(RestructuringTest, ViewRebuildsTheRowsFromTheArchive) {
    data::Transaction tr(db.db());
    // Choice 3 with first due date 30.11.2015, saved but not committed; the view below reads it
    // back in the same transaction.
    const SaveRequest rq = loaded(tr, 3, "30", "11", "2015");
    const SaveResult saved = KAYITISLEMI(tr, rq, actor, "Ali Veli");
    // A work keyed with the saved YFISNO rebuilds its rows from the archive through THKGUNCELLE.
    RestructuringWork view(tr, {"6", 10, 10, saved.YFISNO}, rules(), today, DateTime::of(today, QTime(10, 0)));
    const auto shown = view.THKGUNCELLE();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->choice, 3);
    EXPECT_EQ(shown->firstDue, QDate(2015, 11, 30));
    EXPECT_EQ(shown->THKFISNO, saved.THKFISNO);
    EXPECT_EQ(shown->DUZ, QStringLiteral("Hüseyin Güneş"));
    ASSERT_EQ(view.rows().size(), rq.rows.size());
    for (std::size_t i = 0; i < rq.rows.size(); ++i) {
        EXPECT_EQ(view.rows()[i].YTUTAR, rq.rows[i].YTUTAR);
        EXPECT_EQ(view.rows()[i].ANABORC(), rq.rows[i].ANABORC());
    }
    // The view's work rows are removed before the commit, so they do not outlive it.
    view.GECBOSALT();
    tr.commit();
    // Deleted so the closing invariants see the fixture's debts.
    deleteRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli");
}

TEST_F(RestructuringTest, StartRefusalsAndSubscribers) {
    header(505, "A", 0, 12);
    // Taxpayer 12 has only a line past the cut-off; 13's accrual is marked as restructured under
    // 6111 below; nothing is added here for 14.
    line(505, 9041, "2014-09-01", "10", "0", 0, 0, 12);  // only after the cut-off
    header(506, "A", 0, 13);
    line(506, 9051, "2013-09-01", "10", "0", 0, 0, 13);
    run(db.db(), "UPDATE TAHAK SET YFISNO=4,TARIH='2012-06-01' WHERE THKFISNO=506");  // a 6111 restructuring
    // Headers are brought in line with their lines, and before is retaken because the test added
    // headers.
    run(db.db(), "UPDATE TAHAK T SET TUTAR=(SELECT SUM(TUTAR+KDV) FROM THKTHS H WHERE H.THKFISNO=T.THKFISNO)");
    before = snapshot(db.db());
    struct Case {
        int teksicno;
        const char* refusal;
    };
    // An empty refusal means the restructuring may start.
    const Case cases[] = {{10, ""}, {12, kNothingToRestructure}, {13, kEarlierRestructuring}, {14, kNothingToRestructure}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teksicno);
        EXPECT_EQ(startRefusal(db.db(), "6", c.teksicno, c.teksicno), QString::fromUtf8(c.refusal));
    }
    run(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('1',10,601,71,0)");
    run(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('1',10,602,72,0)");
    run(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('1',10,603,71,0)");
    // For TUR "1", each MUKNO is given once, even though 71 appears on two headers. TUR "6" gives
    // the fixture's subscriber 10, and kinds without headers for the taxpayer give none.
    EXPECT_EQ(subscribersOf(db.db(), "1", 10), (std::vector<int>{71, 72}));
    EXPECT_EQ(subscribersOf(db.db(), "6", 10), (std::vector<int>{10}));
    EXPECT_TRUE(subscribersOf(db.db(), "7", 10).empty());
    EXPECT_TRUE(subscribersOf(db.db(), "2", 10).empty());
    // The extra headers are removed, so the closing invariants see the snapshot taken above.
    run(db.db(), "DELETE FROM TAHAK WHERE THKFISNO IN (601,602,603)");
}

}  // namespace
}  // namespace mrx::test
