/*
 * Lists the day's collection vouchers from TAHSIL joined to SICIL, and supplies the texts of the
 * list's filter boxes and columns. conditions() and bindConditions() must agree: each adds a
 * placeholder only for a filter that is set and the other binds exactly those, and both the
 * grouped list and its total use the pair. dayList groups lines into one row per voucher summing
 * TUTAR, then runs a second query for the grand total under the same filter.
 */
#include "desk/entry/entry_day_list.h"

#include <QStringList>

namespace mrx::desk {

namespace {

// Shared FROM and first condition of both queries, so the list and its total read the same lines.
constexpr const char* kFrom = " FROM TAHSIL TH JOIN SICIL S ON(TH.TEKSICNO=S.TEKSICNO) WHERE VEZ='E'";

std::string conditions(const DayFilter& f) {
    std::string sql;
    if (!f.TUR.isEmpty()) sql += " AND TH.TUR=:TR";
    if (!f.ODTUR.isEmpty()) sql += " AND TH.ODTUR=:OT";
    // fromDay takes every date from day onward; otherwise only that one date.
    sql += f.fromDay ? " AND TH.TARIH>=:GG" : " AND TH.TARIH=:GG";
    return sql;
}

void bindConditions(data::Statement& st, const DayFilter& f) {
    if (!f.TUR.isEmpty()) st.bind("TR", f.TUR);
    if (!f.ODTUR.isEmpty()) st.bind("OT", f.ODTUR);
    st.bind("GG", f.day);
}

// A voucher is listed once: the registry record orders in place of the
// subscriber, which is not a column of the grouped list.
const char* orderBy(DayOrder order) {
    // FisNo, and any value not handled above, orders by voucher number.
    switch (order) {
        case DayOrder::Sicil: return " ORDER BY TH.TEKSICNO,TH.THSFISNO";
        case DayOrder::AdSoyad: return " ORDER BY S.ADI,S.SOYADI";
        case DayOrder::Makno: return " ORDER BY TH.MAKNO";
        case DayOrder::FisNo: break;
    }
    return " ORDER BY TH.THSFISNO";
}

}  // namespace

DayList dayList(data::Transaction& tr, const DayFilter& filter) {
    data::Statement st(tr, "SELECT TH.TEKSICNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.TARIH,S.TUR,"
                           "S.ADI||' '||S.SOYADI ADSOY,S.KURUM,TH.THSTUR,TH.VEZ,SUM(TH.TUTAR) TOPTHS" +
                               std::string(kFrom) + conditions(filter) +
                               " GROUP BY TH.TEKSICNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.TARIH,S.TUR,"
                               "S.ADI,S.SOYADI,S.KURUM,TH.THSTUR,TH.VEZ" +
                               orderBy(filter.order));
    bindConditions(st, filter);
    st.execute();
    DayList list;
    while (st.next()) {
        // TUR here is the registry's S.TUR, the only TUR column selected, not the voucher's.
        list.rows.push_back({st.integer("TEKSICNO"), st.integer("THSFISNO"), st.integer("VEZNO"),
                             st.integer("MAKNO"), st.text("ODTUR"), st.text("TUR"), st.text("ADSOY"),
                             st.text("KURUM"), st.text("THSTUR"), st.date("TARIH"), st.money("TOPTHS")});
    }
    // The total repeats the FROM and conditions without grouping, so it equals the sum of the
    // listed voucher totals.
    data::Statement total(tr, "SELECT SUM(TH.TUTAR) TOPTHS" + std::string(kFrom) + conditions(filter));
    bindConditions(total, filter);
    total.execute();
    total.one();
    list.STTOPTHS = total.money("TOPTHS");
    return list;
}

QStringList dayRevenueTypes() {
    return {QStringLiteral("Tümü"),         QStringLiteral("Su"),          QStringLiteral("Emlak"),
            QStringLiteral("Kira"),         QStringLiteral("İlan&Reklam"), QStringLiteral("Ç.T.Vergisi"),
            QStringLiteral("Genel Tahakkuk"), QStringLiteral("Sulama Suyu")};
}

QStringList dayPaymentTypes() {
    return {QStringLiteral("TÜMÜ"),      QStringLiteral("Nakit"),      QStringLiteral("Kredi Kartı"),
            QStringLiteral("Banka"),     QStringLiteral("Mahsup"),     QStringLiteral("Tahsildar"),
            QStringLiteral("Posta Çeki"), QStringLiteral("Diğer")};
}

// A code matches the first name whose first letter it equals, in this order: "K" gives "Kredi
// Kartı", "T" gives "Tahsildar"; a code of more than one letter never matches.
QString dayPaymentName(const QString& odtur) {
    // The list writes only the six kinds a desk takes; others stay as coded.
    for (const QString& name : {QStringLiteral("Nakit"), QStringLiteral("Banka"), QStringLiteral("Mahsup"),
                                QStringLiteral("Kredi Kartı"), QStringLiteral("Tahsildar"), QStringLiteral("Diğer")}) {
        if (name.left(1) == odtur) return name;
    }
    return odtur;
}

// Each known voucher kind letter gets its list text; any other value is shown as it stands.
QString dayVoucherKind(const QString& thstur) {
    if (thstur == QLatin1String("N")) return QStringLiteral("Tahsilat");
    if (thstur == QLatin1String("T")) return QStringLiteral("Taksit");
    if (thstur == QStringLiteral("İ")) return QStringLiteral("İPTAL");
    return thstur;
}

}  // namespace mrx::desk
