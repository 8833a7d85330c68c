// Whole transfers over a real main and accounting database: what they write
// in both, what they refuse (leaving both as they were), failures injected
// on either side, and two desks at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "data/distributed.h"
#include "session/rights_rules.h"
#include "transfer_checks.h"
#include "transfer_fixture.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;
using reports::dispatch::ReportType;
using reports::dispatch::Selection;

// Fixture holding one pair of main and accounting databases per test. Its helpers run
// transferCollections on that pair, so a test can transfer twice on the same state.
class TransferRun : public testing::Test {
protected:
    TransferDatabases d;

    TransferOutcome transfer(const TransferRequest& r) {
        return transferCollections(d.main.db(), d.accounting.db(), r);
    }
    // The transfer's outcome is discarded. Only the message that refusalOf extracts from the run
    // is returned, and tests compare it with the refusal constants.
    QString refusal(const TransferRequest& r) {
        return refusalOf([&] { (void)transfer(r); });
    }
    // The row's columns come back joined with '|', with the key bound to :K, as the expected
    // strings in the tests show.
    static QString row(data::Database& db, const std::string& sql, int key) { return rowOf(db, sql, key); }
};

TEST_F(TransferRun, EachVariantBooksTheDayOnce) {
    for (Variant variant : {Variant::LineByLine, Variant::Grouped, Variant::Merged}) {
        SCOPED_TRACE(static_cast<int>(variant));
        // Each variant gets fresh databases. Otherwise the first variant's booking would leave the
        // day closed and the next one would be refused with kNothingOpen.
        TransferDatabases fresh;
        // The lines themselves, literally, in the books test.
        const TransferRequest r = requestFor(fresh.main.db(), openDay(), variant);
        const TransferOutcome out = transferCollections(fresh.main.db(), fresh.accounting.db(), r);
        // Every variant must credit the same total under its KAYNO, mark the same four collections
        // and book the one refund. Only how the voucher's lines are split may differ between
        // variants.
        EXPECT_EQ(moneyOf(fresh.accounting.db(), "SELECT SUM(ALACAK) FROM MUHHAR WHERE KAYNO=:K", out.KAYNO),
                  m("1.502"));
        EXPECT_EQ(out.marked, 4);
        EXPECT_EQ(out.refundsBooked, 1);
        EXPECT_EQ(out.bank, m("364"));
        EXPECT_EQ(out.SIRNO, 1);  // the bank's first note
        EXPECT_GT(out.YEVNO, 0);
        // The consistency check runs on this variant's own databases, not on the fixture's.
        expectConsistent(fresh);
    }
}

// A cancelled voucher of the day is closed with the batch like every open
// row, but it is no money: the batch still agrees with "TOPLAM".
TEST_F(TransferRun, ACancelledVoucherIsMarkedButNotCounted) {
    // A fifth voucher, 204, for 25 with type "İ" is added to the day. Marked goes from four to
    // five, while the dispatch's TUTAR stays at the 414 of the header test.
    collect(d.main.db(), 204, "N", "25", 604, "İ");
    const TransferOutcome out = transfer(requestFor(d.main.db(), openDay()));
    EXPECT_EQ(out.marked, 5);
    EXPECT_EQ(moneyOf(d.main.db(), "SELECT TUTAR FROM IRSALIYE WHERE IRSNO=:K", out.IRSNO), m("414"));
    expectConsistent(d);
}

