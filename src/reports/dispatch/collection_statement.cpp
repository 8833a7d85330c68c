/*
 * Reads the two collection statements. recordCollections sums one registry record's desk
 * collections per voucher from TAHSIL. subscriberCollections sums a water subscriber's lines from
 * THKTHS, joined to their collection and desk, then fills each voucher's paid periods from a
 * second read, periodsPaid. That read is keyed by voucher, registry and subscriber number. Both
 * subscriber queries are built from kSubscriberFrom plus subscriberConditions and bound with
 * bindSubscriberFilter, so they select the same lines.
 */
#include "reports/dispatch/collection_statement.h"

#include <map>
#include <tuple>

namespace mrx::reports::dispatch {

namespace {

// NULL integers read as 0; the LEFT JOINs below leave collection and desk columns NULL when no row
// matches.
int intOrZero(const data::Statement& st, std::string_view name) { return st.isNull(name) ? 0 : st.integer(name); }

// The voucher columns both statements read.
desk::CollectionRow voucherOf(const data::Statement& st) {
    // Each named column must be in the select list of every query that calls this; the values
    // follow CollectionRow's member order.
    return {intOrZero(st, "THSFISNO"), intOrZero(st, "MAKNO"), intOrZero(st, "BELGENO"), st.text("ODTUR"),
            st.date("TARIH"),          st.text("ACIK"),       st.text("THSTUR"),         st.money("TUTAR")};
}

// The conditions of the subscriber statement after "WHERE H.THSFISNO>0 AND
// H.TUR=1", shared by the list and its periods.
std::string subscriberConditions(const SubscriberStatementFilter& f) {
    std::string sql;
    // Each condition here has its parameter in bindSubscriberFilter under the same flag. Changing
    // one without the other leaves a parameter unbound or unused.
    if (!f.allRecords) sql += " AND H.TEKSICNO=:TSN";
    // The year is tested on the collection's T.TARIH, so when a year is set, a line with no
    // matching collection row drops out.
    if (f.year) sql += " AND EXTRACT(YEAR FROM T.TARIH)=:YY";
    if (!f.allSubscribers) sql += " AND H.MUKNO=:MK";
    return sql;
}

void bindSubscriberFilter(data::Statement& st, const SubscriberStatementFilter& f) {
    if (!f.allRecords) st.bind("TSN", f.teksicno);
    if (f.year) st.bind("YY", *f.year);
    if (!f.allSubscribers) st.bind("MK", f.subscriber);
}

// The LEFT JOINs keep lines whose collection or desk row is missing. Only lines with a collection
// voucher number and of type '1' are read.
constexpr const char* kSubscriberFrom =
    " FROM THKTHS H"
    " LEFT JOIN TAHSIL T ON H.THSFISNO=T.THSFISNO AND H.TEKSICNO=T.TEKSICNO AND T.TUR=H.TUR AND H.MUKNO=T.MUKNO"
    " LEFT JOIN VEZNE V ON V.VEZNO=T.VEZNO"
    " WHERE H.THSFISNO>0 AND H.TUR='1'";

using VoucherKey = std::tuple<int, int, int>;  // THSFISNO, TEKSICNO, MUKNO

// The periods of every voucher of the list in one read.
std::map<VoucherKey, QString> periodsPaid(data::Transaction& tr, const SubscriberStatementFilter& f) {
    data::Statement st(tr, std::string("SELECT H.THSFISNO,H.TEKSICNO,H.MUKNO,H.YIL,H.DONEM") + kSubscriberFrom +
                               subscriberConditions(f) +
                               " GROUP BY H.THSFISNO,H.TEKSICNO,H.MUKNO,H.YIL,H.DONEM"
                               " ORDER BY H.THSFISNO,H.TEKSICNO,H.MUKNO,H.YIL,H.DONEM");
    bindSubscriberFilter(st, f);
    std::map<VoucherKey, QString> periods;
    while (st.next()) {
        // The grouping and ORDER BY give each period once, in year then period order, appended as
        // "YIL/DONEM ". A voucher paying periods 1 and 2 of a year Y gets "Y/1 Y/2 ".
        periods[{st.integer("THSFISNO"), st.integer("TEKSICNO"), st.integer("MUKNO")}] +=
            st.text("YIL").trimmed() + '/' + QString::number(intOrZero(st, "DONEM")) + ' ';
    }
    return periods;
}

}  // namespace

std::vector<RecordCollection> recordCollections(data::Transaction& tr, int teksicno,
                                                const RecordStatementFilter& filter) {
    // Empty and "0" both mean every type, so neither adds the TUR condition.
    const bool typeChosen = !filter.revenueType.isEmpty() && filter.revenueType != QLatin1String("0");
    std::string sql =
        "SELECT TUR,THSFISNO,MAKNO,BELGENO,ODTUR,TARIH,ACIK,THSTUR,SUM(TUTAR) TUTAR FROM TAHSIL"
        " WHERE TEKSICNO=:TSNO AND VEZ='E'";
    if (typeChosen) sql += " AND TUR=:MK";
    if (filter.year) sql += " AND EXTRACT(YEAR FROM TARIH)=:YY";
    // Shows the highest voucher number first, with the types in order within one voucher.
    sql += " GROUP BY TUR,THSFISNO,MAKNO,BELGENO,ODTUR,TARIH,ACIK,THSTUR ORDER BY THSFISNO DESC,TUR";
    data::Statement st(tr, sql);
    // Each parameter is bound under the same test that added its condition to sql.
    st.bind("TSNO", teksicno);
    if (typeChosen) st.bind("MK", filter.revenueType);
    if (filter.year) st.bind("YY", *filter.year);
    std::vector<RecordCollection> rows;
    while (st.next()) {
        rows.push_back({voucherOf(st), st.text("TUR")});
    }
    return rows;
}

std::vector<SubscriberCollection> subscriberCollections(data::Transaction& tr,
                                                        const SubscriberStatementFilter& filter) {
    data::Statement st(tr, std::string("SELECT H.TEKSICNO,H.MUKNO,H.THSFISNO,H.MAKNO,H.BELGENO,T.ODTUR,T.TARIH,"
                                       "T.ACIK,T.THSTUR,T.VEZNO,V.VEZNE,SUM(H.TUTAR+H.KDV+H.GEC) TUTAR") +
                               kSubscriberFrom + subscriberConditions(filter) +
                               " GROUP BY H.TEKSICNO,H.MUKNO,H.THSFISNO,H.MAKNO,H.BELGENO,T.ODTUR,T.TARIH,T.ACIK,"
                               "T.THSTUR,T.VEZNO,V.VEZNE ORDER BY T.TARIH DESC,H.THSFISNO DESC");
    bindSubscriberFilter(st, filter);
    // The periods come from a separate statement, read in full into a map before this statement's
    // rows are walked.
    const std::map<VoucherKey, QString> periods = periodsPaid(tr, filter);
    std::vector<SubscriberCollection> rows;
    while (st.next()) {
        // VEZNO and VEZNE come from the joined collection and desk, and VEZNO reads 0 when there
        // is none.
        SubscriberCollection row{voucherOf(st), intOrZero(st, "TEKSICNO"), intOrZero(st, "MUKNO"),
                                 intOrZero(st, "VEZNO"), st.text("VEZNE"), {}};
        const auto found = periods.find({row.THSFISNO, row.TEKSICNO, row.MUKNO});
        // A voucher not found in the map keeps THKACIK empty.
        if (found != periods.end()) row.THKACIK = found->second;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace mrx::reports::dispatch
