// The accrual transfer over a real main and accounting database: the
// voucher's two passes, what is stamped and counted, the header and the
// dispatch row, the refusals (leaving both databases as they were), failures
// of either side, two desks at once and an accrual edit racing the transfer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "accrual_transfer_fixture.h"
#include "data/distributed.h"
#include "desk/debts/accrual_split.h"
#include "desk/accrual_edit/accrual_edit.h"
#include "session/rights_rules.h"
#include "support/lock_wait.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;
using reports::dispatch::ReportType;
using reports::dispatch::Selection;

class AccrualTransfer : public testing::Test {
protected:
    AccrualDatabases d;

    AccrualTransferOutcome transfer(const AccrualTransferRequest& r) {
        return transferAccruals(d.main.db(), d.accounting.db(), r);
    }
    QString refusal(const AccrualTransferRequest& r) {
        return refusalOf([&] { (void)transfer(r); });
    }
    static QString row(data::Database& db, const std::string& sql, int key) { return rowOf(db, sql, key); }
};

// The pure parts: the voucher's two passes over the work lines.
TEST(AccrualVoucher, DebitsEachReceivableThenCreditsItsRevenue) {
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, const char*>> work;  // code, amount
        QStringList lines;
        const char* TAH;
    };
    const Case cases[] = {
        {"the worked example",
         {{"120.01.01", "100"}, {"120.05.02", "40"}},
         {"120.01.01 B 100,00", "120.05.02 B 40,00", "600.01.01 A 100,00", "600.05.02 A 40,00"},
         "140"},
        {"a revenue account and a code without an account book nothing",
         {{"600.01.02", "25"}, {"120.06.01", "10"}, {"", "5"}},
         {"120.06.01 B 10,00", "600.06.01 A 10,00"},
         "10"},
        {"the revenue code keeps at most 15 characters of the tail",
         {{"120.01.02.03.04.05.06", "7,50"}},
         {"120.01.02.03.04.05.06 B 7,50", "600.01.02.03.04.05. A 7,50"},
         "7,50"},
        {"a code beginning 12 but not 120", {{"121.01.01", "9"}}, {}, "0"},
        {"no lines at all", {}, {}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        reports::dispatch::AccrualSummary summary;
        for (const auto& [code, amount] : c.work) summary.rows.push_back({"1", "01", "", code, m(amount), {}});
        const std::vector<WorkLine> work = accrualWorkLines(summary);
        const Voucher v = accrualVoucher(work);
        EXPECT_EQ(shownLines(v), c.lines);
        EXPECT_EQ(v.TAH, m(c.TAH));
        EXPECT_EQ(v.debits(), v.credits());
    }
}

TEST(AccrualDescription, FollowsTheListsRevenueType) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "TAHAKKUK AKTARMA FİŞİ"},     {"1", "SU TAHAKKUK FİŞİ"},
        {"2", "EMLAK TAHAKKUK FİŞİ"},       {"3", "KİRA TAHAKKUK FİŞİ"},
        {"4", "İLAN REKLAM TAHAKKUK FİŞİ"}, {"5", "Ç.T.V. TAHAKKUK FİŞİ"},
        {"6", "GTT TAHAKKUK FİŞİ"},         {"7", "SULAMA SUYU TAHAKKUK FİŞİ"},
        {"", "TAHAKKUK AKTARMA FİŞİ"},      {"9", "TAHAKKUK AKTARMA FİŞİ"},
    };
    for (const auto& [type, text] : cases) {
        Selection s;
        s.revenueType = QString::fromLatin1(type);
        EXPECT_EQ(accrualDescription(s), QString::fromUtf8(text)) << type;
    }
}

