/*
 * Builds the accrual dispatch list, its total and its summary by revenue account from SQL over the
 * accrual tables. Every query narrows its rows with selectionConditions and AccrualNarrowing.
 * accrualRows and accrualTotal read the voucher headers under alias TH, joined to the registry, so
 * the total covers the same vouchers as the rows. readAccrualSummary reads the lines of the
 * selected vouchers through the header alias HK. The remaining functions turn a screen index or a
 * stored type code into the text that is shown.
 */
#include "reports/dispatch/accrual_list.h"

#include <map>

#include "reports/dispatch/dispatch_list.h"

namespace mrx::reports::dispatch {

const QString kAccrualMismatch = QStringLiteral("DİKKAT! İrsaliye ile İcmal birbirini tutmamaktadır..");

namespace {

// Alias under which selectionConditions qualifies its columns for the list and total queries.
const Target kTH{"TH"};

// Gives one row per voucher: every selected column except the summed TUTAR is in kGroup, so a
// voucher's lines collapse into TOPTHK. PTUR is the header's revenue type and TUR the registry's.
constexpr const char* kRows =
    "SELECT TH.TUR PTUR,TH.TEKSICNO,TH.MUKNO,TH.THKFISNO,TH.TARIH,S.TUR,ADI||' '||SOYADI ADSOY,KURUM,"
    "SUM(TUTAR) TOPTHK,TH.ACIK FROM TAHAK TH JOIN SICIL S ON(TH.TEKSICNO=S.TEKSICNO) ";

// Must name every non-aggregate column of kRows; a column added there and not here makes the query
// fail.
constexpr const char* kGroup = " GROUP BY TH.TUR,TH.TEKSICNO,TH.MUKNO,TH.THKFISNO,TH.TARIH,S.TUR,ADI,SOYADI,KURUM,TH.ACIK";

// Names qualified (TEKSICNO and TUR are in both tables); the voucher and
// revenue type break ties so that a list reads the same every time.
const char* orderBy(AccrualOrder order) {
    switch (order) {
    case AccrualOrder::Subscriber: return " ORDER BY TH.MUKNO,TH.THKFISNO,TH.TUR";
    case AccrualOrder::Registry: return " ORDER BY TH.TEKSICNO,TH.THKFISNO,TH.TUR";
    // Voucher breaks out to the shared return below, which also catches any value outside the
    // enum.
    case AccrualOrder::Voucher: break;
    }
    return " ORDER BY TH.THKFISNO,TH.TUR,TH.TEKSICNO";
}

// The lines meet their voucher by its key; the subscriber of a line does
// not have to be its header's, and a code without its account row still
// counts (unnamed).
constexpr const char* kSummary =
    "SELECT TH.TUR,TH.YHKOD,H.YHADI,H.HKOD,SUM(TH.TUTAR) TUTAR,SUM(TH.KDV) KDV FROM TAHAK HK"
    " JOIN THKTHS TH ON(HK.TEKSICNO=TH.TEKSICNO AND HK.THKFISNO=TH.THKFISNO AND HK.TUR=TH.TUR)"
    " LEFT JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
    " WHERE TH.THKFISNO>0";

constexpr const char* kSummaryGroup = " GROUP BY TH.TUR,TH.YHKOD,H.YHADI,H.HKOD ORDER BY TH.TUR,TH.YHKOD";

// A NULL integer column reads as 0, so a header without a subscriber number still yields a row.
int intOrZero(const data::Statement& st, std::string_view name) { return st.isNull(name) ? 0 : st.integer(name); }

}  // namespace

// Index 1 gives a date range and 2 a voucher range; 0 and any other value fall back to a daily
// list.
ReportType accrualReportType(int index) {
    switch (index) {
    case 1: return ReportType::DateRange;
    case 2: return ReportType::VoucherRange;
    default: break;
    }
    return ReportType::Daily;
}

QString AccrualRow::BILGI() const { return listName(ADSOY, KURUM, ACIK); }

std::vector<AccrualRow> accrualRows(data::Transaction& tr, const Selection& s, AccrualOrder order) {
    // kRows has no WHERE of its own, so the fragment goes in through asWhere. Its parameters are
    // bound from the same fragment once the statement exists.
    const SqlFragment where = selectionConditions(s, kTH, AccrualNarrowing);
    data::Statement st(tr, kRows + where.asWhere() + kGroup + orderBy(order));
    where.bindTo(st);
    std::vector<AccrualRow> rows;
    // Rows arrive in the SQL order that orderBy chose; nothing is sorted here.
    while (st.next()) {
        rows.push_back({st.text("PTUR"), intOrZero(st, "TEKSICNO"), intOrZero(st, "MUKNO"), intOrZero(st, "THKFISNO"),
                        st.date("TARIH"), st.text("TUR"), st.text("ADSOY"), st.text("KURUM"), st.money("TOPTHK"),
                        st.text("ACIK")});
    }
    return rows;
}

Money accrualTotal(data::Transaction& tr, const Selection& s) {
    // Uses the same join and conditions as accrualRows but without grouping, so the result is the
    // sum of the rows' TOPTHK.
    const SqlFragment where = selectionConditions(s, kTH, AccrualNarrowing);
    data::Statement st(tr, "SELECT SUM(TUTAR) TOPTHK FROM TAHAK TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO) " +
                               where.asWhere());
    where.bindTo(st);
    st.one();
    return st.money("TOPTHK");
}

bool AccrualSummary::agreesWith(Money listTotal) const {
    // Both sides go through formatMoney, so amounts that differ only below the shown precision
    // count as agreeing.
    return formatMoney(listTotal) == formatMoney(STTHKTOP);
}

AccrualSummary readAccrualSummary(data::Transaction& tr, const Selection& s) {
    // Conditions are qualified with HK, the voucher header in kSummary, and appended as where.sql
    // because kSummary already ends in its own WHERE.
    const SqlFragment where = selectionConditions(s, Target{"HK"}, AccrualNarrowing);
    data::Statement st(tr, kSummary + where.sql + kSummaryGroup);
    where.bindTo(st);
    AccrualSummary summary;
    while (st.next()) {
        AccrualSummaryRow row{st.text("TUR"), st.text("YHKOD"), st.text("YHADI"), st.text("HKOD"),
                              st.money("TUTAR"), st.money("KDV")};
        // Totals build up while reading. For a row with TUTAR 100.00 and KDV 18.00, STTUTAR grows
        // by 100.00, STKDV by 18.00 and STTHKTOP by TOPTHK(), 118.00.
        summary.STTUTAR += row.TUTAR;
        summary.STKDV += row.KDV;
        summary.STTHKTOP += row.TOPTHK();
        summary.rows.push_back(std::move(row));
    }
    return summary;
}

QString summaryTypeText(const QString& tur) {
    static const char* const texts[] = {"Su", "Eml", "Kir", "İln", "Çtv", "Gen"};
    bool ok = false;
    const int code = tur.toInt(&ok);
    // Only a whole number from 1 to 6 picks a text, as texts[code - 1]: "3" gives "Kir", while "7"
    // or "A" come back unchanged.
    return ok && code >= 1 && code <= 6 ? QString::fromUtf8(texts[code - 1]) : tur;
}

QString accrualTypeText(const QString& tur) {
    static const std::map<QString, QString> texts = {
        {"3", "Kira"}, {"4", "Reklam"}, {"5", "Ç.T.V"}, {"6", "G.T.T"}, {"7", "Sulama"}};
    // A code missing from the map, such as "1", is returned as stored.
    const auto found = texts.find(tur);
    return found == texts.end() ? tur : found->second;
}

}  // namespace mrx::reports::dispatch
