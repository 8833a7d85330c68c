/*
 * Builds two benchmark actions for the year-to-date accrued-against-collected report: one per
 * record with its totals, and one per account. Each is timed beside raw grouped reads on a second
 * connection. Each closure captures today's date once, when the actions are built, so every run
 * covers the same span from the first of January to that day. A baseline opens its own read-only
 * transaction per run and drains two grouped queries, an accrued side and a collected side,
 * matching the report's two halves.
 */
#include "accrued_collected_bench.h"

#include "common/clock.h"
#include "data/database.h"
#include "reports/debts/accrued_collected.h"
#include "session/session.h"

namespace mrx::bench {

namespace {

using reports::debts::AccruedCollectedFilter;

// Accrued and collected from the first of January to today.
AccruedCollectedFilter yearSoFar(const QDate& today) {
    // The accrual and collection spans are the same, so the report's two halves compare one period
    // with itself.
    AccruedCollectedFilter f;
    f.accrual1 = QDate(today.year(), 1, 1);
    f.accrual2 = today;
    f.collection1 = f.accrual1;
    f.collection2 = today;
    return f;
}

// Binds :A and :B, then fetches every row without keeping any, so the timing includes the full
// fetch from the server and not only the prepare.
void drain(data::Transaction& tr, const char* sql, const QDate& from, const QDate& to) {
    data::Statement st(tr, sql);
    st.bind("A", from).bind("B", to);
    st.execute();
    while (st.next()) {
    }
}

// The accrued side and the collected side of the year, each one grouped
// query as plainly as Firebird allows.
void rawReads(data::Database& raw, const QDate& today, bool perAccount) {
    // The same start date as yearSoFar, so the baseline and the report read one span.
    const QDate from(today.year(), 1, 1);
    data::Transaction tr(raw, {.readOnly = true});
    // perAccount selects the pair grouped by TUR and YHKOD. Otherwise the pair grouped by TEKSICNO
    // runs.
    if (perAccount) {
        // The name lookup on HESKOD joins onto the grouped result, so it runs once per group
        // rather than once per line.
        drain(tr,
              "SELECT G.TUR,G.YHKOD,H.YHADI,G.T FROM (SELECT TH.TUR,TH.YHKOD,SUM(TH.TUTAR)+SUM(TH.KDV) T FROM THKTHS TH"
              " JOIN TAHAK T ON(T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.TUR=TH.TUR)"
              " WHERE TH.THKFISNO>0 AND T.TARIH BETWEEN :A AND :B GROUP BY TH.TUR,TH.YHKOD) G"
              " LEFT JOIN HESKOD H ON(H.YHKOD=G.YHKOD AND H.TUR=G.TUR)",
              from, today);
        // A line counts as collected only when a TAHSIL row of its own voucher and record falls in
        // the span. Because the test is EXISTS, several matching TAHSIL rows never count a line
        // twice.
        drain(tr,
              "SELECT TH.TUR,TH.YHKOD,SUM(TH.TUTAR)+SUM(TH.KDV),SUM(TH.GEC) FROM THKTHS TH"
              " WHERE TH.THKFISNO>0 AND TH.THSFISNO>0 AND EXISTS(SELECT 1 FROM TAHSIL C"
              " WHERE C.THSFISNO=TH.THSFISNO AND C.TEKSICNO=TH.TEKSICNO AND C.TARIH BETWEEN :A AND :B)"
              " GROUP BY TH.TUR,TH.YHKOD",
              from, today);
        // Returning here keeps the per-record pair from also running.
        return;
    }
    drain(tr,
          "SELECT G.TEKSICNO,G.P,G.T,S.TUR,S.ADI,S.SOYADI,S.KURUM FROM (SELECT TH.TEKSICNO,MIN(TH.TUR) P,"
          "SUM(TH.TUTAR)+SUM(TH.KDV) T FROM THKTHS TH"
          " JOIN TAHAK T ON(T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.TUR=TH.TUR)"
          " WHERE TH.THKFISNO>0 AND T.TARIH BETWEEN :A AND :B GROUP BY TH.TEKSICNO) G"
          " LEFT JOIN SICIL S ON(S.TEKSICNO=G.TEKSICNO) ORDER BY G.TEKSICNO",
          from, today);
    drain(tr,
          "SELECT TH.TEKSICNO,SUM(TH.TUTAR)+SUM(TH.KDV),SUM(TH.GEC) FROM THKTHS TH"
          " WHERE TH.THKFISNO>0 AND TH.THSFISNO>0 AND EXISTS(SELECT 1 FROM TAHSIL C"
          " WHERE C.THSFISNO=TH.THSFISNO AND C.TEKSICNO=TH.TEKSICNO AND C.TARIH BETWEEN :A AND :B)"
          " GROUP BY TH.TEKSICNO",
          from, today);
}

}  // namespace

// Both actions only read, so they need no undo, prepare or finish, and both aim at 1.5 desk time
// per baseline time.
std::vector<Action> accruedCollectedActions(session::Session& session, data::Database& raw) {
    const QDate today = programClock().today();
    std::vector<Action> actions;
    actions.push_back(
        {QStringLiteral("Accrued against collected per record of the year (TFRMBORCLIST2), with its totals (x)"),
         [&session, today] {
             // Rows come in registry order, and their totals are computed and discarded so that
             // the summing is timed too.
             const auto rows = reports::debts::accruedCollectedRows(
                 session.IBTransaction1(), yearSoFar(today), reports::debts::AccruedCollectedOrder::Registry);
             (void)reports::debts::totalsOf(*rows);
         },
         [&raw, today] { rawReads(raw, today, false); },
         {},
         {},
         1.5});
    actions.push_back(
        {QStringLiteral("Accrued against collected per account of the year (TFRMBORCICM2)"),
         [&session, today] {
             (void)reports::debts::accruedCollectedAccounts(session.IBTransaction1(), yearSoFar(today));
         },
         [&raw, today] { rawReads(raw, today, true); },
         {},
         {},
         1.5});
    return actions;
}

}  // namespace mrx::bench
