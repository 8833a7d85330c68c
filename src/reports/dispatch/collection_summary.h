#pragma once
// The collection summary of a selection ("TAHSİLAT İCMALİ"): the normal
// collections totalled per revenue type and revenue code, their principal
// split into earlier years and the working year, VAT and surcharge; the
// instalment collections; the cash refunds (water deposits) of the batch;
// the net amount and the totals per payment type. The accounting transfer
// books exactly these figures.

#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/dispatch/selection.h"

namespace mrx::reports::dispatch {

struct SummaryRow {
    QString TUR;
    QString YHKOD;
    QString YHADI;
    Money KDV;
    Money GEC;
    Money TOPTHS;  // principal, VAT and surcharge collected
    Money GECTHS;  // principal collected on accrual lines of earlier years
    QString MHKOD;  // the revenue's accounting code (HESKOD.HKOD)
    // Principal of the working year's lines.
    [[nodiscard]] Money YILTHS() const { return TOPTHS - GECTHS - GEC - KDV; }
};

struct SummaryTotals {
    Money STGECTOP, STYILTOP, STKDV, STGEC;
    Money STTAK;     // instalment collections ("Taksit Toplamı")
    Money STTHSTOP;  // "TOPLAM": STTAK and the rows' TOPTHS
    Money STIADE;    // cash refunds ("Nakit İade Tutarı")
    Money STNET;     // STTHSTOP − STIADE to the kuruş ("Net Tutar")
};

struct CollectionSummary {
    std::vector<SummaryRow> rows;  // by revenue type and code
    SummaryTotals totals;
    PaymentTotals payments;  // per payment letter, "W" included
    // The instalment collections per revenue type (their sum is STTAK).
    std::map<QString, Money> instalments;
    // The same per revenue type and revenue code of the plan lines they pay
    // (their sum is STTAK too): each collection is divided over the lines of
    // the plans it paid in proportion to the lines' amounts, the kuruş left
    // over going to the largest; the code is empty for a collection whose
    // plans have no lines.
    std::map<std::pair<QString, QString>, Money> instalmentShares;

    // The dispatch list's total (normal collections) against "TOPLAM" less
    // the instalments: true when they agree.
    [[nodiscard]] bool agreesWith(Money listTotal) const { return listTotal == totals.STTHSTOP - totals.STTAK; }
};

// Reads the whole summary of the selection in one transaction.
[[nodiscard]] CollectionSummary readSummary(data::Transaction& tr, const Selection& s);

// The instalment collections of the selection (THSTUR "T") per revenue
// type and plan-line code, in one read.
[[nodiscard]] std::map<std::pair<QString, QString>, Money> instalmentShares(data::Transaction& tr,
                                                                           const Selection& s);

// The instalment collections of the selection (THSTUR "T"), per revenue
// type in one grouped read, and their sum.
[[nodiscard]] std::map<QString, Money> instalmentTotals(data::Transaction& tr, const Selection& s);
[[nodiscard]] Money instalmentTotal(data::Transaction& tr, const Selection& s);

// The conditions on ODEME (alias O) of the refunds counted with the batch,
// after "WHERE O.TUR='1'"; none when refunds do not count: a revenue type
// other than water, or a number range with no collection selected. Number
// ranges take the window from the first to the last collection date of the
// selected collections; "Açık İrsaliye" leaves out refunds already booked
// (IADEIRS).
[[nodiscard]] std::optional<SqlFragment> refundConditions(data::Transaction& tr, const Selection& s);

// The refunds' rows: what refundConditions() continue.
inline constexpr const char* kRefundRows =
    " FROM ODEME O JOIN SICIL S ON(O.TEKSICNO=S.TEKSICNO) WHERE O.TUR='1'";

// IADESORGULA: the refunds counted with the batch.
[[nodiscard]] Money refundTotal(data::Transaction& tr, const Selection& s);

}  // namespace mrx::reports::dispatch