// Each selection transferred on fresh databases: the voucher lines, what is
// stamped, the dispatch row and its total; then nothing twice.
TEST(AccrualTransferRuns, EachSelectionIsBookedAndStampedOnce) {
    struct Case {
        const char* why;
        std::function<void(Selection&)> change;
        QStringList lines;
        const char* TAH;
        const char* TUTAR;   // the dispatch's total
        const char* stamped;
        const char* dispatch;  // AKPAR|TAR1|TAR2|NO1|NO2|TUR
    };
    const Case cases[] = {
        {"the worked example, one day", [](Selection&) {},
         {"120.01.01 B 100,00", "120.05.02 B 40,00", "600.01.01 A 100,00", "600.05.02 A 40,00"}, "140", "140",
         "300,301", "1|13.12.2026||0|0|0"},
        // The code 01 of a general accrual books its own account, not water's;
        // "600…" and the code without an account count in the dispatch only,
        // as the water voucher's VAT does (booked when it is collected).
        {"a day with a 600 row and a code without an account", [](Selection& s) { s.date1 = QDate(2026, 12, 14); },
         {"120.01.01 B 50,00", "120.06.01 B 10,00", "600.01.01 A 50,00", "600.06.01 A 10,00"}, "60", "99",
         "302,303", "1|14.12.2026||0|0|0"},
        {"Internet stamps only the Internet accruals",
         [](Selection& s) {
             s.date1 = QDate(2026, 12, 14);
             s.internetOnly = true;
         },
         {"120.06.01 B 10,00", "600.06.01 A 10,00"}, "10", "40", "303", "1|14.12.2026||0|0|0"},
        {"one user", [](Selection& s) { s.user = 2; }, {"120.05.02 B 40,00", "600.05.02 A 40,00"}, "40", "40", "301",
         "1|13.12.2026||0|0|0"},
        {"one revenue type", [](Selection& s) { s.revenueType = "1"; }, {"120.01.01 B 100,00", "600.01.01 A 100,00"},
         "100", "100", "300", "1|13.12.2026||0|0|1"},
        {"later days too",
         [](Selection& s) { s.laterToo = true; },
         {"120.01.01 B 150,00", "120.05.02 B 40,00", "120.06.01 B 10,00", "600.01.01 A 150,00", "600.05.02 A 40,00",
          "600.06.01 A 10,00"},
         "200", "269", "300,301,302,303,304", "1|13.12.2026||0|0|0"},
        {"a date range",
         [](Selection& s) {
             s.type = ReportType::DateRange;
             s.date2 = QDate(2026, 12, 14);
         },
         {"120.01.01 B 150,00", "120.05.02 B 40,00", "120.06.01 B 10,00", "600.01.01 A 150,00", "600.05.02 A 40,00",
          "600.06.01 A 10,00"},
         "200", "239", "300,301,302,303", "2|13.12.2026|14.12.2026|0|0|0"},
        {"a voucher number range",
         [](Selection& s) {
             s.type = ReportType::VoucherRange;
             s.number1 = 301;
             s.number2 = 302;
         },
         {"120.01.01 B 50,00", "120.05.02 B 40,00", "600.01.01 A 50,00", "600.05.02 A 40,00"}, "90", "99", "301,302",
         "4|||301|302|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AccrualDatabases fresh;
        Selection s = openAccrualDay();
        c.change(s);
        const AccrualTransferRequest r = accrualRequestFor(fresh.main.db(), s);
        const AccrualTransferOutcome out = transferAccruals(fresh.main.db(), fresh.accounting.db(), r);
        EXPECT_EQ(writtenLines(fresh.accounting.db(), out.KAYNO), c.lines);
        EXPECT_EQ(out.TAH, m(c.TAH));
        EXPECT_EQ(out.TUTAR, r.summary.STTHKTOP);
        EXPECT_EQ(stampedBy(fresh.main.db(), out.IRSNO), c.stamped);
        EXPECT_EQ(out.marked, QString(c.stamped).split(',').size());
        EXPECT_EQ(rowOf(fresh.main.db(), "SELECT AKPAR,TAR1,TAR2,NO1,NO2,TUR FROM IRSALIYE WHERE IRSNO=:K", out.IRSNO),
                  c.dispatch);
        EXPECT_EQ(moneyOf(fresh.main.db(), "SELECT TUTAR FROM IRSALIYE WHERE IRSNO=:K", out.IRSNO), m(c.TUTAR));
        expectBookedOnce(fresh, r);
    }
}

// An accrual handed to accounting and then paid in part, as a whole voucher
// (the rest moves to a voucher of its own) or line by line (the rest stays
// in the voucher as an open line): the next transfer of the day books
// nothing, as accounting holds the whole accrual already.
TEST(AccrualTransferThenPartPaid, TheNextTransferBooksNothing) {
    for (const char* thsdur : {"T", "A"}) {
        SCOPED_TRACE(thsdur);
        AccrualDatabases d;
        exec(d.main.db(), std::string("UPDATE TAHAK SET THSDUR='") + thsdur + "' WHERE THKFISNO=300 AND TUR='1'");
        const AccrualTransferRequest first = accrualRequestFor(d.main.db(), openAccrualDay());
        const AccrualTransferOutcome out = transferAccruals(d.main.db(), d.accounting.db(), first);
        ASSERT_EQ(stampedBy(d.main.db(), out.IRSNO), "300,301");
        exec(d.main.db(), "ALTER SEQUENCE GEN_HARNO RESTART WITH 100");  // past the fixture's lines
        exec(d.main.db(), "INSERT INTO GECTHS (USRNO,KAYNO,HARNO,THKFISNO,TUTAR,KDV,GEC,TUR,MUKNO,YHKOD)"
                          " VALUES (900,1,1,300,100,0,0,'1',11,'01')");
        {
            data::Transaction tr(d.main.db());
            const desk::SplitResult split = desk::TAHAKKUKBOL(
                tr, 9001, {900, 300, 1, 11, "1", m("100"), {}, {}}, {501, 1234, 0}, m("40"));
            tr.commit();
            ASSERT_GT(split.newHarno, 0);
        }
        expectBookedOnce(d, first);
        EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHAK WHERE IRSNO IS NULL OR IRSNO=0"), 4);
    }
}

TEST_F(AccrualTransfer, HeaderAndDispatchRowOfAFinalVoucher) {
    const AccrualTransferRequest r = accrualRequestFor(d.main.db(), openAccrualDay());
    const AccrualTransferOutcome out = transfer(r);
    EXPECT_GT(out.YEVNO, 0);
    // No signatory columns on an accrual voucher.
    EXPECT_EQ(row(d.accounting.db(),
                  "SELECT YEVNO,YEVTAR,FISTUR,ACIK,MTUR,CKOD,BRMKOD,TAH,TADSOY,TGOR,HADSOY,HGOR,MYET,MYETUNV,YIL"
                  " FROM YEVMIYE WHERE KAYNO=:K",
                  out.KAYNO),
              QString::number(out.YEVNO) +
                  "|13.12.2026|M|TAHAKKUK AKTARMA FİŞİ|T|1|02|140|||||Kemal YURT|Muhasebe Yetkilisi|2026");
    EXPECT_EQ(row(d.main.db(),
                  "SELECT YIL,IRTUR,TUTAR,YEVKAYNO,HYEVKAYNO,USRNO,DUZ,IIF(KAYTAR IS NULL,'-','+')"
                  " FROM IRSALIYE WHERE IRSNO=:K",
                  out.IRSNO),
              QString("2026|1|140|%1|0|1|SOZTURK|+").arg(out.KAYNO));
    expectBookedOnce(d, r);
}

TEST_F(AccrualTransfer, PreparatoryVoucherAndItsDispatch) {
    AccrualTransferRequest r = accrualRequestFor(d.main.db(), openAccrualDay());
    r.preparatory = true;
    const int next = countOf(d.accounting.db(), "SELECT GEN_ID(GEN_HYEVKAYNO,0) FROM RDB$DATABASE") + 1;
    const AccrualTransferOutcome out = transfer(r);
    EXPECT_EQ(out.KAYNO, next);
    EXPECT_EQ(out.YEVNO, 0);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM YEVMIYE"), 0);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM MUHHAR"), 0);
    EXPECT_EQ(row(d.accounting.db(), "SELECT YEVNO,TAH FROM HYEVMIYE WHERE KAYNO=:K", out.KAYNO), "0|140");
    EXPECT_EQ(writtenLines(d.accounting.db(), out.KAYNO, true).size(), 4);
    EXPECT_EQ(row(d.main.db(), "SELECT YEVKAYNO,HYEVKAYNO FROM IRSALIYE WHERE IRSNO=:K", out.IRSNO),
              QString("0|%1").arg(out.KAYNO));
    expectBookedOnce(d, r);
}

