/*
 * Reads the open property-tax lines (revenue type '2', accrued and not yet settled) into ParcelRow
 * values and looks up a taxpayer's owner name. readParcelDebts extends one query with the optional
 * filters, binds only the parameters it added, and fills each row's owner, overdue mark and
 * surcharge while keeping the running totals. ownerName gives both readers the same name rule.
 */
#include "reports/debts/parcel_debts.h"

#include <string>

namespace mrx::reports::debts {

namespace {

// The open property-tax lines with their account, their declaration (by
// the subscriber and the declaration number the line names) and their
// registry record.
constexpr const char* kLines =
    "SELECT TH.TUR,TH.MUKNO,TH.YIL,TH.DONEM,TH.VTAR,TH.YHKOD,H.YHADI,TH.TUTAR,TH.KDV,B.EMTUR,B.PARSEL,"
    "S.ADI,S.SOYADI,S.KURUM FROM THKTHS TH"
    " LEFT JOIN HESKOD H ON H.TUR=TH.TUR AND H.YHKOD=TH.YHKOD"
    " LEFT JOIN BEYAN B ON B.MUKNO=TH.MUKNO AND B.BHARNO=TH.ILGNO"
    " LEFT JOIN SICIL S ON S.TEKSICNO=TH.TEKSICNO"
    " WHERE TH.TUR='2' AND TH.THKFISNO>0 AND TH.THSFISNO=0";

// Gives an empty Surcharge for a line without a due date or one not yet past due; otherwise
// GECIKMEBEDELI on the principal TUTAR alone, from the due date to now.
Surcharge lineSurcharge(const SurchargeRules& rules, const ParcelRow& row, DateTime now) {
    if (!row.VTAR.isValid()) return {};
    const DateTime due = DateTime::of(row.VTAR);
    if (!(now > due)) return {};
    return GECIKMEBEDELI(rules, row.TUR, row.YHKOD, row.TUTAR, due, now, now);
}

}  // namespace

QString ownerName(const QString& adi, const QString& soyadi, const QString& kurum) {
    // Blank parts drop out: ("Ali ", "", "X") gives "Ali". Both blank leave " ", which trims to
    // empty, so the institution name KURUM is used.
    const QString person = (adi.trimmed() + ' ' + soyadi.trimmed()).trimmed();
    return person.isEmpty() ? kurum.trimmed() : person;
}

ParcelDebts readParcelDebts(data::Transaction& tr, const ParcelFilter& filter, const SurchargeRules& rules,
                            DateTime now) {
    std::string sql = kLines;
    // Each condition here is added under the same test as its bind below, so the two must change
    // together.
    if (filter.MUKNO > 0) sql += " AND TH.MUKNO=:MN";
    if (!filter.PARSEL.isEmpty()) sql += " AND B.PARSEL STARTING WITH :PARS";
    // The order goes last because the filters above are added to the WHERE clause.
    sql += " ORDER BY B.PARSEL,TH.YIL,TH.DONEM,TH.MUKNO,TH.VTAR";
    data::Statement st(tr, sql);
    if (filter.MUKNO > 0) st.bind("MN", filter.MUKNO);
    if (!filter.PARSEL.isEmpty()) st.bind("PARS", filter.PARSEL);
    ParcelDebts debts;
    while (st.next()) {
        ParcelRow r;
        r.TUR = st.text("TUR");
        r.MUKNO = st.integer("MUKNO");
        r.YIL = st.text("YIL");
        // A null period reads as 0, so YILDONEM shows e.g. "2025/0".
        r.DONEM = st.isNull("DONEM") ? 0 : st.integer("DONEM");
        r.VTAR = st.date("VTAR");
        r.YHKOD = st.text("YHKOD");
        r.YHADI = st.text("YHADI");
        r.TUTAR = st.money("TUTAR");
        r.KDV = st.money("KDV");
        r.EMTUR = st.text("EMTUR");
        r.PARSEL = st.text("PARSEL");
        r.BILGI = ownerName(st.text("ADI"), st.text("SOYADI"), st.text("KURUM"));
        // This is the same test as lineSurcharge's now > due, so a line marked "V.G." is one that
        // can bear a surcharge.
        if (r.VTAR.isValid() && DateTime::of(r.VTAR) < now) r.VG = QStringLiteral("V.G.");
        r.GEC = lineSurcharge(rules, r, now).fee;
        // STTHK adds TUTAR + KDV, while the surcharge is reckoned on TUTAR alone.
        debts.STTHK += r.BORC();
        debts.STGEC += r.GEC;
        debts.rows.push_back(std::move(r));
    }
    return debts;
}

std::optional<QString> taxpayerName(data::Transaction& tr, int mukno) {
    data::Statement st(tr,
                       "SELECT FIRST 1 ADI,SOYADI,KURUM FROM SICIL S JOIN MUKELLEF M ON M.TEKSICNO=S.TEKSICNO"
                       " WHERE M.MUKNO=:MN ORDER BY S.TEKSICNO");
    st.bind("MN", mukno);
    // FIRST 1 with ORDER BY gives the lowest registry number when a taxpayer has several.
    if (!st.atMostOne()) return std::nullopt;
    return ownerName(st.text("ADI"), st.text("SOYADI"), st.text("KURUM"));
}

}  // namespace mrx::reports::debts