TEST_F(TransferRun, HeaderNoteAndDispatchRow) {
    const TransferOutcome out = transfer(requestFor(d.main.db(), openDay()));
    // YEVTAR is compared as dd.MM.yyyy text. TAH is 414, the same figure as the dispatch's TUTAR
    // below.
    EXPECT_EQ(row(d.accounting.db(),
                  "SELECT YEVNO,YEVTAR,FISTUR,ACIK,MTUR,CKOD,BRMKOD,TAH,TADSOY,TGOR,HADSOY,HGOR,MYET,MYETUNV,YIL"
                  " FROM YEVMIYE WHERE KAYNO=:K",
                  out.KAYNO),
              QString::number(out.YEVNO) +
                  "|13.12.2026|M|GELİR TAHSİLATI (13.12.2026)|T|1|02|414|Hasan ÇELİK|Abone Şefi|Fatma ŞAHİN|"
                  "Su İşleri Müdürü|Kemal YURT|Muhasebe Yetkilisi|2026");
    // KAYTAR is checked only for being set, through IIF to '+', so the row does not depend on the
    // moment of writing. YEVKAYNO holds the voucher's KAYNO and HYEVKAYNO is 0, the reverse of the
    // preparatory case.
    EXPECT_EQ(row(d.main.db(),
                  "SELECT YIL,TUR,IRTUR,AKPAR,TAR1,TAR2,NO1,NO2,TUTAR,YEVKAYNO,HYEVKAYNO,USRNO,DUZ,"
                  "IIF(KAYTAR IS NULL,'-','+') FROM IRSALIYE WHERE IRSNO=:K",
                  out.IRSNO),
              QString("2026|0|2|1|13.12.2026||0|0|414|%1|0|1|SOZTURK|+").arg(out.KAYNO));
    data::Transaction tr(d.accounting.db());
    // The note is read with the flag false, matching a request that is not preparatory; the
    // preparatory test passes true. The transaction is committed before the note's fields are
    // checked.
    const auto note = readDeliveryNote(tr, kYear, out.TESNO, false);
    tr.commit();
    ASSERT_TRUE(note);
    EXPECT_EQ(QStringList({QString::number(note->SIRNO), QString::number(note->YEVNO), formatMoney(note->TUTAR),
                           note->BANKA, note->SUBE, note->BANHES, note->KIMYAT, note->TESNED, note->TARIH, note->SAY,
                           note->SUNV}),
              QStringList({"1", QString::number(out.YEVNO), "364,00", "Ziraat Bankası", "Merkez Şubesi",
                           "TR12 0001 0000 0000 1234 5678 01", "Vezne Tahsilatları",
                           "GELİR TAHSİLATI (13.12.2026)", "13.12.2026", "Kemal YURT", "Muhasebe Yetkilisi"}));
    // Four collections carry the new dispatch's IRSNO, and the one refund row of ODENO 1 is tied
    // to the same dispatch.
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO=:K", out.IRSNO), 4);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM IADEIRS WHERE IRSNO=:K AND ODENO=1", out.IRSNO), 1);
    expectConsistent(d);
}

// Each case changes only the selection's report type and range. The dispatch records the type in
// AKPAR, where the open day gives 1, and a range field that is not used comes back empty or 0.
TEST_F(TransferRun, RangesAreRecordedByReportType) {
    struct Case {
        const char* why;
        std::function<void(Selection&)> change;
        const char* dispatch;  // AKPAR|TAR1|TAR2|NO1|NO2|TUR
    };
    const Case cases[] = {
        {"date range", [](Selection& s) { s.type = ReportType::DateRange; s.date1 = QDate(2026, 12, 1);
                                          s.date2 = QDate(2026, 12, 13); },
         "2|01.12.2026|13.12.2026|0|0|0"},
        {"receipt range of water", [](Selection& s) { s.type = ReportType::ReceiptRange; s.number1 = 600;
                                                      s.number2 = 603; s.revenueType = "1"; },
         "3|||600|603|1"},
        {"document range", [](Selection& s) { s.type = ReportType::DocumentRange; s.number1 = 600;
                                              s.number2 = 700; },
         "4|||600|700|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Fresh databases per case, since one transfer of the day closes it for the next case.
        TransferDatabases fresh;
        Selection s = openDay();
        c.change(s);
        const TransferOutcome out = transferCollections(fresh.main.db(), fresh.accounting.db(),
                                                        requestFor(fresh.main.db(), s, Variant::Merged));
        EXPECT_EQ(row(fresh.main.db(), "SELECT AKPAR,TAR1,TAR2,NO1,NO2,TUR FROM IRSALIYE WHERE IRSNO=:K", out.IRSNO),
                  c.dispatch);
        // Every range here still takes the same four collections, so only the recorded range
        // differs between cases.
        EXPECT_EQ(out.marked, 4);
        expectConsistent(fresh);
    }
}

// With preparatory set, nothing goes to YEVMIYE or MUHHAR. HYEVMIYE gets the header with YEVNO 0
// and TAH 414, plus 16 lines. The dispatch keeps the KAYNO in HYEVKAYNO, and the note's YEVNO is 0
// as well.
TEST_F(TransferRun, PreparatoryVoucherAndItsDispatch) {
    TransferRequest r = requestFor(d.main.db(), openDay(), Variant::Grouped);
    r.preparatory = true;
    const TransferOutcome out = transfer(r);
    EXPECT_EQ(out.YEVNO, 0);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM YEVMIYE"), 0);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM MUHHAR"), 0);
    EXPECT_EQ(row(d.accounting.db(), "SELECT YEVNO,TAH FROM HYEVMIYE WHERE KAYNO=:K", out.KAYNO), "0|414");
    EXPECT_EQ(writtenLines(d.accounting.db(), out.KAYNO, true).size(), 16);
    EXPECT_EQ(row(d.main.db(), "SELECT YEVKAYNO,HYEVKAYNO FROM IRSALIYE WHERE IRSNO=:K", out.IRSNO),
              QString("0|%1").arg(out.KAYNO));
    data::Transaction tr(d.accounting.db());
    EXPECT_EQ(readDeliveryNote(tr, kYear, out.TESNO, true)->YEVNO, 0);
    tr.commit();
    expectConsistent(d);
}