struct RefusalCase {
    const char* why;
    std::function<void(AccrualDatabases&, AccrualTransferRequest&)> change;
    const char* message;
};

TEST(AccrualTransferRefusals, LeaveBothDatabasesUnchanged) {
    const RefusalCase cases[] = {
        {"Açık İrsaliye off", [](AccrualDatabases&, AccrualTransferRequest& r) { r.selection.openOnly = false; },
         kOpenDispatchOnly},
        {"voucher date not a date",
         [](AccrualDatabases&, AccrualTransferRequest& r) { r.choices.voucherDate = "31.02.2026"; }, kBadVoucherDate},
        {"voucher date empty", [](AccrualDatabases&, AccrualTransferRequest& r) { r.choices.voucherDate = "  .  .    "; },
         kBadVoucherDate},
        {"date range without end",
         [](AccrualDatabases&, AccrualTransferRequest& r) { r.selection.type = ReportType::DateRange; }, kOpenRange},
        {"voucher range without end",
         [](AccrualDatabases&, AccrualTransferRequest& r) {
             r.selection.type = ReportType::VoucherRange;
             r.selection.number1 = 300;
         },
         kOpenRange},
        {"no right 60", [](AccrualDatabases&, AccrualTransferRequest& r) { r.mayTransfer = false; },
         session::kNoPermissionMessage},
        {"nothing open on the day",
         [](AccrualDatabases& d, AccrualTransferRequest& r) {
             r.selection = openAccrualDay(16);
             r.summary = accrualSummaryOf(d.main.db(), r.selection);
         },
         kNoAccrualToBook},
        {"nothing on a receivable account",
         [](AccrualDatabases& d, AccrualTransferRequest& r) {
             r.selection = openAccrualDay(15);
             r.summary = accrualSummaryOf(d.main.db(), r.selection);
         },
         kNoAccrualToBook},
        {"the day transferred by another desk meanwhile",
         [](AccrualDatabases& d, AccrualTransferRequest&) {
             exec(d.main.db(), "UPDATE TAHAK SET IRSNO=99 WHERE TARIH='2026-12-13'");
         },
         kNoAccrualToBook},
        {"one accrual transferred by another desk meanwhile",
         [](AccrualDatabases& d, AccrualTransferRequest&) {
             exec(d.main.db(), "UPDATE TAHAK SET IRSNO=99 WHERE THKFISNO=301");
         },
         kAccrualsChanged},
        {"a line changed after the summary was shown",
         [](AccrualDatabases& d, AccrualTransferRequest&) {
             exec(d.main.db(), "UPDATE THKTHS SET TUTAR=90 WHERE THKFISNO=300");
         },
         kAccrualsChanged},
        {"an accrual recorded after the summary was shown",
         [](AccrualDatabases& d, AccrualTransferRequest&) {
             exec(d.main.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,TUTAR,USRNO)"
                               " VALUES ('1',9001,310,'2026-12-13',11,5,1)");
             exec(d.main.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO)"
                               " VALUES (9001,20,310,'1',11,'01',5,0,0,0)");
         },
         kAccrualsChanged},
        {"an account changed after the summary was shown",
         [](AccrualDatabases& d, AccrualTransferRequest&) {
             exec(d.main.db(), "UPDATE HESKOD SET HKOD='120.01.09' WHERE TUR='1' AND YHKOD='01'");
         },
         kAccrualsChanged},
        {"transfers closed in accounting meanwhile",
         [](AccrualDatabases& d, AccrualTransferRequest&) {
             exec(d.accounting.db(), "UPDATE TANIM SET TMDUR='H'");
         },
         kTransfersClosed},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.why);
        AccrualDatabases fresh;
        AccrualTransferRequest r = accrualRequestFor(fresh.main.db(), openAccrualDay());
        c.change(fresh, r);
        const std::string before = accrualBooks(fresh);
        try {
            (void)transferAccruals(fresh.main.db(), fresh.accounting.db(), r);
            ADD_FAILURE() << "transferred";
        } catch (const TransferRefused& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(accrualBooks(fresh), before);
    }
}

