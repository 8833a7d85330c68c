/*
 * Reads the accrual list per taxpayer, its grand total and the summary per revenue account from
 * THKTHS lines, and the accounts and years that fill the filter boxes. All three readers build
 * their conditions with taxpayerConditions, place them after the FROM as a WHERE, bind the values,
 * then walk the rows. The list groups by program type, registry record and subscriber and sorts by
 * the chosen order. The summary groups by account code and name, and sums its line and VAT totals
 * in C++ as it reads the rows.
 */
#include "reports/dispatch/taxpayer_accruals.h"

namespace mrx::reports::dispatch {

namespace {

// The lines drive the list: a registry record without a line under the
// filter has nothing to list.
constexpr const char* kRows =
    "SELECT H.TUR PRGTUR,H.TEKSICNO,H.MUKNO,S.TCKNO,S.TUR,ADI,SOYADI,BABA,KURUM,SUM(H.TUTAR)+SUM(H.KDV) TOPTHK"
    " FROM THKTHS H JOIN SICIL S ON(S.TEKSICNO=H.TEKSICNO) ";

// Lists every column of kRows that is not summed, so each row is one program type, registry record
// and subscriber.
constexpr const char* kGroup = " GROUP BY H.TUR,H.TEKSICNO,H.MUKNO,S.TCKNO,S.TUR,ADI,SOYADI,BABA,KURUM";

// ProgramType, and any value that is not listed, falls through to ordering by program type first.
const char* orderBy(TaxpayerOrder order) {
    switch (order) {
    case TaxpayerOrder::Subscriber: return " ORDER BY H.MUKNO,H.TEKSICNO,H.TUR";
    case TaxpayerOrder::Registry: return " ORDER BY H.TEKSICNO,H.MUKNO,H.TUR";
    case TaxpayerOrder::Name: return " ORDER BY ADI,SOYADI,H.TEKSICNO,H.MUKNO,H.TUR";
    case TaxpayerOrder::ProgramType: break;
    }
    return " ORDER BY H.TUR,H.TEKSICNO,H.MUKNO";
}

// A code without its account row is counted, unnamed.
constexpr const char* kAccounts =
    "SELECT TH.YHKOD,H.YHADI,SUM(TH.TUTAR) TOPTHK,SUM(TH.KDV) TOPKDV FROM THKTHS TH"
    " LEFT JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR) ";

// A NULL number column reads as 0, so a line without a registry or subscriber number is still
// listed.
int intOrZero(const data::Statement& st, std::string_view name) { return st.isNull(name) ? 0 : st.integer(name); }

}  // namespace

// The name is trimmed only for the test. Two empty parts give " ", so KURUM is shown. With ADI
// "Ali" and SOYADI empty, "Ali " is returned with its trailing space.
QString TaxpayerRow::BILGI() const {
    const QString name = ADI + ' ' + SOYADI;
    return name.trimmed().isEmpty() ? KURUM : name;
}

// Each chosen value adds " AND alias.COLUMN=:NAME" and its parameter together, so the parameters
// stay in the order of the conditions. Example: type "3" and period 5 give " AND H.TUR=:TU AND
// H.DONEM=:DN".
SqlFragment taxpayerConditions(const TaxpayerFilter& f, const std::string& alias) {
    SqlFragment out;
    const auto add = [&](const char* column, const char* name, SqlValue value) {
        out.sql += " AND " + alias + "." + column + "=:" + name;
        out.parameters.emplace_back(name, std::move(value));
    };
    if (!f.programType.isEmpty() && f.programType != QLatin1String("0")) add("TUR", "TU", f.programType);
    if (!f.account.isEmpty()) add("YHKOD", "ST", f.account);
    // A period of zero or below adds no condition, so every month is counted.
    if (f.period > 0) add("DONEM", "DN", f.period);
    // The line's year is text of four digits.
    if (f.year > 0) add("YIL", "YL", QString::number(f.year));
    return out;
}

std::vector<TaxpayerRow> taxpayerRows(data::Transaction& tr, const TaxpayerFilter& filter, TaxpayerOrder order) {
    // The conditions name kRows' alias H, so they narrow the lines before the grouping.
    const SqlFragment where = taxpayerConditions(filter, "H");
    data::Statement st(tr, kRows + where.asWhere() + kGroup + orderBy(order));
    where.bindTo(st);
    std::vector<TaxpayerRow> rows;
    while (st.next()) {
        rows.push_back({st.text("PRGTUR"), intOrZero(st, "TEKSICNO"), intOrZero(st, "MUKNO"), st.text("TCKNO"),
                        st.text("TUR"), st.text("ADI"), st.text("SOYADI"), st.text("BABA"), st.text("KURUM"),
                        st.money("TOPTHK")});
    }
    return rows;
}

// Uses the same join and conditions as taxpayerRows, but takes one ungrouped sum over the lines.
Money taxpayerTotal(data::Transaction& tr, const TaxpayerFilter& filter) {
    const SqlFragment where = taxpayerConditions(filter, "H");
    data::Statement st(tr, "SELECT SUM(H.TUTAR)+SUM(H.KDV) TOPTHK FROM THKTHS H JOIN SICIL S ON(S.TEKSICNO=H.TEKSICNO) " +
                               where.asWhere());
    where.bindTo(st);
    st.one();
    return st.money("TOPTHK");
}

// Uses the alias TH because kAccounts gives H to HESKOD. The join also matches H.TUR, so a code is
// named only by the account row of its own type.
AccountTotals accountTotals(data::Transaction& tr, const TaxpayerFilter& filter) {
    const SqlFragment where = taxpayerConditions(filter, "TH");
    data::Statement st(tr, kAccounts + where.asWhere() + " GROUP BY TH.YHKOD,H.YHADI ORDER BY TH.YHKOD,H.YHADI");
    where.bindTo(st);
    AccountTotals totals;
    while (st.next()) {
        AccountTotalRow row{st.text("YHKOD"), st.text("YHADI"), st.money("TOPTHK"), st.money("TOPKDV")};
        totals.STTOPTUT += row.TOPTHK;
        totals.STTOPKDV += row.TOPKDV;
        totals.rows.push_back(std::move(row));
    }
    return totals;
}

// Empty or "0" selects, as a text comparison, every account whose TUR sorts above '2', ordered by
// type and then code.
std::vector<RevenueAccount> revenueAccounts(data::Transaction& tr, const QString& programType) {
    const bool one = !programType.isEmpty() && programType != QLatin1String("0");
    data::Statement st(tr, one ? "SELECT YHKOD,YHADI FROM HESKOD WHERE TUR=:TT ORDER BY YHKOD"
                               : "SELECT YHKOD,YHADI FROM HESKOD WHERE TUR>'2' ORDER BY TUR,YHKOD");
    if (one) st.bind("TT", programType);
    std::vector<RevenueAccount> accounts;
    while (st.next()) accounts.push_back({st.text("YHKOD"), st.text("YHADI")});
    return accounts;
}

std::vector<int> accrualYears(data::Transaction& tr) {
    // The years come from TAHAK dates, not from the THKTHS lines the lists read. Rows without a
    // date are left out, so no NULL year is read.
    data::Statement st(tr, "SELECT DISTINCT EXTRACT(YEAR FROM TARIH) YIL FROM TAHAK WHERE TARIH IS NOT NULL ORDER BY 1");
    std::vector<int> years;
    while (st.next()) years.push_back(st.integer("YIL"));
    return years;
}

// Codes "1" to "7" index the texts from 0. Any other value, including text that is not a number,
// comes back unchanged.
QString programTypeText(const QString& tur) {
    static const char* const texts[] = {"Su", "Emlak", "Kira Gelirleri", "İlan / Reklam", "Ç.T.Vergisi",
                                        "Genel Tahakkuk", "Sulama Suyu"};
    bool ok = false;
    const int code = tur.toInt(&ok);
    return ok && code >= 1 && code <= 7 ? QString::fromUtf8(texts[code - 1]) : tur;
}

}  // namespace mrx::reports::dispatch