TEST_F(TransferRun, NotesOfABankAreNumberedWithinTheWorkingYear) {
    // A note of the year before does not count; another bank neither.
    exec(d.accounting.db(), "INSERT INTO TESMUZ (TESNO,KAYNO,BANKOD,SIRNO,YIL) VALUES (900,0,'01',7,'2025')");
    exec(d.accounting.db(), "INSERT INTO TESMUZ (TESNO,KAYNO,BANKOD,SIRNO,YIL) VALUES (901,0,'02',5,'2026')");
    // A second day, the 14th, with one collection of 40. Its transfer must take the next number
    // after the 13th's note, and 40 as its bank amount.
    collect(d.main.db(), 210, "N", "40", 610, "N", "2026-12-14");
    paidLine(d.main.db(), 10, 210, "2026", "01", "40");
    EXPECT_EQ(transfer(requestFor(d.main.db(), openDay(13), Variant::LineByLine)).SIRNO, 1);
    const TransferOutcome second = transfer(requestFor(d.main.db(), openDay(14), Variant::Merged));
    EXPECT_EQ(second.SIRNO, 2);
    EXPECT_EQ(second.bank, m("40"));
    expectConsistent(d);
}

// With writeNote off, TESNO comes back 0 and TESMUZ stays empty, while the voucher and dispatch
// are still written.
TEST_F(TransferRun, WithoutANoteNothingIsWrittenForTheBank) {
    TransferRequest r = requestFor(d.main.db(), openDay());
    r.choices.writeNote = false;
    const TransferOutcome out = transfer(r);
    EXPECT_EQ(out.TESNO, 0);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM TESMUZ"), 0);
    expectConsistent(d);
}

TEST_F(TransferRun, ASecondTransferOfTheSelectionBooksNothing) {
    const TransferRequest r = requestFor(d.main.db(), openDay());
    (void)transfer(r);
    // booked gives a one-line count of the written tables, in the form shown at the end of this
    // file. Equal snapshots mean the refusals wrote nothing.
    const std::string after = booked(d);
    EXPECT_EQ(refusal(r), kNothingOpen);
    // The summary read again is empty, the refund is not counted twice.
    const TransferRequest again = requestFor(d.main.db(), openDay());
    EXPECT_TRUE(again.summary.rows.empty());
    EXPECT_EQ(again.summary.totals.STIADE, Money());
    EXPECT_EQ(refusal(again), kNothingOpen);
    EXPECT_EQ(booked(d), after);
    expectConsistent(d);
}

// One refusal. The change is applied after the request has been built from the fresh databases,
// and the message is what the refusal must say.
struct RefusalCase {
    const char* why;
    std::function<void(TransferDatabases&, TransferRequest&)> change;
    const char* message;
};

