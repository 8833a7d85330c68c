/*
 * Builds the collection summary that readSummary returns. It has three parts: the lines of the
 * selected desk collections per revenue type and account code, the instalment collections spread
 * over codes through the plans they paid, and the refunds of the selection. readSummary calls the
 * parts in order and adds up the totals. Instalments go into STTHSTOP before the line rows are
 * added, and STNET is that total less refunds, rounded to the kuruş. Proportional division keeps
 * every kuruş, because the largest weight takes whatever the other shares leave.
 */
#include "reports/dispatch/collection_summary.h"

#include <map>
#include <tuple>
#include <vector>

#include "common/vat.h"
#include <utility>

namespace mrx::reports::dispatch {

namespace {

// One read gives every row with its earlier-years principal: a line of a
// year before the working year counts there (YIL is the four-digit year).
constexpr const char* kRows =
    "SELECT TH.TUR,TH.YHKOD,H.YHADI,SUM(TH.KDV) KDV,SUM(TH.GEC) GEC,"
    "SUM(TH.TUTAR)+SUM(TH.KDV)+SUM(TH.GEC) TOPTHS,"
    "SUM(CASE WHEN TH.YIL<:TYL THEN TH.TUTAR ELSE 0 END) GECTHS FROM TAHSIL HK"
    " JOIN THKTHS TH ON(HK.THSFISNO=TH.THSFISNO AND HK.MUKNO=TH.MUKNO AND HK.TUR=TH.TUR)"
    " JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
    " WHERE TH.THSFISNO>0 AND HK.VEZ='E' AND HK.THSTUR='N'";

// Groups by every non-aggregate column of kRows and orders the rows by type, then code.
constexpr const char* kRowsGroup = " GROUP BY TH.TUR,TH.YHKOD,H.YHADI ORDER BY TH.TUR,TH.YHKOD";

// The accounting codes of every revenue, read once.
std::map<std::pair<QString, QString>, QString> accountingCodes(data::Transaction& tr) {
    // Read once, so each summary row finds its accounting code in the map without another query. A
    // repeated type and code keeps the last HKOD read.
    std::map<std::pair<QString, QString>, QString> codes;
    data::Statement st(tr, "SELECT TUR,YHKOD,HKOD FROM HESKOD");
    while (st.next()) codes[{st.text("TUR"), st.text("YHKOD")}] = st.text("HKOD");
    return codes;
}

std::vector<SummaryRow> summaryRows(data::Transaction& tr, const Selection& s) {
    const SqlFragment where = selectionConditions(s, Target{"HK"}, Narrowing);
    data::Statement st(tr, kRows + where.sql + kRowsGroup);
    // The working year is bound as text for the CASE in kRows; lines of earlier years sum into
    // GECTHS.
    st.bind("TYL", QString::number(s.year));
    where.bindTo(st);
    const auto codes = accountingCodes(tr);
    std::vector<SummaryRow> rows;
    while (st.next()) {
        SummaryRow row{st.text("TUR"), st.text("YHKOD"), st.text("YHADI"), st.money("KDV"), st.money("GEC"),
                       st.money("TOPTHS"), st.money("GECTHS"), {}};
        const auto code = codes.find({row.TUR, row.YHKOD});
        // A type and code not found in the map leaves MHKOD empty.
        if (code != codes.end()) row.MHKOD = code->second;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool countsRefunds(const Selection& s) {
    // Refunds count when no revenue type is chosen or the chosen type is "1"; any other type
    // leaves them out.
    return !s.typeChosen() || s.revenueType == QLatin1String("1");
}

}  // namespace

std::map<QString, Money> instalmentTotals(data::Transaction& tr, const Selection& s) {
    const SqlFragment where = selectionConditions(s, Target{"T"}, Narrowing);
    // Only desk collections (VEZ='E') of instalment kind (THSTUR='T') are summed, one total per
    // revenue type.
    data::Statement st(tr, "SELECT T.TUR,SUM(T.TUTAR) TUT FROM TAHSIL T WHERE T.VEZ='E' AND T.THSTUR='T'" +
                               where.sql + " GROUP BY T.TUR");
    where.bindTo(st);
    std::map<QString, Money> totals;
    while (st.next()) totals[st.text("TUR")] += st.money("TUT");
    return totals;
}

namespace {

// `amount` over `weights` in proportion, the kuruş left over to the largest
// weight; nothing when the weights give no proportion.
template <typename Key>
std::vector<std::pair<Key, Money>> divide(Money amount, const std::vector<std::pair<Key, Money>>& weights) {
    Money whole;
    const std::pair<Key, Money>* largest = nullptr;
    for (const auto& w : weights) {
        whole += w.second;
        // The strict comparison keeps the first of equal weights as the largest.
        if (largest == nullptr || w.second > largest->second) largest = &w;
    }
    // Nothing is divided when there are no weights, when they sum to zero or less, or when the
    // largest is not positive. shareOut then books the amount to the type's empty code.
    if (largest == nullptr || whole <= Money() || largest->second <= Money()) return {};
    std::vector<std::pair<Key, Money>> parts;
    Money left = amount;
    for (const auto& w : weights) {
        if (&w == largest) continue;
        // Each other part is shareToKurus of its weight, and the largest gets the rest, so the
        // parts always sum to amount exactly. For 8.00 over weights 10 and 30, the 30-weight takes
        // 8.00 minus the 10-weight's share: 6.00 if that share is 2.00.
        parts.emplace_back(w.first, shareToKurus(w.second, amount, whole));
        left -= parts.back().second;
    }
    parts.emplace_back(largest->first, left);
    return parts;
}

// One instalment collection (a TAHSIL row) and the plans whose instalments
// it stamped, each with what it paid of them.
struct InstalmentRow {
    QString TUR;
    int TEKSICNO = 0;
    Money TUTAR;
    // The plans this collection paid, as plan number and amount paid; empty when it stamped no
    // instalment.
    std::vector<std::pair<int, Money>> plans;
};

// The collection over its plans, each plan's part over the codes of its own
// lines; what finds no proportion goes to the type's empty code.
void shareOut(const InstalmentRow& row, data::Statement& planLines,
              std::map<std::pair<QString, QString>, Money>& shares) {
    const auto parts = divide(row.TUTAR, row.plans);
    // A collection with no plans, or whose plan payments give no proportion, goes wholly to its
    // type under an empty code.
    if (parts.empty()) {
        shares[{row.TUR, QString()}] += row.TUTAR;
        return;
    }
    for (const auto& [takfisno, part] : parts) {
        // The one planLines statement is rebound for each plan and read to its end. A plan's
        // weights are its lines' TUTAR plus KDV per code.
        planLines.bind("TU", row.TUR).bind("TS", row.TEKSICNO).bind("TK", takfisno);
        std::vector<std::pair<QString, Money>> codes;
        while (planLines.next()) codes.emplace_back(planLines.text("YHKOD"), planLines.money("W"));
        const auto split = divide(part, codes);
        // A plan whose lines give no proportion books its whole part to the type's empty code.
        if (split.empty()) shares[{row.TUR, QString()}] += part;
        for (const auto& [code, share] : split) shares[{row.TUR, code}] += share;
    }
}

}  // namespace

std::map<std::pair<QString, QString>, Money> instalmentShares(data::Transaction& tr, const Selection& s) {
    // Conditions are qualified with T, the collection. The LEFT JOIN to TAKSIT keeps collections
    // without stamped instalments, and IS NOT DISTINCT FROM lets a NULL subscriber number match on
    // both sides.
    const SqlFragment where = selectionConditions(s, Target{"T"}, Narrowing);
    // What each collection paid of each plan: the instalments it stamped.
    data::Statement st(tr,
                       "SELECT T.TUR,T.TEKSICNO,T.MUKNO,T.THSFISNO,T.TUTAR,K.TAKFISNO,SUM(K.TUTAR+COALESCE(K.GEC,0)) PAY"
                       " FROM TAHSIL T LEFT JOIN TAKSIT K ON(K.THSFISNO=T.THSFISNO AND K.TEKSICNO=T.TEKSICNO"
                       " AND K.TUR=T.TUR AND K.MUKNO IS NOT DISTINCT FROM T.MUKNO)"
                       " WHERE T.VEZ='E' AND T.THSTUR='T'" +
                           where.sql +
                           " GROUP BY T.TUR,T.TEKSICNO,T.MUKNO,T.THSFISNO,T.TUTAR,K.TAKFISNO"
                           " ORDER BY T.TUR,T.TEKSICNO,T.MUKNO,T.THSFISNO,T.TUTAR,K.TAKFISNO");
    where.bindTo(st);
    // Prepared once and passed to shareOut for every plan of every collection.
    data::Statement planLines(tr, "SELECT YHKOD,SUM(TUTAR+KDV) W FROM THKTHS WHERE TUR=:TU AND TEKSICNO=:TS"
                                  " AND TAKFISNO=:TK GROUP BY YHKOD ORDER BY YHKOD");
    std::vector<InstalmentRow> rows;
    // These five fields identify one collection. Rows sharing them arrive together because the
    // ORDER BY starts with the same columns.
    std::tuple<QString, int, int, int, Money> key;
    while (st.next()) {
        const auto next = std::make_tuple(st.text("TUR"), st.integer("TEKSICNO"), st.integer("MUKNO"),
                                          st.integer("THSFISNO"), st.money("TUTAR"));
        // A new key starts a new InstalmentRow; the empty check makes the first row start one
        // whatever the default key holds.
        if (rows.empty() || next != key) {
            key = next;
            rows.push_back({std::get<0>(next), std::get<1>(next), std::get<4>(next), {}});
        }
        // A NULL or non-positive TAKFISNO, which is what a collection with no matched instalment
        // gives, adds no plan.
        if (!st.isNull("TAKFISNO") && st.integer("TAKFISNO") > 0) {
            rows.back().plans.emplace_back(st.integer("TAKFISNO"), st.money("PAY"));
        }
    }
    std::map<std::pair<QString, QString>, Money> shares;
    // The shares of every collection add into one map keyed by type and code.
    for (const InstalmentRow& row : rows) shareOut(row, planLines, shares);
    return shares;
}

namespace {

Money sumOf(const std::map<QString, Money>& totals) {
    Money sum;
    for (const auto& [type, amount] : totals) sum += amount;
    return sum;
}

}  // namespace

Money instalmentTotal(data::Transaction& tr, const Selection& s) { return sumOf(instalmentTotals(tr, s)); }

std::optional<SqlFragment> refundConditions(data::Transaction& tr, const Selection& s) {
    if (!countsRefunds(s)) return std::nullopt;
    // Refund conditions are qualified with alias O.
    const Target odeme{"O", "ODETUR"};
    SqlFragment window;
    // For a number range, the refund window is the span of dates of the collections the range
    // selects.
    if (s.numberRange()) {
        const SqlFragment where = selectionConditions(s, Target{"TH"}, All);
        data::Statement st(tr, "SELECT MIN(TH.TARIH) TAR1,MAX(TH.TARIH) TAR2 FROM TAHSIL TH " + where.asWhere());
        where.bindTo(st);
        st.one();
        // MIN over no rows is NULL, so a range that selects no collection gives no conditions, and
        // refundTotal returns zero.
        if (st.isNull("TAR1")) return std::nullopt;
        window.sql = " AND O.TARIH BETWEEN :TAR AND :TAR1";
        // If the selected collections are dated d1 through d2, the refunds must satisfy O.TARIH
        // BETWEEN d1 AND d2.
        window.parameters = {{"TAR", st.date("TAR1")}, {"TAR1", st.date("TAR2")}};
    } else {
        window = selectionConditions(s, odeme, Range);
    }
    // Payment type, desk and user conditions apply in both cases, appended with their parameters
    // after the window.
    const SqlFragment rest = selectionConditions(s, odeme, PaymentType | Desk | User);
    window.sql += rest.sql;
    window.parameters.insert(window.parameters.end(), rest.parameters.begin(), rest.parameters.end());
    // With openOnly, a refund that already has an IADEIRS row is left out.
    if (s.openOnly) window.sql += " AND NOT EXISTS(SELECT 1 FROM IADEIRS I WHERE I.ODENO=O.ODENO)";
    return window;
}

Money refundTotal(data::Transaction& tr, const Selection& s) {
    const std::optional<SqlFragment> where = refundConditions(tr, s);
    // Without conditions, refunds are not counted and a default Money is returned.
    if (!where) return {};
    data::Statement st(tr, std::string("SELECT SUM(O.TUTAR) TUT") + kRefundRows + where->sql);
    where->bindTo(st);
    st.one();
    return st.money("TUT");
}

CollectionSummary readSummary(data::Transaction& tr, const Selection& s) {
    CollectionSummary summary;
    summary.rows = summaryRows(tr, s);
    summary.payments = paymentTotals(tr, s, /*withInstalments=*/true);
    SummaryTotals& t = summary.totals;
    summary.instalmentShares = instalmentShares(tr, s);
    // The per-code shares fold into per-type instalment totals, whose sum is STTAK.
    for (const auto& [code, amount] : summary.instalmentShares) summary.instalments[code.first] += amount;
    t.STTAK = sumOf(summary.instalments);
    // STTHSTOP starts from the instalments, and each line row's TOPTHS is added to it below.
    t.STTHSTOP = t.STTAK;
    for (const SummaryRow& row : summary.rows) {
        t.STGECTOP += row.GECTHS;
        t.STYILTOP += row.YILTHS();
        t.STKDV += row.KDV;
        t.STGEC += row.GEC;
        t.STTHSTOP += row.TOPTHS;
    }
    t.STIADE = refundTotal(tr, s);
    // For STTHSTOP 1,000.00 and STIADE 50.00, STNET is 950.00, rounded to the kuruş.
    t.STNET = (t.STTHSTOP - t.STIADE).roundedToKurus();
    return summary;
}

}  // namespace mrx::reports::dispatch
