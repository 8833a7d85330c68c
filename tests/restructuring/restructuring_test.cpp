// Loading, saving, deleting and cancelling restructurings on a real
// database; every test ends with the fixture's invariants.
#include <QThread>

#include <thread>

#include "common/bad_date.h"
#include "restructuring/restructuring_fixture.h"

namespace mrx::test {
namespace {

using namespace mrx::restructuring;

Money tl(const char* text) { return *parseMoney(QString::fromUtf8(text)); }

TEST_F(RestructuringTest, LoadTakesOneSetAndUpliftsEachRow) {
    data::Transaction tr(db.db());
    RestructuringWork work(tr, key, rules(), today, DateTime::of(today, QTime(10, 0)));
    work.THKDOLDUR();
    // The paid line, the instalment line and the line after the cut-off stay out.
    std::vector<int> harnos;
    for (const DebtLine& l : work.lines()) harnos.push_back(l.HARNO);
    EXPECT_EQ(harnos, (std::vector<int>{9011, 9021, 9001, 9013, 9002}));
    struct Row {
        int THKFISNO, HARNO;
        const char* THSDUR;
        const char* ANABORC;
        const char* YTUTAR;
    };
    const Row expected[] = {
        {502, 9011, "A", "200", "228"},     // March 2012: 14.48 % → 0.14
        {503, 0, "T", "60", "64,20"},       // December 2013: 6.64 % → 0.07
        {501, 0, "T", "168", "175,08"},     // 118 × 1.06 + 50 × 1.00; the 70.00 after the cut-off is not in it
        {502, 9013, "A", "40", "40,80"},    // February 2014: 2.21 % → 0.02
    };
    ASSERT_EQ(work.rows().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PlanRow& r = work.rows()[i];
        SCOPED_TRACE(r.KAYNO);
        EXPECT_EQ(r.KAYNO, static_cast<int>(i) + 1);
        EXPECT_EQ(r.THKFISNO, expected[i].THKFISNO);
        EXPECT_EQ(r.HARNO, expected[i].HARNO);
        EXPECT_EQ(r.THSDUR, QString(expected[i].THSDUR));
        EXPECT_EQ(r.ANABORC(), tl(expected[i].ANABORC));
        EXPECT_EQ(r.YTUTAR, tl(expected[i].YTUTAR));
        EXPECT_EQ(r.FARK(), r.YTUTAR - r.ANABORC());
        EXPECT_GT(r.GEC, Money()) << "overdue at the fixed rate";
    }
    EXPECT_EQ(work.rows()[2].VTAR, QDate(2014, 1, 15)) << "a whole accrual is due at its first line";
    const PlanTotals t = work.totals();
    EXPECT_EQ(t.ANABORC, tl("468"));
    EXPECT_EQ(t.YTUTAR, tl("508,08"));
    EXPECT_EQ(t.FARK, tl("40,08"));
    EXPECT_EQ(t.TOPLAM, t.ANABORC + t.GEC);

    // The work rows are in GECTHK under the screen's own number, owned, and go with it.
    const std::string gec = std::to_string(work.GECNO());
    data::Statement count(tr, "SELECT (SELECT COUNT(*) FROM GECTHK WHERE USRNO=" + gec +
                                  "),(SELECT COUNT(*) FROM GECSAHIP WHERE GECNO=" + gec + ") FROM RDB$DATABASE");
    count.one();
    EXPECT_EQ(count.integer(0), 4);
    EXPECT_EQ(count.integer(1), 1);
    count.close();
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
        const SaveRequest rq = loaded(tr, c.choice);
        const SaveResult saved = KAYITISLEMI(tr, rq, actor, "Ali Veli");
        tr.commit();
        const std::string yf = std::to_string(saved.YFISNO);
        EXPECT_EQ(saved.TUTAR, tl(c.tutar));
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE YFISNO=" + yf), c.lines);
        // Numbered 1 … n in DONEM, YTAKNO and TAKNO (the desk collects account "00" only with it).
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(DISTINCT YTAKNO) FROM THKTHS WHERE YTAKNO=DONEM AND TAKNO=YTAKNO"
                                    " AND YHKOD='00' AND YFISNO=" + yf),
                  c.lines);
        EXPECT_EQ(moneyOf(db.db(), "SELECT TUTAR FROM THKTHS WHERE YFISNO=" + yf + " AND YTAKNO=" +
                                       std::to_string(c.lines)),
                  tl(c.last));
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE YFISNO=" + yf +
                                        " AND THKTUR='6' AND THSDUR='A' AND ACIK='6552 S.K. YAPILANDIRMA'"),
                  1);
        expectBalanced(rq, saved);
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
        deleteRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli");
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
        data::Database other = db.attachAgain();
        run(other, c.change);
        const Snapshot changed = snapshot(db.db());
        try {
            (void)KAYITISLEMI(tr, rq, actor, "Ali Veli");
            ADD_FAILURE() << "saved";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QString::fromUtf8(kDebtsChanged));
        }
        tr.rollback();
        const Snapshot after = snapshot(db.db());
        EXPECT_EQ(after.lines, changed.lines);
        EXPECT_EQ(after.headers, changed.headers);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM"), 0);
        // Back as the fixture had it.
        run(other, "DELETE FROM THKTHS WHERE HARNO=9099");
        run(other, "UPDATE THKTHS SET THSFISNO=0,TUTAR=40 WHERE HARNO=9013");
        run(other, "UPDATE THKTHS SET TAKFISNO=0 WHERE HARNO=9001");
    }
}

