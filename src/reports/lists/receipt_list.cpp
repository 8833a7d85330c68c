/*
 * Reads the receipt list by turning the request into a dispatch selection and building one
 * condition fragment on the TAHSIL alias TH. That fragment drives both a grouped row query and a
 * separate sum query, so the rows and their total always share a filter. receiptsOf stands apart:
 * it reads a day's lowest and highest positive receipt numbers.
 */
#include "reports/lists/receipt_list.h"

#include <string>

namespace mrx::reports::lists {

namespace {

// The desk's collections of the revenue type, the range and the desk.
constexpr unsigned kConditions = dispatch::DeskCollections | dispatch::RevenueType | dispatch::Range | dispatch::Desk;

// Each collection is joined to its registry record for the name and institution, and TUTAR is
// summed per group, so a voucher's revenue types fold into one row.
constexpr const char* kRows =
    "SELECT TH.TEKSICNO,TH.MUKNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.TARIH,S.TUR,"
    "ADI||' '||SOYADI ADSOY,KURUM,TH.THSTUR,SUM(TUTAR) TOPTHS,TH.ACIK FROM TAHSIL TH"
    " JOIN SICIL S ON(TH.TEKSICNO=S.TEKSICNO) ";

// The voucher breaks ties between equal receipt numbers (documents carry 0),
// so that the list reads the same every time.
constexpr const char* kGroupAndOrder =
    " GROUP BY TH.TEKSICNO,TH.MUKNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.TARIH,S.TUR,ADI,SOYADI,KURUM,"
    "TH.THSTUR,TH.ACIK ORDER BY TH.MAKNO,TH.THSFISNO,TH.MUKNO";

// Turns a NULL column into 0, for example MIN and MAX over no rows in receiptsOf.
int intOrZero(const data::Statement& st, std::string_view name) { return st.isNull(name) ? 0 : st.integer(name); }

}  // namespace

dispatch::Selection receiptSelection(const ReceiptListRequest& request) {
    dispatch::Selection s;
    s.type = dispatch::ReportType::ReceiptRange;
    s.number1 = request.first;
    s.number2 = request.last;
    s.year = request.year;
    s.revenueType = request.APTUR;
    s.deskMode = request.deskMode;
    s.desk = request.VEZNO;
    return s;
}

ReceiptList readReceiptList(data::Transaction& tr, const ReceiptListRequest& request) {
    const dispatch::SqlFragment where =
        dispatch::selectionConditions(receiptSelection(request), dispatch::Target{"TH"}, kConditions);
    ReceiptList list;
    // asWhere places the conditions after the join, and the fragment's values have to be bound to
    // every statement built from it, here st and total.
    data::Statement st(tr, kRows + where.asWhere() + kGroupAndOrder);
    where.bindTo(st);
    while (st.next()) {
        // The 0 after MAKNO and the empty QString() are the dispatch row's fields this list leaves
        // blank, since the query reads no such columns.
        list.rows.push_back({intOrZero(st, "TEKSICNO"), intOrZero(st, "MUKNO"), intOrZero(st, "THSFISNO"),
                             st.text("ODTUR"), intOrZero(st, "VEZNO"), intOrZero(st, "MAKNO"), 0, st.date("TARIH"),
                             st.text("TUR"), st.text("ADSOY"), st.text("KURUM"), st.text("THSTUR"), QString(),
                             st.money("TOPTHS"), st.text("ACIK")});
    }
    // Runs as an ungrouped query with the same conditions, so it sums exactly the collections
    // behind the rows.
    data::Statement total(tr, "SELECT SUM(TUTAR) TOPTHS FROM TAHSIL TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO) " +
                                  where.asWhere());
    where.bindTo(total);
    total.one();
    list.STTOPTHS = total.money("TOPTHS");
    return list;
}

DayReceipts receiptsOf(data::Transaction& tr, const QDate& day) {
    // MAKNO>0 skips collections without a receipt number; with no match both MIN and MAX are NULL,
    // which intOrZero reads as 0.
    data::Statement st(tr, "SELECT MIN(MAKNO) ILK,MAX(MAKNO) SON FROM TAHSIL WHERE TARIH=:TT AND MAKNO>0");
    st.bind("TT", day).one();
    return {intOrZero(st, "ILK"), intOrZero(st, "SON")};
}

}  // namespace mrx::reports::lists