TEST(TransferRefusals, LeaveBothDatabasesUnchanged) {
    const RefusalCase cases[] = {
        {"Açık İrsaliye off", [](TransferDatabases&, TransferRequest& r) { r.selection.openOnly = false; },
         kOpenDispatchOnly},
        {"voucher date not a date", [](TransferDatabases&, TransferRequest& r) { r.choices.voucherDate = "31.02.2026"; },
         kBadVoucherDate},
        {"voucher date empty", [](TransferDatabases&, TransferRequest& r) { r.choices.voucherDate = "  .  .    "; },
         kBadVoucherDate},
        {"date range without end",
         [](TransferDatabases&, TransferRequest& r) { r.selection.type = ReportType::DateRange; },
         kOpenRange},
        {"receipt range without end",
         [](TransferDatabases&, TransferRequest& r) {
             // Number1 is set but number2 is not, so the receipt range is open-ended and refused
             // with kOpenRange.
             r.selection.type = ReportType::ReceiptRange;
             r.selection.number1 = 600;
         },
         kOpenRange},
        {"no right 60", [](TransferDatabases&, TransferRequest& r) { r.mayTransfer = false; },
         session::kNoPermissionMessage},
        {"nothing open on the day",
         [](TransferDatabases& d, TransferRequest& r) {
             // The 14th has no collections. The summary is read again for that selection, so the
             // refusal is kNothingOpen rather than kSummaryChanged.
             r.selection = openDay(14);
             r.summary = summaryOf(d.main.db(), r.selection);
         },
         kNothingOpen},
        {"transfers closed in accounting meanwhile",
         [](TransferDatabases& d, TransferRequest&) { exec(d.accounting.db(), "UPDATE TANIM SET TMDUR='H'"); },
         kTransfersClosed},
        {"a collection recorded after the summary was shown",
         [](TransferDatabases& d, TransferRequest&) {
             collect(d.main.db(), 211, "N", "25", 611);
             paidLine(d.main.db(), 11, 211, "2026", "01", "25");
         },
         kSummaryChanged},
        {"a card collection cancelled after the summary was shown",
         [](TransferDatabases& d, TransferRequest&) {
             // Voucher 201's type becomes "İ" and its amount 0. The shown summary no longer
             // matches the day.
             exec(d.main.db(), "UPDATE TAHSIL SET THSTUR='İ',TUTAR=0 WHERE THSFISNO=201");
         },
         kSummaryChanged},
        {"an instalment recorded after the summary was shown",
         [](TransferDatabases& d, TransferRequest&) { collect(d.main.db(), 212, "N", "5", 612, "T"); },
         kSummaryChanged},
        {"a refund made after the summary was shown",
         [](TransferDatabases& d, TransferRequest&) { refund(d.main.db(), 2, "3"); }, kSummaryChanged},
        {"a voucher whose total is not its lines",
         [](TransferDatabases& d, TransferRequest& r) {
             // Voucher 202's TUTAR is set to 171 so that it differs from its lines. The summary is
             // read again, which leaves only that disagreement to be found.
             exec(d.main.db(), "UPDATE TAHSIL SET TUTAR=171 WHERE THSFISNO=202");
             r.summary = summaryOf(d.main.db(), r.selection);
         },
         kDispatchDisagrees},
        {"no bank account chosen", [](TransferDatabases&, TransferRequest& r) { r.choices.bankAccount = ""; },
         kBadBankAccount},
        {"a bank account of no bank of the year",
         [](TransferDatabases& d, TransferRequest&) {
             // Moving the bank row of account 102.01.02's neighbour 102.01.01 to 2025 leaves the
             // chosen account without a bank of the year. This gives the same message as choosing
             // no account.
             exec(d.accounting.db(), "UPDATE BANKA SET YIL='2025' WHERE HESKOD='102.01.01'");
         },
         kBadBankAccount},
        {"card money without a card account", [](TransferDatabases&, TransferRequest& r) { r.choices.cardAccount = " "; },
         kBadCardAccount},
        {"refunds above the collections",
         [](TransferDatabases& d, TransferRequest& r) {
             // The refund of 500 is made before the summary is read again, so the refusal comes
             // from the totals and not from a changed summary.
             refund(d.main.db(), 2, "500");
             r.summary = summaryOf(d.main.db(), r.selection);
         },
         kRefundsAboveCollections},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.why);
        TransferDatabases fresh;
        TransferRequest r = requestFor(fresh.main.db(), openDay());
        c.change(fresh, r);
        const std::string before = booked(fresh);
        // GEN_ID with step 0 reads the IRSNO generator without advancing it. irsno + 1 is the
        // number a new dispatch would take, and no collection may carry it after the refusal.
        const int irsno = countOf(fresh.main.db(), "SELECT GEN_ID(GEN_IRSNO,0) FROM RDB$DATABASE");
        // Only TransferRefused is caught. Any other exception leaves the loop and fails the test,
        // and a call that returns normally is reported as transferred.
        try {
            (void)transferCollections(fresh.main.db(), fresh.accounting.db(), r);
            ADD_FAILURE() << "transferred";
        } catch (const TransferRefused& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(booked(fresh), before);
        EXPECT_EQ(countOf(fresh.main.db(), "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO=:K", irsno + 1), 0);
    }
}

