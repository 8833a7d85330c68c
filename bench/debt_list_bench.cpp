/*
 * Builds the bench actions for the debt lists, each pairing a desk call through the session's
 * `reports::debts` list classes with a raw baseline that runs comparable SQL on a separate
 * attachment and fetches every row. The taxpayer list is built twice, without and with surcharge
 * computation, and the registry list once together with its total. Both sides take today from
 * `programClock()`, so the desk's due limit and the baseline's `:D` agree. None of the actions
 * writes, so each leaves its undo and prepare entries empty.
 */
#include "debt_list_bench.h"

#include <QDate>

#include "common/clock.h"
#include "data/database.h"
#include "desk/debts/collection_work.h"
#include "reports/debts/record_debts.h"
#include "reports/debts/taxpayer_debts.h"
#include "session/session.h"

namespace mrx::bench {

namespace {

using reports::debts::DebtFilter;

// Every type, every year, no bound: every open debt.
DebtFilter everyDebt() {
    // The due limit is the last day of the clock's current month. For example, a today of
    // 13.12.2026 gives 31.12.2026. The other filter fields keep their defaults.
    DebtFilter f;
    const QDate today = programClock().today();
    f.dueLimit = reports::debts::lastDayOfMonth(today.year(), today.month());
    return f;
}

// Runs `sql` in its own read-only transaction and fetches every row, throwing each away, so the
// baseline pays for the fetch as the desk does. The transaction ends when the function returns.
void drain(data::Database& raw, const char* sql) {
    data::Transaction tr(raw, {.readOnly = true});
    data::Statement st(tr, sql);
    // `D` is bound only when the statement declares it, so queries without `:D` run through the
    // same helper unchanged.
    for (const std::string& name : st.parameterNames()) {
        if (name == "D") st.bind("D", programClock().today());
    }
    st.execute();
    while (st.next()) {
    }
}

// Open lines have an accrual voucher (`THKFISNO>0`) and no collection voucher (`THSFISNO=0`). They
// are summed as amount plus KDV and counted per registry, subscriber, type and code. The LEFT
// JOINs keep lines whose SICIL or HESKOD row is missing.
constexpr const char* kRawTaxpayerRows =
    "SELECT TH.TEKSICNO,TH.MUKNO,TH.TUR,TH.YHKOD,H.YHADI,S.TUR,S.ADI,S.SOYADI,S.KURUM,SUM(TH.TUTAR+TH.KDV),COUNT(*)"
    " FROM THKTHS TH LEFT JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO)"
    " LEFT JOIN HESKOD H ON(H.TUR=TH.TUR AND H.YHKOD=TH.YHKOD) WHERE TH.THKFISNO>0 AND TH.THSFISNO=0"
    " GROUP BY TH.TEKSICNO,TH.MUKNO,TH.TUR,TH.YHKOD,H.YHADI,S.TUR,S.ADI,S.SOYADI,S.KURUM"
    " ORDER BY TH.TEKSICNO,TH.MUKNO,TH.TUR,TH.YHKOD";

// The open lines due by today, each with its due date, in the rows' order.
constexpr const char* kRawDueLines =
    "SELECT TH.TEKSICNO,TH.MUKNO,TH.TUR,TH.YHKOD,TH.TUTAR,TH.KDV,COALESCE(TH.VTAR,(SELECT T.TARIH FROM TAHAK T"
    " WHERE T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.TUR=TH.TUR)) FROM THKTHS TH"
    " WHERE TH.THKFISNO>0 AND TH.THSFISNO=0 AND COALESCE(TH.VTAR,(SELECT T.TARIH FROM TAHAK T"
    " WHERE T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.TUR=TH.TUR))<=:D"
    " ORDER BY TH.TEKSICNO,TH.MUKNO,TH.TUR,TH.YHKOD";

// Unlike the taxpayer query, this one has no `THKFISNO` condition. Only records whose unpaid sum
// is positive are kept.
constexpr const char* kRawRecordRows =
    "SELECT S.TEKSICNO,S.ADI,S.SOYADI,S.BABA,S.TCKNO,SUM(TH.TUTAR+TH.KDV),COUNT(*) FROM THKTHS TH"
    " JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO) WHERE TH.THSFISNO=0"
    " GROUP BY S.TEKSICNO,S.ADI,S.SOYADI,S.BABA,S.TCKNO HAVING SUM(TH.TUTAR+TH.KDV)>0 ORDER BY S.TEKSICNO";

// The sums are taken per record before the outer SUM, so a record with a non-positive balance is
// dropped rather than netted. For example, records at 100 and -30 give 100, not 70.
constexpr const char* kRawRecordTotal =
    "SELECT SUM(B) FROM (SELECT SUM(TH.TUTAR+TH.KDV) B FROM THKTHS TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO)"
    " WHERE TH.THSFISNO=0 GROUP BY S.TEKSICNO,S.ADI,S.SOYADI,S.BABA,S.TCKNO HAVING SUM(TH.TUTAR+TH.KDV)>0) R";

Action taxpayerList(session::Session& session, data::Database& raw, bool surcharge) {
    return {surcharge ? QStringLiteral("TFRMBORCLIST1 every type, with Gecikme Hesapla")
                      : QStringLiteral("TFRMBORCLIST1 every type, without surcharges"),
            [&session, surcharge] {
                // A fresh list is built on every run, so no state carries over from one run into
                // the next.
                reports::debts::TaxpayerDebtList list(session.IBTransaction1(),
                                                      desk::surchargeSettings(session.definitions),
                                                      DateTime::of(programClock().now()));
                // A false result is thrown as an error, so a stopped list is never timed as if it
                // had finished.
                if (!list.rows(everyDebt(), reports::debts::TaxpayerDebtOrder::Registry, surcharge)) {
                    throw std::runtime_error("the debt list stopped");
                }
            },
            [&raw, surcharge] {
                drain(raw, kRawTaxpayerRows);
                // The second read stands for the desk's extra work of finding each open line's due
                // date when surcharges are computed.
                if (surcharge) drain(raw, kRawDueLines);
            },
            {},
            {},
            surcharge ? 2.0 : 1.5};
}

Action recordList(session::Session& session, data::Database& raw) {
    return {QStringLiteral("TFRMBORCLIST3 bounds 0/0, with its total"),
            [&session] {
                reports::debts::RecordDebtList list(session.IBTransaction1(),
                                                    desk::surchargeSettings(session.definitions),
                                                    DateTime::of(programClock().now()));
                // Only the time counts: neither the rows nor the total is kept.
                if (!list.rows(everyDebt(), {}, reports::debts::RecordDebtOrder::Registry, false)) {
                    throw std::runtime_error("the debt list stopped");
                }
                (void)list.debtTotal(everyDebt(), {});
            },
            [&raw] {
                // Rows and total each run in their own read-only transaction.
                drain(raw, kRawRecordRows);
                drain(raw, kRawRecordTotal);
            },
            {},
            {},
            1.5};
}

}  // namespace

// The order here is the order in which these rows appear in the published table.
std::vector<Action> debtListActions(session::Session& session, data::Database& raw) {
    return {taxpayerList(session, raw, false), taxpayerList(session, raw, true), recordList(session, raw)};
}

}  // namespace mrx::bench