// Another desk holds an accrual of the selection (uncommitted): the
// transfer waits for it, then books the selection once.
TEST(AccrualTransferHeldRows, ATransferWaitsForADeskHoldingItsAccrual) {
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "the other desk commits" : "the other desk gives up");
        AccrualDatabases d;
        const AccrualTransferRequest r = accrualRequestFor(d.main.db(), openAccrualDay());
        const AccrualTransferOutcome out =
            whileADeskHolds(d.main, "TAHAK", "UPDATE TAHAK SET IRSNO=IRSNO WHERE THKFISNO=301", commit,
                            [&] { return transferAccruals(d.main.db(), d.accounting.db(), r); });
        EXPECT_EQ(stampedBy(d.main.db(), out.IRSNO), "300,301");
        expectBookedOnce(d, r);
    }
}

// Failures of the database itself: before both sides are prepared nothing
// is left anywhere.
TEST(AccrualTransferFailures, AfterTheVoucherOrAtPrepareNothingIsLeft) {
    for (const auto& ddl : mainSideFailures("1")) {
        SCOPED_TRACE(ddl.back());
        AccrualDatabases fresh;
        for (const std::string& sql : ddl) exec(fresh.main.db(), sql);
        const AccrualTransferRequest r = accrualRequestFor(fresh.main.db(), openAccrualDay());
        const std::string before = accrualBooks(fresh);
        expectFailedWithoutLimbo([&] { (void)transferAccruals(fresh.main.db(), fresh.accounting.db(), r); },
                                 fresh.main.db(), fresh.accounting.db());
        EXPECT_EQ(accrualBooks(fresh), before);
    }
}