// Traced: the shown summary lacks the new collection of 25, so it is refused. Read again, the day
// gives five marked rows and a bank amount of 364 + 25 = 389. A third attempt finds nothing open.
TEST_F(TransferRun, AfterAChangedSummaryTheSummaryReadAgainIsBookedOnce) {
    const TransferRequest shown = requestFor(d.main.db(), openDay());
    collect(d.main.db(), 211, "N", "25", 611);
    paidLine(d.main.db(), 11, 211, "2026", "01", "25");
    EXPECT_EQ(refusal(shown), kSummaryChanged);
    const TransferRequest again = requestFor(d.main.db(), openDay());
    const TransferOutcome out = transfer(again);
    EXPECT_EQ(out.marked, 5);
    EXPECT_EQ(out.bank, m("389"));
    EXPECT_EQ(refusal(again), kNothingOpen);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM YEVMIYE"), 1);
    expectConsistent(d);
}

// Failures of the database itself: before both sides are prepared nothing
// is left anywhere.
TEST(TransferFailures, AfterTheAccountingInsertsOrAtPrepareNothingIsLeft) {
    // Each entry is a list of statements that makes the main side fail, labelled by its last
    // statement. Each is installed on fresh databases before the request is built.
    for (const auto& ddl : mainSideFailures("2")) {
        SCOPED_TRACE(ddl.back());
        TransferDatabases fresh;
        for (const std::string& sql : ddl) exec(fresh.main.db(), sql);
        const TransferRequest r = requestFor(fresh.main.db(), openDay(), Variant::Merged);
        const std::string before = booked(fresh);
        // The request is built before the run, so only the injected failure can stop the transfer.
        // The snapshot afterwards must equal the one taken before.
        expectFailedWithoutLimbo([&] { (void)transferCollections(fresh.main.db(), fresh.accounting.db(), r); },
                                 fresh.main.db(), fresh.accounting.db());
        EXPECT_EQ(booked(fresh), before);
    }
}

// Two desks, each with its own attachments, transfer one selection at the
// same moment: one voucher, the other desk finds nothing open.
TEST_F(TransferRun, TwoDesksTransferringOneSelectionBookItOnce) {
    const TransferRequest r = requestFor(d.main.db(), openDay());
    // Each desk runs the same request on its own attachments, and the returned messages are empty
    // for the desk that went through.
    const auto [mine, theirs] = atTwoDesks(d.main, d.accounting, [&r](data::Database& main, data::Database& acc) {
        (void)transferCollections(main, acc, r);
    });
    // Exactly one desk must be refused, and the two messages together must be kNothingOpen, so the
    // loser was refused for finding nothing open and not for some other error.
    EXPECT_TRUE(mine.isEmpty() != theirs.isEmpty()) << mine.toStdString() << " / " << theirs.toStdString();
    EXPECT_EQ(mine + theirs, kNothingOpen);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM YEVMIYE"), 1);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM IRSALIYE"), 1);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM IADEIRS"), 1);
    expectConsistent(d);
}

// Another desk is closing a collection of the batch (its transfer holds the
// row, uncommitted): this transfer waits for it, and books the batch once
// whether that desk gives up or commits a change that leaves it open.
TEST(TransferHeldRows, ATransferWaitsForADeskHoldingItsBatch) {
    // The other desk's held update sets IRSNO of 202 to 0, which leaves the row open whether it
    // commits or gives up. The transfer must therefore book the same four collections in both
    // runs.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "the other desk commits" : "the other desk gives up");
        TransferDatabases d;
        const TransferRequest r = requestFor(d.main.db(), openDay());
        const TransferOutcome out = whileADeskHolds(d.main, "TAHSIL", "UPDATE TAHSIL SET IRSNO=0 WHERE THSFISNO=202", commit,
                                                    [&] { return transferCollections(d.main.db(), d.accounting.db(), r); });
        EXPECT_EQ(out.marked, 4);
        EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM YEVMIYE"), 1);
        EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO=:K", out.IRSNO), 4);
        expectConsistent(d);
    }
}