TEST_F(RestructuringTest, TwoDesksRestructuringOneTaxpayerMakeOneRestructuring) {
    data::Transaction first(db.db());
    const SaveRequest late = loaded(first, 1);
    // The other desk loaded the same debts and saved first.
    data::Database other = db.attachAgain();
    data::Transaction second(other);
    const SaveRequest early = loaded(second, 3);
    const SaveResult saved = KAYITISLEMI(second, early, actor, "Ali Veli");
    second.commit();
    try {
        (void)KAYITISLEMI(first, late, actor, "Ali Veli");
        ADD_FAILURE() << "saved twice";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QString::fromUtf8(kDebtsChanged));
    }
    first.commit();
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE YFISNO>0"), 1);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK WHERE YFISNO<>" + std::to_string(saved.YFISNO)), 0);
    expectBalanced(early, saved);
}

TEST_F(RestructuringTest, RefusedSavesWriteNothing) {
    struct Case {
        const char *day, *month, *year;
        bool empty;
        const char* message;
        bool noOperationDate = false;  // "İşlem Tarihi" that is no date (31.02.2026 in the edit)
    };
    const Case cases[] = {
        {"31", "04", "2015", false, kBadFirstDate},
        {"29", "02", "2015", false, kBadFirstDate},
        {"00", "05", "2015", false, kBadFirstDate},
        {"02", "02", "2015", true, kNotCalculated},
        {"02", "02", "2015", false, kBadDateText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        data::Transaction tr(db.db());
        SaveRequest rq = loaded(tr, 2, c.day, c.month, c.year);
        if (c.empty) rq.rows.clear();
        if (c.noOperationDate) rq.ETAR = QDate();
        try {
            (void)KAYITISLEMI(tr, rq, actor, "Ali Veli");
            ADD_FAILURE() << "saved";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QString::fromUtf8(c.message));
        }
        tr.commit();
        EXPECT_EQ(snapshot(db.db()).lines, before.lines);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
    }
}

TEST_F(RestructuringTest, DeletionBringsEveryDebtBackExactly) {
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

TEST_F(RestructuringTest, PaidInstalmentRefusesDeletion) {
    const SaveResult saved = save(1);
    const RestructuringKey made{"6", 10, 10, saved.YFISNO};
    run(db.db(), "UPDATE THKTHS SET THSFISNO=91 WHERE YTAKNO=1 AND YFISNO=" + std::to_string(saved.YFISNO));
    const Snapshot paid = snapshot(db.db());
    try {
        deleteRestructuring(db.db(), made, actor, "Ali Veli");
        ADD_FAILURE() << "deleted";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QString::fromUtf8(kPaidCannotDelete));
    }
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
    commitLater.join();
    EXPECT_EQ(message, QString::fromUtf8(kPaidCannotDelete));
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE YFISNO=" + std::to_string(saved.YFISNO)), 6);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 5);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE HARNO=9001"), 0) << "no debt brought back";
    before = snapshot(db.db());
}