// Two desks, each with its own attachments, transfer one selection at the
// same moment: one voucher, the other desk finds nothing to book.
TEST_F(AccrualTransfer, TwoDesksTransferringOneSelectionBookItOnce) {
    const AccrualTransferRequest r = accrualRequestFor(d.main.db(), openAccrualDay());
    const auto [mine, theirs] = atTwoDesks(d.main, d.accounting, [&r](data::Database& main, data::Database& acc) {
        (void)transferAccruals(main, acc, r);
    });
    EXPECT_TRUE(mine.isEmpty() != theirs.isEmpty()) << mine.toStdString() << " / " << theirs.toStdString();
    EXPECT_EQ(mine + theirs, kNoAccrualToBook);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM YEVMIYE"), 1);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM IRSALIYE"), 1);
    expectBookedOnce(d, r);
}

// Another desk saves an edit of an accrual (its voucher row and a line)
// while the transfer waits for that row: the transfer gives up when the
// edit commits, and goes through when it is abandoned.
TEST(AccrualTransferRace, ATransferWaitingForAnEditOfItsAccrual) {
    for (const bool editCommits : {true, false}) {
        SCOPED_TRACE(editCommits ? "the edit commits" : "the edit rolls back");
        AccrualDatabases fresh;
        const AccrualTransferRequest r = accrualRequestFor(fresh.main.db(), openAccrualDay());
        data::Database other = fresh.main.attachAgain();
        data::Transaction edit(other);
        data::executeImmediate(edit, "UPDATE TAHAK SET ACIK='Su Aralık (düz.)',TUTAR=90 WHERE THKFISNO=300"
                                     " AND (IRSNO IS NULL OR IRSNO=0)");
        data::executeImmediate(edit, "UPDATE THKTHS SET TUTAR=90 WHERE THKFISNO=300");
        QString answer;
        std::atomic<bool> done = false;
        std::thread desk([&] {
            try {
                (void)transferAccruals(fresh.main.db(), fresh.accounting.db(), r);
            } catch (const TransferRefused& e) {
                answer = QString::fromUtf8(e.what());
            }
            done = true;
        });
        data::Database monitor = fresh.main.attachAgain();
        EXPECT_TRUE(mrx::test::waitUntilRunning(monitor, "UPDATE TAHAK SET IRSNO=?")) << "the transfer did not meet the edit";
        EXPECT_FALSE(done) << "the transfer did not wait for the accrual";
        if (editCommits) {
            edit.commit();
        } else {
            edit.rollback();
        }
        desk.join();
        EXPECT_EQ(answer, editCommits ? QString::fromUtf8(kAccrualsChanged) : QString());
        EXPECT_EQ(countOf(fresh.accounting.db(), "SELECT COUNT(*) FROM YEVMIYE"), editCommits ? 0 : 1);
        EXPECT_EQ(countOf(fresh.main.db(), "SELECT COUNT(*) FROM TAHAK WHERE IRSNO>0"), editCommits ? 0 : 2);
        expectAccrualsConsistent(fresh);
    }
}

