/*
 * Builds the taxpayer debt list and the per-account summary over one selection, the open accrual
 * lines of the filter, made by openAccrualLines. Each list's rows and totals share the same
 * SELECT, WHERE and GROUP text. Totals sum over that grouped query as a subquery, so they equal
 * the sums of the rows shown. When asked, rows hands addSurcharges the same selection, whose key
 * flags must fill the parts that the row's key() fills.
 */
#include "reports/debts/taxpayer_debts.h"

namespace mrx::reports::debts {

namespace {

// Accrued (THKFISNO > 0) and not yet settled (THSFISNO = 0).
constexpr const char* kOpenAccrualLines = "TH.THKFISNO>0 AND TH.THSFISNO=0";

// Every group of the list carries the number of its lines, the measure of
// the surcharge read's progress.
constexpr const char* kTaxpayerRows =
    "SELECT TH.TEKSICNO,TH.MUKNO,TH.TUR TUR1,TH.YHKOD,H.YHADI,S.TUR,S.ADI,S.SOYADI,S.KURUM,"
    "SUM(TH.TUTAR+TH.KDV) BAKIYE,COUNT(*) SATIR FROM THKTHS TH"
    " LEFT JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO)"
    " LEFT JOIN HESKOD H ON(H.TUR=TH.TUR AND H.YHKOD=TH.YHKOD)";

// The LEFT JOINs keep lines that have no registry or account row; their names come back empty.
constexpr const char* kTaxpayerGroup =
    " GROUP BY TH.TEKSICNO,TH.MUKNO,TH.TUR,TH.YHKOD,H.YHADI,S.TUR,S.ADI,S.SOYADI,S.KURUM";

// The rest of the key breaks ties, so that a list reads the same every time.
const char* orderBy(TaxpayerDebtOrder order) {
    switch (order) {
    case TaxpayerDebtOrder::Subscriber: return " ORDER BY TH.MUKNO,TH.TEKSICNO,TH.TUR,TH.YHKOD";
    case TaxpayerDebtOrder::Name: return " ORDER BY S.ADI,S.SOYADI,TH.TEKSICNO,TH.MUKNO,TH.TUR,TH.YHKOD";
    // The row's revenue type is its lowest one.
    case TaxpayerDebtOrder::ProgramType: return " ORDER BY TH.TUR,TH.TEKSICNO,TH.MUKNO,TH.YHKOD";
    case TaxpayerDebtOrder::Registry: break;
    }
    return " ORDER BY TH.TEKSICNO,TH.MUKNO,TH.TUR,TH.YHKOD";
}

// MSAY counts distinct subscribers per type and account; SATIR gives the line count used to
// measure progress.
constexpr const char* kSummaryRows =
    "SELECT TH.TUR,TH.YHKOD,H.YHADI,SUM(TH.TUTAR) TOPBORC,SUM(TH.KDV) TOPKDV,COUNT(DISTINCT TH.MUKNO) MSAY,"
    "COUNT(*) SATIR FROM THKTHS TH LEFT JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)";

constexpr const char* kSummaryGroup = " GROUP BY TH.TUR,TH.YHKOD,H.YHADI";

// The base condition comes first, then the filter's SQL as it is.
std::string where(const LineSelection& lines) { return " WHERE " + lines.base + lines.conditions.sql; }

}  // namespace

// The key flags only shape the surcharge read; the grouping SQL of each list is fixed.
LineSelection openAccrualLines(const DebtFilter& filter, unsigned key) {
    return {kOpenAccrualLines, lineConditions(filter), key};
}

std::optional<std::vector<TaxpayerDebtRow>> TaxpayerDebtList::rows(const DebtFilter& filter, TaxpayerDebtOrder order,
                                                                   bool surcharge, const print::Progress& progress) {
    // All four parts, because TaxpayerDebtRow::key() fills all four; with fewer, of() would find
    // no row.
    const LineSelection lines = openAccrualLines(filter, KeyRecord | KeySubscriber | KeyType | KeyAccount);
    data::Statement st(tr_, kTaxpayerRows + where(lines) + kTaxpayerGroup + orderBy(order));
    lines.conditions.bindTo(st);
    std::vector<TaxpayerDebtRow> out;
    while (st.next()) {
        TaxpayerDebtRow r;
        r.TEKSICNO = st.integer("TEKSICNO");
        r.MUKNO = st.integer("MUKNO");
        // TH.TUR is read as TUR1 because the registry's S.TUR takes the name TUR.
        r.TUR1 = st.text("TUR1");
        r.YHKOD = st.text("YHKOD");
        r.YHADI = st.text("YHADI");
        r.STUR = st.text("TUR");
        r.ADI = st.text("ADI");
        r.SOYADI = st.text("SOYADI");
        r.KURUM = st.text("KURUM");
        r.BAKIYE = st.money("BAKIYE");
        r.lines = st.integer("SATIR");
        out.push_back(std::move(r));
    }
    if (surcharge && !addSurcharges(out, lines, progress)) return std::nullopt;
    return out;
}

Money TaxpayerDebtList::debtTotal(const DebtFilter& filter) {
    // Only the SQL is used here, so the key flag has no effect on the total.
    const LineSelection lines = openAccrualLines(filter, KeyRecord);
    data::Statement st(tr_, std::string("SELECT SUM(BAKIYE) BAKIYE FROM (") + kTaxpayerRows + where(lines) +
                                kTaxpayerGroup + ") R");
    lines.conditions.bindTo(st);
    st.one();
    return st.money("BAKIYE");
}

std::optional<std::vector<DebtSummaryRow>> DebtSummaryList::rows(const DebtFilter& filter, bool surcharge,
                                                                 const print::Progress& progress) {
    // Type and account only, matching DebtSummaryRow::key(), which leaves record and subscriber at
    // 0.
    const LineSelection lines = openAccrualLines(filter, KeyType | KeyAccount);
    data::Statement st(tr_, kSummaryRows + where(lines) + kSummaryGroup + " ORDER BY TH.TUR,TH.YHKOD");
    lines.conditions.bindTo(st);
    std::vector<DebtSummaryRow> out;
    while (st.next()) {
        // The positional order follows DebtSummaryRow: GEC stays empty until the surcharge read.
        out.push_back({st.text("TUR"), st.text("YHKOD"), st.text("YHADI"), st.money("TOPBORC"), st.money("TOPKDV"),
                       st.integer("MSAY"), {}, st.integer("SATIR")});
    }
    if (surcharge && !addSurcharges(out, lines, progress)) return std::nullopt;
    return out;
}

DebtSummaryTotals DebtSummaryList::totals(const DebtFilter& filter) {
    const LineSelection lines = openAccrualLines(filter, KeyType | KeyAccount);
    // TUTAR and KDV are summed apart, so STGTOP can add them as the report shows them.
    data::Statement st(tr_, std::string("SELECT SUM(TOPBORC) TUTAR,SUM(TOPKDV) KDV FROM (") + kSummaryRows +
                                where(lines) + kSummaryGroup + ") R");
    lines.conditions.bindTo(st);
    st.one();
    return {st.money("TUTAR"), st.money("KDV")};
}

}  // namespace mrx::reports::debts
