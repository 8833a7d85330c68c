/*
 * Assembles the desk actions on one heavy registry record and the helpers that bring a collection
 * screen to the point of recording, then appends the actions built in the other bench files. The
 * helpers share a PickedScreen. pick closes any earlier screen, opens a new one, picks lines and
 * fills the recording input, and record then runs the recording from that input, so a pick must
 * come before each record. State that outlives one timed step sits in shared_ptr objects captured
 * by the closures, so the untimed undo and finish steps can reach what the timed step left. That
 * state is the loaded screen, the baseline's open transaction and the opened statement.
 */
#include "bench_actions.h"

#include "accrued_collected_bench.h"
#include "allocation_bench.h"
#include "card_bench.h"
#include "control_bench.h"
#include "debt_list_bench.h"
#include "dispatch_bench.h"
#include "ticket_bench.h"
#include "restructuring_bench.h"

#include <algorithm>
#include <optional>

#include "session/accounts.h"
#include "session/collection_summary.h"
#include "session/session.h"
#include "common/clock.h"
#include "data/database.h"
#include "desk/debts/collection_work.h"
#include "desk/entry/entry_queries.h"
#include "desk/debts/offered_list.h"
#include "desk/recording/recording.h"
#include "reports/account_statement.h"
#include "reports/debt_statement.h"

