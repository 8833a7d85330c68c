/*
 * Reads the dispatch list from TAHSIL joined with SICIL: the grouped voucher rows, the sum of the
 * normal collections, the sums per payment letter and the receipt range. It also supplies the desk
 * and user choice lists and the payment and voucher-kind texts the printouts use. Each reader gets
 * its conditions from selectionConditions with the alias TH, builds the statement and then binds
 * the fragment's parameters before stepping it. The row list takes the All conditions and shows
 * every voucher kind. The totals add a THSTUR test and Narrowing conditions to kCollectionsFrom,
 * which already holds the WHERE.
 */
#include "reports/dispatch/dispatch_list.h"

namespace mrx::reports::dispatch {

namespace {

// The alias makes every selection column read TH.<column>; an unqualified TEKSICNO or TUR would be
// ambiguous once SICIL is joined.
const Target kTH{"TH"};

// One row per voucher and revenue type, with TUTAR summed as TOPTHS and ADSOY built from first
// name, a space and surname; the trailing space lets the WHERE text follow directly.
constexpr const char* kRows =
    "SELECT TH.TEKSICNO,TH.MUKNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.BELGENO,TH.TARIH,S.TUR,"
    "ADI||' '||SOYADI ADSOY,KURUM,TH.THSTUR,TH.TUR PTUR,SUM(TUTAR) TOPTHS,TH.ACIK FROM TAHSIL TH"
    " JOIN SICIL S ON(TH.TEKSICNO=S.TEKSICNO) ";

// Lists every non-aggregated column of kRows; ADI and SOYADI appear separately because ADSOY is an
// expression over them.
constexpr const char* kGroup =
    " GROUP BY TH.TEKSICNO,TH.MUKNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.BELGENO,TH.TARIH,S.TUR,ADI,SOYADI,"
    "KURUM,TH.THSTUR,TH.ACIK,TH.TUR";

// Names qualified (TEKSICNO is in both tables); the voucher and revenue
// type break ties so that a list reads the same every time.
const char* orderBy(ListOrder order) {
    switch (order) {
    case ListOrder::Subscriber: return " ORDER BY TH.MUKNO,TH.THSFISNO,TH.TUR";
    case ListOrder::Registry: return " ORDER BY TH.TEKSICNO,TH.THSFISNO,TH.TUR";
    case ListOrder::Receipt: return " ORDER BY TH.MAKNO,TH.BELGENO,TH.THSFISNO,TH.TUR";
    case ListOrder::Voucher: break;
    }
    // Voucher, and any value outside the enum, falls through to ordering by voucher number and
    // revenue type.
    return " ORDER BY TH.THSFISNO,TH.TUR";
}

// Ends in the bare column TH.THSTUR so that kNormal or kNormalAndInstalments completes the test;
// the fragment's sql then follows as it is, since it starts with " AND ".
constexpr const char* kCollectionsFrom =
    " FROM TAHSIL TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO) WHERE TH.VEZ='E' AND TH.THSTUR";
constexpr const char* kNormal = "='N'";
constexpr const char* kNormalAndInstalments = " IN ('N','T')";

// MIN and MAX over no rows give null, so an empty selection makes receiptRange return zeros rather
// than fail.
int intOrZero(const data::Statement& st, std::string_view name) { return st.isNull(name) ? 0 : st.integer(name); }

}  // namespace

QString listName(const QString& adsoy, const QString& kurum, const QString& acik) {
    // The dash is kept: a description "-X" gives "GENEL-X", whatever the name columns hold.
    if (acik.startsWith('-')) return QStringLiteral("GENEL") + acik;
    // A body has no first name and surname: its institution name instead.
    return adsoy.trimmed().isEmpty() ? kurum : adsoy;
}

QString DispatchRow::BILGI() const { return listName(ADSOY, KURUM, ACIK); }

std::vector<DispatchRow> dispatchRows(data::Transaction& tr, const Selection& s, ListOrder order) {
    const SqlFragment where = selectionConditions(s, kTH, All);
    // asWhere turns the fragment's leading " AND " into "WHERE " so that it sits between the join
    // and GROUP BY; an empty fragment adds nothing.
    data::Statement st(tr, kRows + where.asWhere() + kGroup + orderBy(order));
    where.bindTo(st);
    std::vector<DispatchRow> rows;
    while (st.next()) {
        // Positional aggregate initialization: the reads must follow DispatchRow's field order,
        // S.TUR going to STUR and the PTUR alias to the revenue type.
        rows.push_back({intOrZero(st, "TEKSICNO"), intOrZero(st, "MUKNO"), intOrZero(st, "THSFISNO"),
                        st.text("ODTUR"), intOrZero(st, "VEZNO"), intOrZero(st, "MAKNO"), intOrZero(st, "BELGENO"),
                        st.date("TARIH"), st.text("TUR"), st.text("ADSOY"), st.text("KURUM"), st.text("THSTUR"),
                        st.text("PTUR"), st.money("TOPTHS"), st.text("ACIK")});
    }
    return rows;
}

Money dispatchTotal(data::Transaction& tr, const Selection& s) {
    // Only THSTUR 'N' rows are summed, so voided or instalment vouchers shown in the row list stay
    // out of this total.
    const SqlFragment where = selectionConditions(s, kTH, Narrowing);
    data::Statement st(tr, std::string("SELECT SUM(TUTAR) TOPTHS") + kCollectionsFrom + kNormal + where.sql);
    where.bindTo(st);
    st.one();
    return st.money("TOPTHS");
}

PaymentTotals paymentTotals(data::Transaction& tr, const Selection& s, bool withInstalments) {
    const SqlFragment where = selectionConditions(s, kTH, Narrowing);
    // withInstalments swaps the kind test for IN ('N','T'); the grouping gives one result row per
    // ODTUR letter.
    data::Statement st(tr, std::string("SELECT ODTUR,SUM(TUTAR) TOPTHS") + kCollectionsFrom +
                               (withInstalments ? kNormalAndInstalments : kNormal) + where.sql + " GROUP BY ODTUR");
    where.bindTo(st);
    PaymentTotals totals;
    while (st.next()) totals[st.text("ODTUR")] += st.money("TOPTHS");
    return totals;
}

ReceiptRange receiptRange(data::Transaction& tr, const Selection& s) {
    // No desk-collection or marking test, and documentRange false, so a DocumentRange selection
    // adds no number condition and every voucher kind's receipt numbers count.
    const SqlFragment where =
        selectionConditions(s, kTH, RevenueType | Range | PaymentType | Desk | User, /*documentRange=*/false);
    // The maximum SERI stands for the whole range, so a single series is printed before both the
    // first and the last number.
    data::Statement st(tr, "SELECT MIN(TH.MAKNO) M1,MAX(TH.MAKNO) M2,MAX(SERI) S1,MIN(TARIH) TAR1,MAX(TARIH) TAR2"
                           " FROM TAHSIL TH " + where.asWhere());
    where.bindTo(st);
    st.one();
    return {intOrZero(st, "M1"), intOrZero(st, "M2"), st.text("S1"), st.date("TAR1"), st.date("TAR2")};
}

namespace {

std::vector<Choice> choices(data::Transaction& tr, const char* sql) {
    std::vector<Choice> out;
    data::Statement st(tr, sql);
    while (st.next()) out.push_back({st.text("NAME").trimmed(), st.integer("NUM")});
    return out;
}

}  // namespace

std::vector<Choice> deskChoices(data::Transaction& tr) {
    return choices(tr, "SELECT VEZNE NAME,VEZNO NUM FROM VEZNE ORDER BY VEZNE,VEZNO");
}

std::vector<Choice> userChoices(data::Transaction& tr) {
    return choices(tr, "SELECT ACIK NAME,HNO NUM FROM USERS ORDER BY ACIK,HNO");
}

QString paymentText(const QString& letter) {
    // The map is built on the first call; the lookup is exact and case-sensitive, so "n" gives an
    // empty text.
    static const std::map<QString, QString> texts = {
        {"N", "Nakit"},     {"B", "Banka"}, {"M", "Mahsup"},     {"K", "Kredi Kartı"},
        {"T", "Tahsildar"}, {"D", "Diğer"}, {"P", "Posta Çeki"}, {"W", "Internet"}};
    const auto found = texts.find(letter);
    return found == texts.end() ? QString() : found->second;
}

QString voucherKindText(const QString& thstur) {
    if (thstur == QLatin1String("N")) return QStringLiteral("Tahs");
    // "İ" is outside Latin-1, hence QStringLiteral here where "N" can use QLatin1String.
    if (thstur == QStringLiteral("İ")) return QStringLiteral("İpt");
    return thstur;
}

}  // namespace mrx::reports::dispatch
