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

constexpr const char* kRowsGroup = " GROUP BY TH.TUR,TH.YHKOD,H.YHADI ORDER BY TH.TUR,TH.YHKOD";

// The accounting codes of every revenue, read once.
std::map<std::pair<QString, QString>, QString> accountingCodes(data::Transaction& tr) {
    std::map<std::pair<QString, QString>, QString> codes;
    data::Statement st(tr, "SELECT TUR,YHKOD,HKOD FROM HESKOD");
    while (st.next()) codes[{st.text("TUR"), st.text("YHKOD")}] = st.text("HKOD");
    return codes;
}

std::vector<SummaryRow> summaryRows(data::Transaction& tr, const Selection& s) {
    const SqlFragment where = selectionConditions(s, Target{"HK"}, Narrowing);
    data::Statement st(tr, kRows + where.sql + kRowsGroup);
    st.bind("TYL", QString::number(s.year));
    where.bindTo(st);
    const auto codes = accountingCodes(tr);
    std::vector<SummaryRow> rows;
    while (st.next()) {
        SummaryRow row{st.text("TUR"), st.text("YHKOD"), st.text("YHADI"), st.money("KDV"), st.money("GEC"),
                       st.money("TOPTHS"), st.money("GECTHS"), {}};
        const auto code = codes.find({row.TUR, row.YHKOD});
        if (code != codes.end()) row.MHKOD = code->second;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool countsRefunds(const Selection& s) {
    return !s.typeChosen() || s.revenueType == QLatin1String("1");
}

}  // namespace

std::map<QString, Money> instalmentTotals(data::Transaction& tr, const Selection& s) {
    const SqlFragment where = selectionConditions(s, Target{"T"}, Narrowing);
    data::Statement st(tr, "SELECT T.TUR,SUM(T.TUTAR) TUT FROM TAHSIL T WHERE T.VEZ='E' AND T.THSTUR='T'" +
                               where.sql + " GROUP BY T.TUR");
    where.bindTo(st);
    std::map<QString, Money> totals;
    while (st.next()) totals[st.text("TUR")] += st.money("TUT");
    return totals;
}

namespace {

// One instalment collection (a TAHSIL row) and the plan-line codes it pays,
// each with the amount of its lines.
struct InstalmentRow {
    QString TUR;
    Money TUTAR;
    std::vector<std::pair<QString, Money>> codes;
};

// The collection's amount over its codes in proportion, the rest to the
// largest; all to the empty code when nothing gives a proportion.
void shareOut(const InstalmentRow& row, std::map<std::pair<QString, QString>, Money>& shares) {
    Money weight;
    const std::pair<QString, Money>* largest = nullptr;
    for (const auto& code : row.codes) {
        weight += code.second;
        if (largest == nullptr || code.second > largest->second) largest = &code;
    }
    if (largest == nullptr || weight <= Money() || largest->second <= Money()) {
        shares[{row.TUR, QString()}] += row.TUTAR;
        return;
    }
    Money left = row.TUTAR;
    for (const auto& code : row.codes) {
        if (&code == largest) continue;
        const Money share = shareToKurus(code.second, row.TUTAR, weight);
        shares[{row.TUR, code.first}] += share;
        left -= share;
    }
    shares[{row.TUR, largest->first}] += left;
}

}  // namespace

std::map<std::pair<QString, QString>, Money> instalmentShares(data::Transaction& tr, const Selection& s) {
    const SqlFragment where = selectionConditions(s, Target{"T"}, Narrowing);
    // A collection's plans are those of the instalments it stamped.
    data::Statement st(tr,
                       "SELECT T.TUR,T.TEKSICNO,T.MUKNO,T.THSFISNO,T.TUTAR,L.YHKOD,SUM(L.TUTAR+L.KDV) W FROM TAHSIL T"
                       " LEFT JOIN THKTHS L ON(L.TUR=T.TUR AND L.TEKSICNO=T.TEKSICNO AND L.TAKFISNO>0 AND L.TAKFISNO IN"
                       " (SELECT K.TAKFISNO FROM TAKSIT K WHERE K.THSFISNO=T.THSFISNO AND K.TEKSICNO=T.TEKSICNO"
                       " AND K.TUR=T.TUR AND K.MUKNO IS NOT DISTINCT FROM T.MUKNO))"
                       " WHERE T.VEZ='E' AND T.THSTUR='T'" +
                           where.sql +
                           " GROUP BY T.TUR,T.TEKSICNO,T.MUKNO,T.THSFISNO,T.TUTAR,L.YHKOD"
                           " ORDER BY T.TUR,T.TEKSICNO,T.MUKNO,T.THSFISNO,T.TUTAR,L.YHKOD");
    where.bindTo(st);
    std::map<std::pair<QString, QString>, Money> shares;
    InstalmentRow row;
    std::tuple<QString, int, int, int, Money> key;
    bool any = false;
    while (st.next()) {
        const auto next = std::make_tuple(st.text("TUR"), st.integer("TEKSICNO"), st.isNull("MUKNO") ? 0 : st.integer("MUKNO"),
                                          st.integer("THSFISNO"), st.money("TUTAR"));
        if (!any || next != key) {
            if (any) shareOut(row, shares);
            key = next;
            row = {std::get<0>(next), std::get<4>(next), {}};
            any = true;
        }
        if (!st.isNull("YHKOD")) row.codes.emplace_back(st.text("YHKOD"), st.money("W"));
    }
    if (any) shareOut(row, shares);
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
    const Target odeme{"O", "ODETUR"};
    SqlFragment window;
    if (s.numberRange()) {
        const SqlFragment where = selectionConditions(s, Target{"TH"}, All);
        data::Statement st(tr, "SELECT MIN(TH.TARIH) TAR1,MAX(TH.TARIH) TAR2 FROM TAHSIL TH " + where.asWhere());
        where.bindTo(st);
        st.one();
        if (st.isNull("TAR1")) return std::nullopt;
        window.sql = " AND O.TARIH BETWEEN :TAR AND :TAR1";
        window.parameters = {{"TAR", st.date("TAR1")}, {"TAR1", st.date("TAR2")}};
    } else {
        window = selectionConditions(s, odeme, Range);
    }
    const SqlFragment rest = selectionConditions(s, odeme, PaymentType | Desk | User);
    window.sql += rest.sql;
    window.parameters.insert(window.parameters.end(), rest.parameters.begin(), rest.parameters.end());
    if (s.openOnly) window.sql += " AND NOT EXISTS(SELECT 1 FROM IADEIRS I WHERE I.ODENO=O.ODENO)";
    return window;
}

Money refundTotal(data::Transaction& tr, const Selection& s) {
    const std::optional<SqlFragment> where = refundConditions(tr, s);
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
    for (const auto& [code, amount] : summary.instalmentShares) summary.instalments[code.first] += amount;
    t.STTAK = sumOf(summary.instalments);
    t.STTHSTOP = t.STTAK;
    for (const SummaryRow& row : summary.rows) {
        t.STGECTOP += row.GECTHS;
        t.STYILTOP += row.YILTHS();
        t.STKDV += row.KDV;
        t.STGEC += row.GEC;
        t.STTHSTOP += row.TOPTHS;
    }
    t.STIADE = refundTotal(tr, s);
    t.STNET = (t.STTHSTOP - t.STIADE).roundedToKurus();
    return summary;
}

}  // namespace mrx::reports::dispatch
