#include "desk/entry/entry_queries.h"

#include <map>
#include <tuple>
#include <utility>

#include "session/debt_plans.h"

namespace mrx::desk {

namespace {

// Lines that count as debt: every line of a whole voucher, credits too;
// the lines of a line voucher that are debts. (A line without a voucher has
// no kind and counts when it is a debt.)
constexpr const char* kDebtLines = " AND (T.THSDUR<>'A' OR TH.TUTAR+TH.KDV>0)";

constexpr const char* kJoin =
    " JOIN TAHAK T ON(TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO)";

// A voucher of the record: its number and revenue type.
using VoucherKey = std::pair<int, QString>;

// The first line of every voucher of the record by receipt number, read at once.
std::map<VoucherKey, VoucherLineState> firstLines(data::Transaction& tr, int teksicno) {
    data::Statement st(tr, "SELECT THKFISNO,TUR,MAKNO,TAKFISNO,VTAR,ICRANO,THSFISNO FROM THKTHS"
                           " WHERE TEKSICNO=:TSN ORDER BY THKFISNO,TUR,MAKNO,HARNO");
    st.bind("TSN", teksicno).execute();
    std::map<VoucherKey, VoucherLineState> lines;
    while (st.next()) {
        lines.try_emplace(VoucherKey{st.integer("THKFISNO"), st.text("TUR")},
                          VoucherLineState{st.integer("MAKNO"), st.integer("TAKFISNO"), st.date("VTAR"),
                                           st.integer("ICRANO"), st.integer("THSFISNO")});
    }
    return lines;
}

// The parcel of the declaration behind the first property line of every
// voucher of the record.
std::map<int, QString> parcels(data::Transaction& tr, int teksicno) {
    data::Statement st(tr, "SELECT TH.THKFISNO,B.PARSEL FROM THKTHS TH"
                           " JOIN BEYAN B ON(B.MUKNO=TH.MUKNO AND B.BHARNO=TH.ILGNO)"
                           " WHERE TH.TEKSICNO=:TSN AND TH.TUR='2' ORDER BY TH.THKFISNO,TH.HARNO");
    st.bind("TSN", teksicno).execute();
    std::map<int, QString> list;
    while (st.next()) {
        const QString parsel = st.text("PARSEL").trimmed();
        if (!parsel.isEmpty()) list.try_emplace(st.integer("THKFISNO"), parsel);
    }
    return list;
}

const char* orderBy(CollectionOrder order) {
    switch (order) {
        case CollectionOrder::FisNo: return " ORDER BY THSFISNO DESC";
        case CollectionOrder::Makno: return " ORDER BY MAKNO DESC";
        case CollectionOrder::Tarih: break;
    }
    return " ORDER BY TARIH DESC";
}

}  // namespace

EntryQueries::EntryQueries(data::Transaction& tr, EntryConfig config, const SurchargeRules& rules)
    : tr_(tr), config_(std::move(config)), rules_(rules) {}

// The open lines of the record (registry mode) or of the chosen subscriber's
// water or property accruals.
std::string EntryQueries::debtCondition() const {
    if (config_.APTUR == QLatin1String("0")) return " WHERE TH.TEKSICNO=:TSN AND TH.THSFISNO=0";
    const std::string tur = waterMode() ? "1" : "2";
    return " WHERE TH.TUR='" + tur + "' AND TH.TEKSICNO=:TSN AND TH.MUKNO=:MN AND TH.THSFISNO=0";
}

std::string EntryQueries::joinPlan(bool sorted) const {
    if (config_.older) return {};
    return session::joinPlan(config_.THKTHSPK, config_.TAHAKPK, false, sorted);
}

std::string EntryQueries::linePlan() const {
    if (config_.older) return {};
    return session::linePlan(config_.THKTHSPK, "THKTHS");
}

void EntryQueries::bindRecord(data::Statement& st, int teksicno, int mukno) const {
    st.bind("TSN", teksicno);
    if (config_.APTUR != QLatin1String("0")) st.bind("MN", mukno);
}

std::vector<Subscriber> EntryQueries::subscribers(int teksicno) {
    // A subscription lists the revenue types of its own accruals, once each.
    const bool registry = config_.APTUR == QLatin1String("0");
    data::Statement st(tr_, registry ? "SELECT TUR,MUKNO FROM TAHAK WHERE TEKSICNO=:TSN"
                                       " GROUP BY TUR,MUKNO ORDER BY TUR,MUKNO"
                                     : "SELECT T.TUR,A.ABONENO MUKNO,A.KDUR,S.SAYDRM FROM ABONE A"
                                       " LEFT JOIN SAYDRM S ON(S.SDKOD=A.SDKOD)"
                                       " LEFT JOIN TAHAK T ON(A.TEKSICNO=T.TEKSICNO AND A.ABONENO=T.MUKNO)"
                                       " WHERE A.TEKSICNO=:TSN GROUP BY T.TUR,A.ABONENO,A.KDUR,S.SAYDRM"
                                       " ORDER BY A.ABONENO,T.TUR");
    st.bind("TSN", teksicno).execute();
    std::vector<Subscriber> list;
    while (st.next()) {
        list.push_back({st.text("TUR"), st.integer("MUKNO"),
                        registry ? QString() : subscriberDescription(st.text("KDUR"), st.text("SAYDRM"))});
    }
    return list;
}

std::vector<OpenVoucher> EntryQueries::openVouchers(int teksicno, int mukno, DateTime now) {
    data::Statement st(tr_, "SELECT TH.TUR,TH.MUKNO,TH.THKFISNO,T.TARIH,T.ACIK,T.IRSNO,SUM(TH.TUTAR+TH.KDV) TUT"
                            " FROM THKTHS TH" + std::string(kJoin) + debtCondition() +
                                " GROUP BY TH.TUR,TH.MUKNO,TH.THKFISNO,T.TARIH,T.ACIK,T.IRSNO" + joinPlan(true) +
                                " ORDER BY TH.TUR,TH.MUKNO,TH.THKFISNO");
    bindRecord(st, teksicno, mukno);
    st.execute();
    const std::map<VoucherKey, VoucherLineState> first = firstLines(tr_, teksicno);
    const std::map<int, QString> parcel = config_.older ? parcels(tr_, teksicno) : std::map<int, QString>{};
    std::vector<OpenVoucher> list;
    while (st.next()) {
        OpenVoucher v{st.text("TUR"), st.integer("MUKNO"), st.integer("THKFISNO"), st.date("TARIH"),
                      st.text("ACIK"), st.integer("IRSNO"), st.money("TUT"), {}};
        if (const auto it = first.find({v.THKFISNO, v.TUR}); it != first.end()) {
            v.vadeDur = vadeDurumu(it->second, now);
        }
        if (const auto it = v.TUR == QLatin1String("2") ? parcel.find(v.THKFISNO) : parcel.end(); it != parcel.end()) {
            v.vadeDur = (v.vadeDur + QStringLiteral(" Par:") + it->second).trimmed();
        }
        list.push_back(std::move(v));
    }
    return list;
}

// The debt is counted as the collection screen offers it: a whole voucher
// at the net sum of its open lines, corrections credited to it included, and
// only while that sum is a debt; a line voucher by its lines that are debts.
DebtTotals EntryQueries::debtTotals(int teksicno, int mukno, DateTime now, bool withSurcharge) {
    if (withSurcharge || config_.BORCGEC == QLatin1String("E")) return withSurcharges(teksicno, mukno, now);
    data::Statement st(tr_, "SELECT SUM(TH.TUTAR+TH.KDV) TUT FROM THKTHS TH" + std::string(kJoin) + debtCondition() +
                                " AND TH.THKFISNO>0" + kDebtLines +
                                " GROUP BY TH.TUR,TH.MUKNO,TH.THKFISNO HAVING SUM(TH.TUTAR+TH.KDV)>0" +
                                joinPlan(false));
    bindRecord(st, teksicno, mukno);
    st.execute();
    Money debt;
    while (st.next()) debt += st.money("TUT");
    return {debt, debt};
}

// The open debt and its surcharges at `now` from one read of the open lines:
// the debt counts the lines of existing vouchers as debtTotals() does, the
// surcharges those of every open line, on the rules loaded once.
DebtTotals EntryQueries::withSurcharges(int teksicno, int mukno, DateTime now) {
    data::Statement st(tr_, "SELECT TH.TUR,TH.MUKNO,TH.THKFISNO,TH.VTAR,TH.YHKOD,T.TARIH,T.THKFISNO VOUCHER,TH.TUTAR,"
                            "TH.KDV FROM THKTHS TH"
                            " LEFT JOIN TAHAK T ON(TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO)" +
                                debtCondition() + " AND TH.THKFISNO>0" + kDebtLines + joinPlan(false));
    bindRecord(st, teksicno, mukno);
    st.execute();
    // Debt and surcharge of each voucher, kept while the voucher is a debt.
    std::map<std::tuple<QString, int, int>, std::pair<Money, Money>> vouchers;
    Money loose;  // surcharges of lines without a voucher
    while (st.next()) {
        const Money amount = st.money("TUTAR") + st.money("KDV");
        const QDate vtar = st.date("VTAR");
        const DateTime due = DateTime::of(vtar.isValid() ? vtar : st.date("TARIH"));
        const Money fee = due < now && amount > Money()
                              ? GECIKMEBEDELI(rules_, st.text("TUR"), st.text("YHKOD"), amount, due, now, now).fee
                              : Money();
        if (st.isNull("VOUCHER")) {
            loose += fee;
            continue;
        }
        auto& [debt, surcharge] = vouchers[{st.text("TUR"), st.integer("MUKNO"), st.integer("THKFISNO")}];
        debt += amount;
        surcharge += fee;
    }
    Money debt, surcharge = loose;
    for (const auto& [key, sums] : vouchers) {
        if (!(sums.first > Money())) continue;
        debt += sums.first;
        surcharge += sums.second;
    }
    return {debt, debt + surcharge};
}

Money EntryQueries::sumOf(const std::string& sql, int teksicno) {
    data::Statement st(tr_, sql);
    st.bind("TSN", teksicno).execute();
    st.one();
    return st.money("TUT");
}

Money EntryQueries::instalmentDebt(int teksicno) {
    if (config_.older) return sumOf("SELECT SUM(TUTAR) TUT FROM TAKSIT WHERE TEKSICNO=:TSN AND THSFISNO=0", teksicno);
    return sumOf("SELECT SUM(TUTAR) TUT FROM THKTHS WHERE TEKSICNO=:TSN AND THSFISNO=0 AND TAKFISNO>0" +
                     linePlan(),
                 teksicno);
}

Money EntryQueries::enforcementDebt(int teksicno) {
    return sumOf("SELECT SUM(TUTAR+KDV) TUT FROM THKTHS WHERE TEKSICNO=:TSN AND THSFISNO=0 AND ICRANO>0" +
                     linePlan(),
                 teksicno);
}

Money EntryQueries::collectedOn(int teksicno, const QDate& day) {
    data::Statement st(tr_, "SELECT SUM(TUTAR) TUT FROM TAHSIL WHERE TEKSICNO=:TSN AND TARIH=:TR");
    st.bind("TSN", teksicno).bind("TR", day).execute();
    st.one();
    return st.money("TUT");
}

Collections EntryQueries::collections(int teksicno, int mukno, std::optional<int> year, CollectionOrder order) {
    std::string sql = "SELECT THSFISNO,MAKNO,BELGENO,ODTUR,TARIH,ACIK,THSTUR,SUM(TUTAR) TUTAR FROM TAHSIL"
                      " WHERE TEKSICNO=:TSNO";
    if (config_.APTUR != QLatin1String("0")) sql += " AND MUKNO=:MN";
    sql += " AND VEZ='E'";
    if (year) sql += " AND EXTRACT(YEAR FROM TARIH)=:YY";
    sql += std::string(" GROUP BY THSFISNO,MAKNO,BELGENO,ODTUR,TARIH,ACIK,THSTUR") + orderBy(order);
    data::Statement st(tr_, sql);
    st.bind("TSNO", teksicno);
    if (config_.APTUR != QLatin1String("0")) st.bind("MN", mukno);
    if (year) st.bind("YY", *year);
    st.execute();
    Collections result;
    while (st.next()) {
        result.rows.push_back({st.integer("THSFISNO"), st.integer("MAKNO"), st.integer("BELGENO"), st.text("ODTUR"),
                               st.date("TARIH"), st.text("ACIK"), st.text("THSTUR"), st.money("TUTAR")});
        result.STTHS += result.rows.back().TUTAR;
    }
    return result;
}

}  // namespace mrx::desk
