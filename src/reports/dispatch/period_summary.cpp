/*
 * Reads the open debts, THKTHS lines with THSFISNO 0, grouped per registry record, revenue type
 * and year, with amount plus VAT summed, and adds up the grand total while reading.
 */
#include "reports/dispatch/period_summary.h"

#include <QStringList>

namespace mrx::reports::dispatch {

namespace {

// The LEFT JOIN keeps lines with no SICIL record; their name columns then read as empty.
constexpr const char* kRows =
    "SELECT T.TEKSICNO,ADI,SOYADI,KURUM,S.TUR STUR,T.TUR,YIL,SUM(TUTAR+KDV) BORC FROM THKTHS T"
    " LEFT JOIN SICIL S ON(S.TEKSICNO=T.TEKSICNO)"
    " WHERE T.THSFISNO=0"
    " GROUP BY T.TEKSICNO,ADI,SOYADI,KURUM,S.TUR,T.TUR,YIL"
    " ORDER BY T.TEKSICNO,T.TUR,YIL";

}  // namespace

QString PeriodRow::BILGI() const {
    // Registry type "G" gives the trimmed first name and surname, any other type the institution
    // name.
    return STUR == QLatin1String("G") ? ADI.trimmed() + ' ' + SOYADI.trimmed() : KURUM.trimmed();
}

PeriodSummary readPeriodSummary(data::Transaction& tr) {
    PeriodSummary summary;
    data::Statement st(tr, kRows);
    while (st.next()) {
        summary.rows.push_back({st.integer("TEKSICNO"), st.text("ADI"), st.text("SOYADI"), st.text("KURUM"),
                                st.text("STUR"), st.text("TUR"), st.text("YIL"), st.money("BORC")});
        // The rows cover every open line: their sum is the grand total.
        summary.STTOPTUT += summary.rows.back().BORC;
    }
    return summary;
}

QString periodTypeText(const QString& tur) {
    static const QStringList texts = {"Su", "Emlak", "Kira", "Reklam", "Çtv", "Gtt"};
    // Only a single digit from 1 to 6 gives a text, for example "2" gives "Emlak"; "0", "7" or a
    // longer code gives an empty text.
    const int code = tur.size() == 1 ? tur.at(0).digitValue() : -1;
    return code >= 1 && code <= texts.size() ? texts.at(code - 1) : QString();
}

}  // namespace mrx::reports::dispatch