// The accrual editing screen's save and the transfer at once, released
// together: one wins, the other writes nothing.
TEST_F(AccrualTransfer, AnAccrualEditRacingItsTransfer) {
    const AccrualTransferRequest r = accrualRequestFor(d.main.db(), openAccrualDay());
    desk::AccrualEditSettings settings;
    settings.YIL = QStringLiteral("2026");
    settings.vat = {QStringLiteral("H"), 18, Money()};
    settings.right = {QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E")};
    data::Database editDesk = d.main.attachAgain();
    std::optional<desk::AccrualEdit> edit;
    {
        data::Transaction tr(editDesk);
        edit.emplace(tr, desk::AccrualKey{"1", 9001, 11, 300}, settings);
        tr.commit();
    }
    ASSERT_EQ(edit->setAmount(0, m("90")), QString());
    // A third desk holds the accrual's row until both are waiting for it.
    data::Database holderDesk = d.main.attachAgain();
    data::Transaction holder(holderDesk);
    data::Statement lock(holder, "SELECT THKFISNO FROM TAHAK WHERE THKFISNO=300 AND TUR='1' WITH LOCK");
    lock.one();
    QString saved = QStringLiteral("?"), transferred = QStringLiteral("?");
    std::thread editing([&] { saved = edit->save(); });
    std::thread transferring([&] { transferred = refusal(r); });
    // Both wait for the held row before it is let go.
    data::Database monitor = d.main.attachAgain();
    EXPECT_TRUE(mrx::test::waitUntilRunning(monitor, "UPDATE TAHAK", 2)) << "the edit and the transfer did not both wait";
    holder.rollback();
    editing.join();
    transferring.join();
    const bool editWon = saved.isEmpty();
    EXPECT_NE(editWon, transferred.isEmpty()) << saved.toStdString() << " / " << transferred.toStdString();
    EXPECT_EQ(editWon ? transferred : saved,
              QString::fromUtf8(editWon ? kAccrualsChanged : "DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Fişi Değiştirilemez."));
    EXPECT_EQ(moneyOf(d.main.db(), "SELECT TUTAR FROM THKTHS WHERE THKFISNO=300 AND TUR='1'"), m(editWon ? "90" : "100"));
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM YEVMIYE"), editWon ? 0 : 1);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHAK WHERE IRSNO>0"), editWon ? 0 : 2);
    expectAccrualsConsistent(d);
}

}  // namespace
}  // namespace mrx::accounting::test