// A desk holding the bank's row while writing its note makes the transfer
// wait; the transfer then numbers after that desk's note.
TEST_F(TransferRun, ANoteWaitsForTheBankAndNumbersAfterTheOtherDesk) {
    data::Database other = d.accounting.attachAgain();
    data::Transaction holder(other);
    // A second attachment locks the bank row of 102.01.01 for 2026 inside an open transaction,
    // which the transfer's note must wait for.
    data::Statement lock(holder, "SELECT BANKOD FROM BANKA WHERE YIL='2026' AND HESKOD='102.01.01' WITH LOCK");
    lock.one();
    TransferOutcome out;
    std::atomic<bool> done = false;
    // The thread captures by reference. out is written there and read only after join, and done is
    // atomic because it is read while the thread may still be running.
    std::thread desk([&] {
        out = transfer(requestFor(d.main.db(), openDay()));
        done = true;
    });
    // 700 ms gives the thread time to reach the locked bank row before done is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(done);  // waiting for the bank
    // The holder writes its own note with SIRNO 1 for bank '01' and then commits. The waiting
    // transfer must then take 2, and two distinct numbers exist for that bank.
    data::executeImmediate(holder, "INSERT INTO TESMUZ (TESNO,KAYNO,TUTAR,BANKOD,SIRNO,YIL) VALUES (950,77,5,'01',1,'2026')");
    holder.commit();
    desk.join();
    EXPECT_EQ(out.SIRNO, 2);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(DISTINCT SIRNO) FROM TESMUZ WHERE BANKOD='01'"), 2);
}

// Two transfers of different batches to one bank at once: both go through
// with different numbers.
TEST_F(TransferRun, TwoNotesToOneBankAtOnceGetDifferentNumbers) {
    collect(d.main.db(), 210, "N", "40", 610, "N", "2026-12-14");
    paidLine(d.main.db(), 10, 210, "2026", "01", "40");
    // Both requests are built before either transfer runs, so each summary is current for its own
    // day.
    const TransferRequest first = requestFor(d.main.db(), openDay(13));
    const TransferRequest second = requestFor(d.main.db(), openDay(14), Variant::Grouped);
    data::Database otherMain = d.main.attachAgain();
    data::Database otherAccounting = d.accounting.attachAgain();
    TransferOutcome theirs;
    // The other desk uses its own attachments to both databases, and theirs is read only after
    // join.
    std::thread desk([&] { theirs = transferCollections(otherMain, otherAccounting, second); });
    const TransferOutcome mine = transfer(first);
    desk.join();
    // Either desk may commit first, so only the pair of numbers {1, 2} is checked, not which desk
    // got which.
    EXPECT_EQ(std::min(mine.SIRNO, theirs.SIRNO), 1);
    EXPECT_EQ(std::max(mine.SIRNO, theirs.SIRNO), 2);
    expectConsistent(d);
}

// Another desk books the batch's refund while this transfer runs: the
// transfer waits for it, then is refused and leaves nothing of its own.
TEST_F(TransferRun, ARefundBookedByAnotherDeskMeanwhileRefusesTheTransfer) {
    const TransferRequest r = requestFor(d.main.db(), openDay());
    data::Database other = d.main.attachAgain();
    data::Transaction holder(other);
    // The other desk inserts, without committing, a refund row tying ODENO 1 to dispatch 99, so
    // the transfer's handling of that refund must wait on it.
    data::executeImmediate(holder, "INSERT INTO IADEIRS (ODENO,IRSNO) VALUES (1,99)");
    QString message;
    std::atomic<bool> done = false;
    std::thread desk([&] {
        message = refusal(r);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(done);  // waiting for the other desk's refund row
    holder.commit();
    desk.join();
    // After the commit the refund is no longer open, so the transfer is refused as a changed
    // summary.
    EXPECT_EQ(message, kSummaryChanged);
    // Only the other desk's refund row exists. No voucher, note or dispatch of this transfer is
    // left, and no collection is marked.
    EXPECT_EQ(booked(d), "YEVMIYE=0 HYEVMIYE=0 MUHHAR=0 HMUHHAR=0 TESMUZ=0 IRSALIYE=0 IADEIRS=1 marked=0");
    // The refund still points at the other desk's dispatch 99.
    EXPECT_EQ(countOf(d.main.db(), "SELECT IRSNO FROM IADEIRS WHERE ODENO=1"), 99);
}

}  // namespace
}  // namespace mrx::accounting::test