namespace mrx::bench {

namespace {

DateTime now() { return DateTime::of(programClock().now()); }

// Only the record and today's date are set; the payer, address and voucher fields stay zero or
// empty.
desk::HandOver handOver(int record) {
    return {.THSTEKSICNO = record, .THSMUKNO = 0, .TEKMUK = false, .THSADRES = {}, .THSFISNO = 0,
            .THSTARIH = programClock().today()};
}

// Binds :R to the record and fetches every row, discarding them, so the full fetch is timed.
void readAll(data::Transaction& tr, const std::string& sql, int record) {
    data::Statement st(tr, sql);
    st.bind("R", record).execute();
    while (st.next()) {
    }
}

}  // namespace

void closeScreen(session::Session& session, PickedScreen& screen) {
    // This is a no-op when no screen is open, which lets pick call it before the first screen.
    // commitRetaining makes the close's writes durable while keeping the session transaction
    // usable for the next screen.
    if (!screen.work) return;
    screen.work->work().close();
    session.IBTransaction1().commitRetaining();
    screen.work.reset();
}

namespace {

// Counts every work row of the screen's GECNO, so the result includes rows added by earlier picks.
int pickedRows(data::Transaction& tr, int gecno) {
    data::Statement st(tr, "SELECT COUNT(*) FROM GECTHS WHERE USRNO=:G");
    st.bind("G", gecno).one();
    return st.integer(0);
}

// Picks offered rows until `lines` accrual lines are picked: rows of line
// vouchers first (a line each), then whole vouchers whose lines still fit;
// no instalments. Returns the lines picked.
int pickLines(data::Transaction& tr, desk::CollectionWork& work, int lines) {
    // stable_partition moves the rows whose THSDUR is "A" to the front and keeps the VadeT order
    // within each group, so those rows are tried first.
    std::vector<desk::OfferedListRow> rows = desk::THKAC(tr, work.GECNO(), {}, desk::OfferedOrder::VadeT, now());
    std::stable_partition(rows.begin(), rows.end(),
                          [](const desk::OfferedListRow& r) { return r.THSDUR == QLatin1String("A"); });
    int picked = 0;
    for (const desk::OfferedListRow& row : rows) {
        // Rows with YHKOD "00" and rows with no positive total are skipped.
        if (row.YHKOD == QLatin1String("00") || row.TOPLAM <= Money()) continue;
        const desk::Verdict v = work.picker().pick(row.KAYNO);
        if (!v.done) throw std::runtime_error("pick refused: " + v.message.toStdString());
        // The count is read after each pick because a whole voucher can add several work rows at
        // once.
        const int count = pickedRows(tr, work.GECNO());
        if (count > lines) {
            data::Statement first(tr, "SELECT MIN(HARNO) FROM GECTHS WHERE USRNO=:G AND KAYNO=:K");
            first.bind("G", work.GECNO()).bind("K", row.KAYNO).one();
            (void)work.picker().unpick(row.KAYNO, first.integer(0));
            continue;
        }
        picked = count;
        // The loop stops at exactly `lines`. If that count is never reached, the last count below
        // it is returned, or 0 when nothing was picked.
        if (picked == lines) break;
    }
    return picked;
}

}  // namespace

std::unique_ptr<desk::CollectionWork> openScreen(session::Session& session, int heavy) {
    auto work = std::make_unique<desk::CollectionWork>(session, handOver(heavy), now());
    // A load that reports an error throws, so no action runs on a screen whose debts did not load.
    if (!work->load().error.isEmpty()) throw std::runtime_error("load: " + work->load().error.toStdString());
    return work;
}

void pick(session::Session& session, int heavy, int lines, bool partial, PickedScreen& screen) {
    // Closing first removes the earlier screen's work rows, so pickedRows counts only this
    // screen's rows.
    closeScreen(session, screen);
    screen.work = openScreen(session, heavy);
    desk::CollectionWork& work = *screen.work;
    const int picked = pickLines(session.IBTransaction1(), work, lines);
    // A small database runs out of debts: a counter fee keeps the action whole.
    if (picked == 0) (void)work.picker().addFreeLine(QStringLiteral("56"), Money::fromLira(25));
    // The screen's work rows reach the disk with the first commit after the
    // load (the recording's, at a desk). Committed here, the recording is
    // timed with its own writes only, as its baseline is.
    session.IBTransaction1().commitRetaining();
    desk::RecordingInput& in = screen.input;
    in = {};
    in.GECNO = work.GECNO();
    in.handOver = handOver(heavy);
    in.allocate = true;
    in.ETAR = programClock().today();
    in.ESERI = session.run.SERI;
    in.EVNO = session.settings.VEZNO;
    in.now = now();
    in.confirm = [](const QString&) { return true; };
    // A partial recording pays half the picked total rounded to kuruş; for example 123.46 gives
    // 61.73. When nothing was picked, the fee line is recorded in full.
    if (partial && picked > 0) {
        in.THSTUTAR = work.picker().pickedTotals().TOPLAM().multipliedBy(0.5L).roundedToKurus();
    }
}

desk::RecordingResult record(session::Session& session, PickedScreen& screen) {
    const desk::RecordingResult r = desk::CollectionRecording(session).KAYITISLEMI(screen.input);
    // A refused recording throws, so a benchmark never times a recording that did nothing.
    if (!r.done) throw std::runtime_error("recording refused: " + r.message.toStdString());
    return r;
}

namespace {

// The same writes as one recording of `lines` lines, sent as one block.
void recordAsOneBlock(data::Database& raw, int heavy, int lines) {
    // Numbers of our own only: the block goes as one text, its variables
    // keep their colons.
    const std::string r = std::to_string(heavy), n = std::to_string(lines), f = std::to_string(-heavy);
    data::Transaction tr(raw);
    // In one round trip to the server, the block marks up to `lines` open lines, sums their
    // amounts into S and inserts one TAHSIL row carrying that sum.
    data::executeImmediate(
        tr, "EXECUTE BLOCK AS DECLARE H INTEGER; DECLARE T DOUBLE PRECISION; DECLARE S DOUBLE PRECISION = 0; "
            "BEGIN FOR SELECT FIRST " + n + " HARNO, TUTAR+KDV FROM THKTHS WHERE TEKSICNO=" + r +
            " AND THSFISNO+0=0 AND THKFISNO>0 AND TUTAR+KDV>0 AND (YFISNO=0 OR YFISNO IS NULL) INTO :H, :T DO BEGIN "
            "UPDATE THKTHS SET THSFISNO=" + f + ", MAKNO=1 WHERE TEKSICNO=" + r + " AND HARNO=:H AND THSFISNO=0; "
            "S = S + T; END "
            "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,VEZ) "
            "VALUES ('6'," + r + "," + f + ",CURRENT_DATE," + r + ",'N',1,:S,1,'N','E'); END");
    tr.commit();  // a commit belongs to the cost of a recording
}

// Takes the block's payment back (not timed).
void undoBlock(data::Database& raw, int heavy) {
    const std::string r = std::to_string(heavy), f = std::to_string(-heavy);
    data::Transaction tr(raw);
    // Both statements run in one transaction, so the lines and the payment are restored together.
    data::executeImmediate(tr, "UPDATE THKTHS SET THSFISNO=0, MAKNO=0 WHERE TEKSICNO=" + r + " AND THSFISNO=" + f);
    data::executeImmediate(tr, "DELETE FROM TAHSIL WHERE THSFISNO=" + f);
    tr.commit();
}

}  // namespace

std::vector<Action> deskActions(session::Session& session, data::Database& raw, int heavy) {
    // Surcharge rules are loaded once, when the actions are built, and shared with the entry
    // action's closure.
    const auto rules = std::make_shared<SurchargeRules>(session::loadSurchargeRules(
        session.IBTransaction1(), desk::surchargeSettings(session.definitions)));
    std::vector<Action> actions;
    // The loaded screen, and the baseline's transaction, are put back untimed.
    auto loaded = std::make_shared<PickedScreen>();
    // The optional lets the baseline open a transaction that outlives its closure. undo rolls it
    // back, discarding the GECTHK inserts, and resets it.
    auto rawTr = std::make_shared<std::optional<data::Transaction>>();
    actions.push_back(
        {QStringLiteral("Debt load of the heavy record into the work rows, with surcharges"),
         [&session, heavy, loaded] { loaded->work = openScreen(session, heavy); },
         [&raw, heavy, rawTr] {
             // A fresh transaction is opened for each run.
             rawTr->emplace(raw);
             readAll(**rawTr,
                     "SELECT TH.THKFISNO,TH.HARNO,TH.VTAR,TH.YHKOD,TH.TUTAR,TH.KDV,T.TARIH FROM THKTHS TH "
                     "JOIN TAHAK T ON(TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO) "
                     "WHERE TH.TEKSICNO=:R AND TH.THSFISNO+0=0",
                     heavy);
             // The work rows are written under USRNO -1 by one INSERT ... SELECT on the server,
             // rather than row by row.
             data::Statement bulk(**rawTr, "INSERT INTO GECTHK (USRNO,KAYNO,HARNO,THKFISNO,TUTAR,KDV,GEC,TUR,MUKNO) "
                                           "SELECT -1,HARNO,HARNO,THKFISNO,TUTAR,KDV,0,TUR,MUKNO FROM THKTHS "
                                           "WHERE TEKSICNO=:R AND THSFISNO+0=0");
             bulk.bind("R", heavy).execute();
         },
         [rawTr] {
             (*rawTr)->rollback();
             rawTr->reset();
         },
         {},
         1.5,
         [&session, loaded] {
             // finish drops the screen and rolls back while retaining the transaction, so the
             // load's work rows, never committed, are discarded.
             loaded->work.reset();
             session.IBTransaction1().rollbackRetaining();
         }});
    // There is one action each for full and partial recording, each with its own PickedScreen. The
    // untimed prepare picks 50 lines, so only the recording itself is timed, and the block
    // baseline is undone after each run.
    for (const bool partial : {false, true}) {
        auto screen = std::make_shared<PickedScreen>();
        actions.push_back({partial ? QStringLiteral("Recording of 50 picked lines, partial")
                                   : QStringLiteral("Recording of 50 picked lines, full"),
                           [&session, screen] { (void)record(session, *screen); },
                           [&raw, heavy] { recordAsOneBlock(raw, heavy, 50); },
                           [&raw, heavy] { undoBlock(raw, heavy); },
                           [&session, heavy, partial, screen] { pick(session, heavy, 50, partial, *screen); },
                           2.0});
    }
    actions.push_back(
        {QStringLiteral("Entry screen's open-debt and surcharge totals"),
         [&session, heavy, rules] {
             const session::WorkstationSettings& s = session.settings;
             // The queries object is built inside the timed step from the workstation settings and
             // the shared rules.
             desk::EntryQueries q(session.IBTransaction1(),
                                  {s.APTUR, QStringLiteral("E"), session.run.THKTHSPK, session.run.TAHAKPK, false},
                                  *rules);
             (void)q.debtTotals(heavy, 0, now(), true);
         },
         [&raw, heavy] {
             data::Transaction tr(raw, {.readOnly = true});
             readAll(tr, "SELECT VTAR,YHKOD,TUTAR,KDV FROM THKTHS WHERE TEKSICNO=:R AND THSFISNO+0=0", heavy);
         },
         {},
         {},
         1.5});
    // The debt statement as its screen opens it on "TÜMÜ" subscribers:
    // surcharge rules read, work number drawn, rows loaded, listed and
    // totalled. Leaving it (its work rows removed) is not timed.
    struct Opened {
        // This state is kept past the timed step so that finish can still leave the statement.
        std::optional<SurchargeRules> rules;
        std::unique_ptr<reports::DebtStatement> statement;
    };
    auto opened = std::make_shared<Opened>();
    actions.push_back(
        {QStringLiteral("Debt statement of the heavy record, with surcharges"),
         [&session, heavy, opened] {
             data::Transaction& tr = session.IBTransaction1();
             // The rules are reloaded inside the timed step, since the screen reads them each time
             // it opens.
             opened->rules.emplace(session::loadSurchargeRules(tr, desk::surchargeSettings(session.definitions)));
             opened->statement = std::make_unique<reports::DebtStatement>(
                 tr, reports::StatementContext{heavy, 0, now(), session.run.THKTHSPK, session.run.TAHAKPK},
                 *opened->rules);
             const QString failed = opened->statement->load({});
             if (!failed.isEmpty()) throw std::runtime_error("debt statement: " + failed.toStdString());
             (void)opened->statement->rows(reports::SortOrder::Date);
             (void)opened->statement->totals();
         },
         [&raw, heavy] {
             data::Transaction tr(raw, {.readOnly = true});
             readAll(tr,
                     "SELECT TH.THKFISNO,TH.HARNO,TH.VTAR,TH.YIL,TH.DONEM,TH.YHKOD,TH.TUTAR,TH.KDV,TH.MUKNO,"
                     "T.TARIH,T.ACIK FROM THKTHS TH "
                     "JOIN TAHAK T ON(TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO) "
                     "WHERE TH.TEKSICNO=:R AND TH.THSFISNO+0=0",
                     heavy);
         },
         {},
         {},
         1.5,
         [opened] {
             // leave runs only when a statement was created, since the timed step may have thrown
             // before creating it.
             if (opened->statement) opened->statement->leave();
             opened->statement.reset();
         }});
    actions.push_back(
        {QStringLiteral("Account summary of the heavy record"),
         [&session, heavy] {
             reports::AccountSummary summary(session.IBTransaction1(), heavy);
             summary.load();
             (void)summary.totals();
         },
         [&raw, heavy] {
             data::Transaction tr(raw, {.readOnly = true});
             readAll(tr, "SELECT TUR,YIL,SUM(TUTAR+KDV),SUM(GEC) FROM THKTHS WHERE TEKSICNO=:R GROUP BY TUR,YIL",
                     heavy);
         },
         {},
         {},
         1.5});
    actions.push_back(
        {QStringLiteral("Home screen's day and month totals"),
         [&session] {
             // Totals run from the first of the current month to today, matching the baseline's
             // bounds.
             const QDate today = programClock().today();
             (void)session::ICMALSORGU(session.IBTransaction1(), today.month(), today.year(), today);
         },
         [&raw] {
             const QDate today = programClock().today();
             data::Transaction tr(raw, {.readOnly = true});
             data::Statement st(tr, "SELECT TUR,SUM(TUTAR) FROM TAHSIL WHERE TARIH>=:A AND TARIH<=:B GROUP BY TUR");
             st.bind("A", QDate(today.year(), today.month(), 1)).bind("B", today).execute();
             while (st.next()) {
             }
         },
         {},
         {},
         1.5});
    // The other files' actions follow in this order. The card and allocation builders throw when
    // the year holds no suitable meters, which stops the whole list from being built.
    actions.push_back(cardReadToSubscriber(session, raw));
    actions.push_back(stockAndAllocationChecks(session, raw));
    for (Action& action : dispatchActions(session, raw)) actions.push_back(std::move(action));
    for (Action& action : ticketActions(session, raw)) actions.push_back(std::move(action));
    for (Action& action : restructuringActions(session, raw)) actions.push_back(std::move(action));
    for (Action& action : controlActions(session, raw)) actions.push_back(std::move(action));
    for (Action& action : accruedCollectedActions(session, raw)) actions.push_back(std::move(action));
    for (Action& action : debtListActions(session, raw)) actions.push_back(std::move(action));
    return actions;
}

}  // namespace mrx::bench
