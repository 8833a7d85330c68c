#include "dispatch_bench.h"

#include "common/clock.h"
#include "data/database.h"
#include "reports/dispatch/accrual_list.h"
#include "reports/dispatch/collection_summary.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/dispatch/period_summary.h"
#include "reports/dispatch/taxpayer_accruals.h"
#include "session/session.h"

namespace mrx::bench {

namespace {

using reports::dispatch::ReportType;
using reports::dispatch::Selection;

// Every desk collection of [from, to], all types, payments, desks and users.
Selection between(const QDate& from, const QDate& to, int year) {
    Selection s;
    s.type = ReportType::DateRange;
    s.date1 = from;
    s.date2 = to;
    s.year = year;
    return s;
}

void drain(data::Transaction& tr, const char* sql, const QDate& from, const QDate& to) {
    data::Statement st(tr, sql);
    for (const std::string& name : st.parameterNames()) {
        if (name == "A") st.bind("A", from);
        if (name == "B") st.bind("B", to);
        if (name == "Y") st.bind("Y", QString::number(to.year()));
    }
    st.execute();
    while (st.next()) {
    }
}

// The summary's reads written as plainly as Firebird allows: the rows with
// their accounting code, the instalments, the payment types, the refunds.
void rawSummary(data::Database& raw, const QDate& from, const QDate& to) {
    data::Transaction tr(raw, {.readOnly = true});
    drain(tr,
          "SELECT TH.TUR,TH.YHKOD,H.YHADI,H.HKOD,SUM(TH.KDV),SUM(TH.GEC),SUM(TH.TUTAR+TH.KDV+TH.GEC),"
          "SUM(CASE WHEN TH.YIL<:Y THEN TH.TUTAR ELSE 0 END) FROM TAHSIL HK"
          " JOIN THKTHS TH ON(HK.THSFISNO=TH.THSFISNO AND HK.MUKNO=TH.MUKNO AND HK.TUR=TH.TUR)"
          " JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
          " WHERE TH.THSFISNO>0 AND HK.VEZ='E' AND HK.THSTUR='N' AND HK.TARIH BETWEEN :A AND :B"
          " GROUP BY TH.TUR,TH.YHKOD,H.YHADI,H.HKOD",
          from, to);
    drain(tr, "SELECT SUM(TUTAR) FROM TAHSIL WHERE VEZ='E' AND THSTUR='T' AND TARIH BETWEEN :A AND :B", from, to);
    drain(tr,
          "SELECT ODTUR,SUM(TUTAR) FROM TAHSIL TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO)"
          " WHERE TH.VEZ='E' AND TH.THSTUR='N' AND TH.TARIH BETWEEN :A AND :B GROUP BY ODTUR",
          from, to);
    drain(tr,
          "SELECT SUM(O.TUTAR) FROM ODEME O JOIN SICIL S ON(O.TEKSICNO=S.TEKSICNO)"
          " WHERE O.TUR='1' AND O.TARIH BETWEEN :A AND :B",
          from, to);
}

Action summaryAction(session::Session& session, data::Database& raw, const QString& name, const QDate& from,
                     const QDate& to) {
    return {name,
            [&session, from, to] {
                (void)reports::dispatch::readSummary(session.IBTransaction1(), between(from, to, to.year()));
            },
            [&raw, from, to] { rawSummary(raw, from, to); },
            {},
            {},
            1.5};
}

// The accrual list, its total and its summary of [from, to] as plainly as
// Firebird allows.
void rawAccruals(data::Database& raw, const QDate& from, const QDate& to, bool summaryToo) {
    data::Transaction tr(raw, {.readOnly = true});
    if (!summaryToo) {
        drain(tr,
              "SELECT TH.TUR,TH.TEKSICNO,TH.MUKNO,TH.THKFISNO,TH.TARIH,S.TUR,ADI||' '||SOYADI,KURUM,SUM(TUTAR),TH.ACIK"
              " FROM TAHAK TH JOIN SICIL S ON(TH.TEKSICNO=S.TEKSICNO) WHERE TH.TARIH BETWEEN :A AND :B"
              " GROUP BY TH.TUR,TH.TEKSICNO,TH.MUKNO,TH.THKFISNO,TH.TARIH,S.TUR,ADI,SOYADI,KURUM,TH.ACIK"
              " ORDER BY TH.THKFISNO",
              from, to);
        drain(tr,
              "SELECT SUM(TUTAR) FROM TAHAK TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO) WHERE TH.TARIH BETWEEN :A AND :B",
              from, to);
        return;
    }
    drain(tr,
          "SELECT TH.TUR,TH.YHKOD,H.YHADI,H.HKOD,SUM(TH.TUTAR),SUM(TH.KDV) FROM TAHAK HK"
          " JOIN THKTHS TH ON(HK.TEKSICNO=TH.TEKSICNO AND HK.THKFISNO=TH.THKFISNO AND HK.TUR=TH.TUR)"
          " LEFT JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
          " WHERE TH.THKFISNO>0 AND HK.TARIH BETWEEN :A AND :B GROUP BY TH.TUR,TH.YHKOD,H.YHADI,H.HKOD",
          from, to);
}

Action accrualAction(session::Session& session, data::Database& raw, const QString& name, const QDate& from,
                     const QDate& to, bool summary) {
    return {name,
            [&session, from, to, summary] {
                const Selection s = between(from, to, to.year());
                if (summary) {
                    (void)reports::dispatch::readAccrualSummary(session.IBTransaction1(), s);
                    return;
                }
                (void)reports::dispatch::accrualRows(session.IBTransaction1(), s,
                                                     reports::dispatch::AccrualOrder::Voucher);
                (void)reports::dispatch::accrualTotal(session.IBTransaction1(), s);
            },
            [&raw, from, to, summary] { rawAccruals(raw, from, to, summary); },
            {},
            {},
            1.5};
}

// The per-taxpayer list of the working year with its total and its summary
// per account.
Action taxpayerAction(session::Session& session, data::Database& raw, const QDate& today) {
    return {QStringLiteral("Accrual list per taxpayer of the year, with its summary"),
            [&session, today] {
                reports::dispatch::TaxpayerFilter filter;
                filter.year = today.year();
                data::Transaction& tr = session.IBTransaction1();
                (void)reports::dispatch::taxpayerRows(tr, filter, reports::dispatch::TaxpayerOrder::Subscriber);
                (void)reports::dispatch::taxpayerTotal(tr, filter);
                (void)reports::dispatch::accountTotals(tr, filter);
            },
            [&raw, today] {
                data::Transaction tr(raw, {.readOnly = true});
                drain(tr,
                      "SELECT H.TUR,H.TEKSICNO,H.MUKNO,S.TCKNO,S.TUR,ADI,SOYADI,BABA,KURUM,SUM(H.TUTAR)+SUM(H.KDV)"
                      " FROM THKTHS H JOIN SICIL S ON(S.TEKSICNO=H.TEKSICNO) WHERE H.YIL=:Y"
                      " GROUP BY H.TUR,H.TEKSICNO,H.MUKNO,S.TCKNO,S.TUR,ADI,SOYADI,BABA,KURUM ORDER BY H.MUKNO",
                      today, today);
                drain(tr,
                      "SELECT SUM(H.TUTAR)+SUM(H.KDV) FROM THKTHS H JOIN SICIL S ON(S.TEKSICNO=H.TEKSICNO)"
                      " WHERE H.YIL=:Y",
                      today, today);
                drain(tr,
                      "SELECT TH.YHKOD,H.YHADI,SUM(TH.TUTAR),SUM(TH.KDV) FROM THKTHS TH"
                      " LEFT JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR) WHERE TH.YIL=:Y"
                      " GROUP BY TH.YHKOD,H.YHADI",
                      today, today);
            },
            {},
            {},
            1.5};
}

}  // namespace

std::vector<Action> dispatchActions(session::Session& session, data::Database& raw) {
    const QDate today = programClock().today();
    const QDate monthStart(today.year(), today.month(), 1);
    std::vector<Action> actions;
    actions.push_back(
        {QStringLiteral("Dispatch list and total of the day"),
         [&session, today] {
             const Selection s = between(today, today, today.year());
             (void)reports::dispatch::dispatchRows(session.IBTransaction1(), s, reports::dispatch::ListOrder::Receipt);
             (void)reports::dispatch::dispatchTotal(session.IBTransaction1(), s);
         },
         [&raw, today] {
             data::Transaction tr(raw, {.readOnly = true});
             drain(tr,
                   "SELECT TH.TEKSICNO,TH.MUKNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.BELGENO,TH.TARIH,S.TUR,"
                   "ADI||' '||SOYADI,KURUM,TH.THSTUR,TH.TUR,SUM(TUTAR),TH.ACIK FROM TAHSIL TH"
                   " JOIN SICIL S ON(TH.TEKSICNO=S.TEKSICNO) WHERE TH.VEZ='E' AND TH.TARIH BETWEEN :A AND :B"
                   " GROUP BY TH.TEKSICNO,TH.MUKNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.BELGENO,TH.TARIH,"
                   "S.TUR,ADI,SOYADI,KURUM,TH.THSTUR,TH.ACIK,TH.TUR ORDER BY TH.MAKNO,TH.BELGENO",
                   today, today);
             drain(tr,
                   "SELECT SUM(TUTAR) FROM TAHSIL TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO)"
                   " WHERE TH.VEZ='E' AND TH.THSTUR='N' AND TH.TARIH BETWEEN :A AND :B",
                   today, today);
         },
         {},
         {},
         1.5});
    actions.push_back(summaryAction(session, raw, QStringLiteral("Collection summary of the day"), today, today));
    actions.push_back(
        summaryAction(session, raw, QStringLiteral("Collection summary of the month"), monthStart, today));
    actions.push_back({QStringLiteral("Period summary of every open debt"),
                       [&session] { (void)reports::dispatch::readPeriodSummary(session.IBTransaction1()); },
                       [&raw, today] {
                           data::Transaction tr(raw, {.readOnly = true});
                           drain(tr,
                                 "SELECT T.TEKSICNO,ADI,SOYADI,KURUM,S.TUR,T.TUR,YIL,SUM(TUTAR+KDV) FROM THKTHS T"
                                 " LEFT JOIN SICIL S ON(S.TEKSICNO=T.TEKSICNO) WHERE T.THSFISNO=0"
                                 " GROUP BY T.TEKSICNO,ADI,SOYADI,KURUM,S.TUR,T.TUR,YIL",
                                 today, today);
                       },
                       {},
                       {},
                       1.5});
    actions.push_back(accrualAction(session, raw, QStringLiteral("Accrual list and total of the day"), today, today,
                                    false));
    actions.push_back(accrualAction(session, raw, QStringLiteral("Accrual list and total of the month"), monthStart,
                                    today, false));
    actions.push_back(accrualAction(session, raw, QStringLiteral("Accrual summary of the day"), today, today, true));
    actions.push_back(
        accrualAction(session, raw, QStringLiteral("Accrual summary of the month"), monthStart, today, true));
    actions.push_back(taxpayerAction(session, raw, today));
    return actions;
}

}  // namespace mrx::bench