TEST_F(RestructuringTest, CancellationKeepsPaidInstalmentsAndBringsDebtsBack) {
    const SaveResult saved = save(1);
    const RestructuringKey made{"6", 10, 10, saved.YFISNO};
    const std::string yf = std::to_string(saved.YFISNO);
    try {
        (void)cancellationPaid(db.db(), made);
        ADD_FAILURE() << "nothing paid yet";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QString::fromUtf8(kNothingPaid));
    }
    run(db.db(), "UPDATE THKTHS SET THSFISNO=93 WHERE YTAKNO IN (1,2) AND YFISNO=" + yf);
    const Snapshot paid = snapshot(db.db());
    const Money twoPaid = moneyOf(db.db(), "SELECT SUM(TUTAR) FROM THKTHS WHERE THSFISNO=93");
    EXPECT_EQ(cancellationPaid(db.db(), made), twoPaid);
    EXPECT_TRUE(cancellationNotice(twoPaid).startsWith(QStringLiteral("DİKKAT!  ") + formatMoney(twoPaid) + " TL Ödeme"));
    EXPECT_EQ(cancelRestructuring(db.db(), made, actor, "Ali Veli"), twoPaid);

    const Snapshot after = snapshot(db.db());
    for (const auto& [at, l] : before.lines) EXPECT_EQ(after.lines.at(at), l) << "debt " << l.HARNO << " back";
    for (const auto& [at, h] : before.headers) EXPECT_EQ(after.headers.at(at), h) << "header " << at.second;
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE YFISNO=" + yf), 2);
    EXPECT_EQ(moneyOf(db.db(), "SELECT TUTAR FROM TAHAK WHERE YFISNO=" + yf), twoPaid);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='6111' AND TUR='S' AND ACIK STARTING WITH 'Mük No:10'"), 1);
    before = paid;  // the paid instalments are untouched
}

TEST_F(RestructuringTest, FullyPaidIsNeitherDeletedNorCancelled) {
    const SaveResult saved = save(0);
    const RestructuringKey made{"6", 10, 10, saved.YFISNO};
    run(db.db(), "UPDATE THKTHS SET THSFISNO=94 WHERE YFISNO=" + std::to_string(saved.YFISNO));
    before = snapshot(db.db());
    for (const char* expected : {kAllPaid, kPaidCannotDelete}) {
        SCOPED_TRACE(expected);
        try {
            if (expected == kAllPaid) {
                (void)cancelRestructuring(db.db(), made, actor, "Ali Veli");
            } else {
                deleteRestructuring(db.db(), made, actor, "Ali Veli");
            }
            ADD_FAILURE() << "went through";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QString::fromUtf8(expected));
        }
        EXPECT_EQ(snapshot(db.db()).lines, before.lines);
    }
}

TEST_F(RestructuringTest, ViewRebuildsTheRowsFromTheArchive) {
    data::Transaction tr(db.db());
    const SaveRequest rq = loaded(tr, 3, "30", "11", "2015");
    const SaveResult saved = KAYITISLEMI(tr, rq, actor, "Ali Veli");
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
    view.GECBOSALT();
    tr.commit();
    deleteRestructuring(db.db(), {"6", 10, 10, saved.YFISNO}, actor, "Ali Veli");
}

TEST_F(RestructuringTest, StartRefusalsAndSubscribers) {
    header(505, "A", 0, 12);
    line(505, 9041, "2014-09-01", "10", "0", 0, 0, 12);  // only after the cut-off
    header(506, "A", 0, 13);
    line(506, 9051, "2013-09-01", "10", "0", 0, 0, 13);
    run(db.db(), "UPDATE TAHAK SET YFISNO=4,TARIH='2012-06-01' WHERE THKFISNO=506");  // a 6111 restructuring
    run(db.db(), "UPDATE TAHAK T SET TUTAR=(SELECT SUM(TUTAR+KDV) FROM THKTHS H WHERE H.THKFISNO=T.THKFISNO)");
    before = snapshot(db.db());
    struct Case {
        int teksicno;
        const char* refusal;
    };
    const Case cases[] = {{10, ""}, {12, kNothingToRestructure}, {13, kEarlierRestructuring}, {14, kNothingToRestructure}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teksicno);
        EXPECT_EQ(startRefusal(db.db(), "6", c.teksicno, c.teksicno), QString::fromUtf8(c.refusal));
    }
    run(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('1',10,601,71,0)");
    run(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('1',10,602,72,0)");
    run(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,MUKNO,TUTAR) VALUES ('1',10,603,71,0)");
    EXPECT_EQ(subscribersOf(db.db(), "1", 10), (std::vector<int>{71, 72}));
    EXPECT_EQ(subscribersOf(db.db(), "6", 10), (std::vector<int>{10}));
    EXPECT_TRUE(subscribersOf(db.db(), "7", 10).empty());
    EXPECT_TRUE(subscribersOf(db.db(), "2", 10).empty());
    run(db.db(), "DELETE FROM TAHAK WHERE THKFISNO IN (601,602,603)");
}

}  // namespace
}  // namespace mrx::test
