/*
 * Reads one registry record's account from THKTHS for two views. AccountSummary groups the lines
 * by revenue type and year in one query and fetches a chosen row's lines on demand. AccountExtract
 * fills an accrual list and a collection list with two queries. Each load() clears its vectors
 * before reading, so calling it again replaces the rows instead of appending to them. Both classes
 * keep only the transaction and the record number, which every query binds as :SC.
 */
#include "reports/account_statement.h"

#include <QStringList>

namespace mrx::reports {

namespace {

// Every figure of the summary in one read of the record's lines. Sums over
// no line are 0, not NULL; types and years are ordered by year, then type.
constexpr const char* kSummary =
    "SELECT TUR,YIL,"
    " SUM(CASE WHEN THKFISNO>0 THEN TUTAR+KDV ELSE 0 END) THKTUT,"
    " SUM(CASE WHEN THKFISNO>0 AND THSFISNO>0 THEN TUTAR+KDV ELSE 0 END) THSTUT,"
    " SUM(CASE WHEN THKFISNO=0 AND THSFISNO>0 THEN TUTAR+KDV ELSE 0 END) LTHS,"
    " SUM(CASE WHEN THSFISNO>0 THEN GEC ELSE 0 END) LGEC"
    " FROM THKTHS WHERE TEKSICNO=:SC"
    " GROUP BY TUR,YIL HAVING COUNT(CASE WHEN THKFISNO>0 THEN 1 END)>0"
    " ORDER BY YIL,TUR";

// Every THKTHS line of one type and year, one output row per line. The LEFT JOINs keep a line that
// has no voucher, receipt or account row and leave those columns NULL. TAHSIL is joined only for a
// paid line (THSFISNO>0). THSTUT adds the surcharge GEC; THKTUT does not.
constexpr const char* kDetails =
    "SELECT T.THKFISNO,K.TARIH THKTAR,T.DONEM,H.YHADI,T.TUTAR+T.KDV THKTUT,T.MAKNO,S.TARIH THSTAR,"
    "T.TUTAR+T.KDV+T.GEC THSTUT,T.THSFISNO FROM THKTHS T"
    " LEFT JOIN TAHAK K ON (K.TUR=T.TUR AND K.THKFISNO=T.THKFISNO AND K.TEKSICNO=T.TEKSICNO)"
    " LEFT JOIN TAHSIL S ON (T.THSFISNO>0 AND S.THSFISNO=T.THSFISNO AND S.TUR=T.TUR AND S.MUKNO=T.MUKNO)"
    " LEFT JOIN HESKOD H ON (H.TUR=T.TUR AND H.YHKOD=T.YHKOD)"
    " WHERE T.TEKSICNO=:SC AND T.TUR=:TT AND T.YIL=:YL"
    " ORDER BY T.THKFISNO,T.DONEM,T.HARNO";

// One row per voucher, type, year, period and voucher date, summing the amount and VAT of its
// lines. The inner join drops lines whose voucher has no TAHAK row.
constexpr const char* kAccruals =
    "SELECT H.THKFISNO,H.TUR,H.YIL,H.DONEM,T.TARIH,SUM(H.TUTAR+H.KDV) TUTAR FROM THKTHS H"
    " JOIN TAHAK T ON (T.TEKSICNO=H.TEKSICNO AND T.TUR=H.TUR AND T.THKFISNO=H.THKFISNO)"
    " WHERE H.TEKSICNO=:SC AND H.THKFISNO>0"
    " GROUP BY H.THKFISNO,H.TUR,H.YIL,H.DONEM,T.TARIH"
    " ORDER BY H.YIL DESC,H.DONEM,T.TARIH,H.THKFISNO";

// One row per paid type, year, period, receipt number and date, summing amount, VAT and surcharge.
// The LEFT JOIN keeps a collection with no TAHSIL row, whose date is then NULL.
constexpr const char* kCollections =
    "SELECT H.TUR,H.YIL,H.DONEM,H.MAKNO,T.TARIH,SUM(H.TUTAR+H.KDV+H.GEC) TUTAR FROM THKTHS H"
    " LEFT JOIN TAHSIL T ON (T.THSFISNO=H.THSFISNO AND T.TUR=H.TUR AND T.MUKNO=H.MUKNO)"
    " WHERE H.TEKSICNO=:SC AND H.THSFISNO>0"
    " GROUP BY H.TUR,H.YIL,H.DONEM,H.MAKNO,T.TARIH"
    " ORDER BY H.TUR,H.YIL,H.DONEM,H.MAKNO";

// Reads a nullable integer column as 0 when it is NULL; for example, a line with no period gives
// DONEM 0.
int integerOrZero(const data::Statement& st, std::string_view name) {
    return st.isNull(name) ? 0 : st.integer(name);
}

}  // namespace

QString accountTypeName(const QString& tur) {
    static const QStringList names = {"Su Geliri",   "Emlak Geliri",   "Kira Geliri", "İlan Reklam",
                                      "Ç.T.Vergisi", "Genel Tahakkuk", "Sulama Suyu"};
    // Only a single character counts, and digitValue gives -1 for a non-digit. So "3" maps to
    // "Kira Geliri", while "0", "8", "12" or an empty code give an empty string.
    const int code = tur.size() == 1 ? tur.at(0).digitValue() : -1;
    return code >= 1 && code <= names.size() ? names.at(code - 1) : QString();
}

void AccountSummary::load() {
    rows_.clear();
    data::Statement st(tr_, kSummary);
    st.bind("SC", teksicno_);
    while (st.next()) {
        rows_.push_back({st.text("TUR"), st.text("YIL"), st.money("THKTUT"), st.money("THSTUT"), st.money("LTHS"),
                         st.money("LGEC")});
    }
}

// Adds only the accrued and collected figures of the loaded rows; LTHS and LGEC stay out. Before
// load(), both totals are the default Money.
AccountTotals AccountSummary::totals() const {
    AccountTotals totals;
    for (const AccountRow& row : rows_) {
        totals.STTHK += row.THKTUT;
        totals.STTHS += row.THSTUT;
    }
    return totals;
}

std::vector<AccountDetail> AccountSummary::details(const AccountRow& row) const {
    std::vector<AccountDetail> lines;
    data::Statement st(tr_, kDetails);
    st.bind("SC", teksicno_).bind("TT", row.TUR).bind("YL", row.YIL);
    while (st.next()) {
        // Whether a line is paid depends on the receipt number alone. An unpaid line gets MAKNO 0
        // and a default THSTUT, and its THSTAR is NULL because TAHSIL is joined only for paid
        // lines.
        const bool paid = integerOrZero(st, "THSFISNO") > 0;
        lines.push_back({integerOrZero(st, "THKFISNO"), st.date("THKTAR"), integerOrZero(st, "DONEM"),
                         st.text("YHADI").trimmed(), st.money("THKTUT"), paid ? integerOrZero(st, "MAKNO") : 0,
                         st.date("THSTAR"), paid ? st.money("THSTUT") : Money()});
    }
    return lines;
}

void AccountExtract::load() {
    accruals_.clear();
    collections_.clear();
    data::Statement accruals(tr_, kAccruals);
    accruals.bind("SC", teksicno_);
    while (accruals.next()) {
        // THKFISNO is read without a NULL check because kAccruals keeps only THKFISNO>0; DONEM may
        // still be NULL.
        accruals_.push_back({accruals.integer("THKFISNO"), accruals.text("TUR"), accruals.text("YIL"),
                             integerOrZero(accruals, "DONEM"), accruals.date("TARIH"), accruals.money("TUTAR")});
    }
    data::Statement collections(tr_, kCollections);
    collections.bind("SC", teksicno_);
    while (collections.next()) {
        collections_.push_back({collections.text("TUR"), collections.text("YIL"), integerOrZero(collections, "DONEM"),
                                integerOrZero(collections, "MAKNO"), collections.date("TARIH"),
                                collections.money("TUTAR")});
    }
}

Money AccountExtract::STTHK() const { return sumOfTUTAR(accruals_); }
Money AccountExtract::STTHS() const { return sumOfTUTAR(collections_); }

}  // namespace mrx::reports
