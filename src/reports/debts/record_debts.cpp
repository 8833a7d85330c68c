/*
 * Builds the registry-record debt list: open lines joined to their record, grouped per record with
 * balance and line count, kept by a HAVING clause drawn from the amount bounds. listed() assembles
 * the text that rows and debtTotal share, so the total sums the same groups the list shows. Both
 * bind the filter's parameters first, then the bounds. rows can add surcharges keyed by record
 * alone.
 */
#include "reports/debts/record_debts.h"

namespace mrx::reports::debts {

const QString kUndefinedRecord = QStringLiteral("--------TANIMSIZ SİCİL--------");

namespace {

constexpr const char* kRecordRows =
    "SELECT S.TEKSICNO,S.ADI,S.SOYADI,S.BABA,S.TCKNO,SUM(TH.TUTAR+TH.KDV) BAKIYE,COUNT(*) SATIR FROM THKTHS TH"
    " JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO) WHERE TH.THSFISNO=0";

constexpr const char* kRecordGroup = " GROUP BY S.TEKSICNO,S.ADI,S.SOYADI,S.BABA,S.TCKNO";

// Registry, and any unknown value, orders by the record number, which also breaks ties in the name
// orders.
const char* orderBy(RecordDebtOrder order) {
    switch (order) {
    case RecordDebtOrder::Name: return " ORDER BY S.ADI,S.SOYADI,S.TEKSICNO";
    case RecordDebtOrder::Surname: return " ORDER BY S.SOYADI,S.ADI,S.TEKSICNO";
    case RecordDebtOrder::Registry: break;
    }
    return " ORDER BY S.TEKSICNO";
}

// The balance condition of the bounds, the amounts bound as parameters.
std::string having(const BalanceBounds& b) {
    // The second bound is tested first: (0, 500) lists balances from 0 to 500. When the first
    // exceeds the second, BETWEEN matches nothing.
    if (b.second > Money()) return " HAVING SUM(TH.TUTAR+TH.KDV) BETWEEN :TUT1 AND :TUT2";
    if (b.first > Money()) return " HAVING SUM(TH.TUTAR+TH.KDV)>=:TUT1";
    // Both bounds at 0 keep only records that still owe.
    return " HAVING SUM(TH.TUTAR+TH.KDV)>0";
}

// Binds only the parameters that having() put in the text, under the same tests in the same order.
void bindBounds(data::Statement& st, const BalanceBounds& b) {
    if (b.second > Money()) {
        st.bind("TUT1", b.first).bind("TUT2", b.second);
    } else if (b.first > Money()) {
        st.bind("TUT1", b.first);
    }
}

// The grouped rows of the filter and bounds, without their order.
std::string listed(const DebtFilter& filter, const BalanceBounds& bounds) {
    return kRecordRows + lineConditions(filter).sql + kRecordGroup + having(bounds);
}

}  // namespace

QString RecordDebtRow::BILGI() const {
    // A blank name and surname give the undefined-record text; otherwise the untrimmed parts are
    // joined with one space.
    return ADI.trimmed().isEmpty() && SOYADI.trimmed().isEmpty() ? kUndefinedRecord : ADI + ' ' + SOYADI;
}

std::optional<std::vector<RecordDebtRow>> RecordDebtList::rows(const DebtFilter& filter, const BalanceBounds& bounds,
                                                               RecordDebtOrder order, bool surcharge,
                                                               const print::Progress& progress) {
    data::Statement st(tr_, listed(filter, bounds) + orderBy(order));
    lineConditions(filter).bindTo(st);
    bindBounds(st, bounds);
    std::vector<RecordDebtRow> out;
    while (st.next()) {
        // The positional order follows RecordDebtRow: GEC stays empty until the surcharge read,
        // and lines takes the group's count.
        out.push_back({st.integer("TEKSICNO"), st.text("ADI"), st.text("SOYADI"), st.text("BABA"), st.text("TCKNO"),
                       st.money("BAKIYE"), {}, st.integer("SATIR")});
    }
    // A line of an instalment plan bears no surcharge on this list.
    const LineSelection lines{"TH.THSFISNO=0 AND (TH.TAKFISNO IS NULL OR TH.TAKFISNO=0)", lineConditions(filter),
                              KeyRecord};
    // Instalment lines are read for the balance but left out of the surcharge read, so the row's
    // line count is only an upper bound for progress. A stopped read returns nothing and drops the
    // rows read.
    if (surcharge && !addSurcharges(out, lines, progress)) return std::nullopt;
    return out;
}

Money RecordDebtList::debtTotal(const DebtFilter& filter, const BalanceBounds& bounds) {
    // The same grouped and bounded text as a subquery, so its sum is the sum of the listed
    // balances.
    data::Statement st(tr_, "SELECT SUM(BAKIYE) BAKIYE FROM (" + listed(filter, bounds) + ") R");
    lineConditions(filter).bindTo(st);
    bindBounds(st, bounds);
    st.one();
    return st.money("BAKIYE");
}

}  // namespace mrx::reports::debts
