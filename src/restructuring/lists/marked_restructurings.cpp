/*
 * Reads and cancels restructuring markers on the accrual lines of kMarkedYear; a marked line is
 * one whose TAK ends in "Tk". readMarkedList gives one row per record and accrual date with its
 * total and paid part, plus grand totals, and rowOfRecord finds a record's first row in it.
 * readMarkedDetail gives a record's identity and its marked lines with their status. cancelMarked
 * writes on the given transaction and then commits or rolls back retaining, so the caller's
 * transaction stays open.
 */
#include "restructuring/lists/marked_restructurings.h"

#include "session/registry_name.h"

namespace mrx::restructuring {

namespace {

// A marked line (THKTHS aliased H) of year :YL.
constexpr const char* kMarked = "H.YIL=:YL AND H.TAK LIKE '%Tk'";

}  // namespace

// Only lines with a collection voucher (THSFISNO above 0) count as paid, and TSAY is the highest
// DONEM in the group; lines with no TAHAK match group under a null date.
std::string markedListSql() {
    // The lines grouped by record and accrual date with their paid part and
    // highest instalment in the same pass, then named by one join.
    return std::string("SELECT L.TEKSICNO,L.TARIH,L.TUTAR,L.ODENEN,L.TSAY,") + session::kRegistryNameColumns +
           " FROM (SELECT H.TEKSICNO,T.TARIH,SUM(H.TUTAR+H.KDV) TUTAR,"
           "SUM(IIF(H.THSFISNO>0,H.TUTAR+H.KDV,0)) ODENEN,MAX(H.DONEM) TSAY FROM THKTHS H"
           " LEFT JOIN TAHAK T ON(T.TEKSICNO=H.TEKSICNO AND T.THKFISNO=H.THKFISNO AND T.TUR=H.TUR) WHERE " +
           kMarked +
           " GROUP BY H.TEKSICNO,T.TARIH) L LEFT JOIN SICIL S ON(S.TEKSICNO=L.TEKSICNO)"
           " ORDER BY L.TEKSICNO,L.TARIH";
}

// debt and paid add up every row read; with no rows, the list stays empty and its totals stay as
// constructed.
MarkedList readMarkedList(data::Transaction& tr) {
    data::Statement st(tr, markedListSql());
    st.bind("YL", kMarkedYear);
    MarkedList list;
    while (st.next()) {
        MarkedRow r{st.integer("TEKSICNO"), st.date("TARIH"),  st.money("TUTAR"),
                    st.money("ODENEN"),     st.integer("TSAY"), session::BILGI(st)};
        list.debt += r.TUTAR;
        list.paid += r.ODENEN;
        list.rows.push_back(std::move(r));
    }
    return list;
}

// Returns the first row of the record, or -1 when it has none; a record may have several rows, one
// per accrual date.
int rowOfRecord(const std::vector<MarkedRow>& rows, int TEKSICNO) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].TEKSICNO == TEKSICNO) return static_cast<int>(i);
    return -1;
}

QString cancelMarked(data::Transaction& tr, int TEKSICNO) {
    try {
        // Only lines still unpaid in the write itself lose their marker.
        data::Statement st(tr,
                           "UPDATE THKTHS SET ETAK=TAK,TAK='' WHERE TEKSICNO=:TSC AND YIL=:YL AND THSFISNO=0"
                           " AND TAK LIKE '%Tk'");
        // ETAK keeps the marker each line had before TAK is cleared; paid lines keep their marker.
        const std::int64_t changed = st.bind("TSC", TEKSICNO).bind("YL", kMarkedYear).execute(tr);
        // With no unpaid marked line there is nothing to keep, so the empty write is rolled back
        // and the not-unpaid message is returned instead of the cancelled one.
        if (changed == 0) {
            tr.rollbackRetaining();
            return QString::fromUtf8(kMarkedNothingUnpaid);
        }
        tr.commitRetaining();
    } catch (const data::DbError&) {
        // A failure rolls back retaining and is passed on to the caller.
        tr.rollbackRetaining();
        throw;
    }
    return QString::fromUtf8(kMarkedCancelled);
}

// A paid line reads "Ödendi" whatever its due date. An unpaid line whose valid due date is before
// today reads "V.Geçmiş", e.g. due on the 1st when today is the 2nd. Anything else gives an empty
// status.
QString lineStatus(int THSFISNO, const QDate& VTAR, const QDate& today) {
    if (THSFISNO != 0) return QStringLiteral("Ödendi");
    if (VTAR.isValid() && VTAR < today) return QStringLiteral("V.Geçmiş");
    return {};
}

MarkedDetail readMarkedDetail(data::Transaction& tr, int TEKSICNO, const QDate& today) {
    MarkedDetail d;
    d.panel.TEKSICNO = TEKSICNO;
    data::Statement who(tr, std::string("SELECT S.BABA,S.TCKNO,") + session::kRegistryNameColumns +
                                " FROM SICIL S WHERE S.TEKSICNO=:TS");
    who.bind("TS", TEKSICNO);
    // With no SICIL row, the panel keeps only the record number.
    if (who.atMostOne()) {
        d.panel.BILGI = session::BILGI(who);
        d.panel.BABA = who.text("BABA").trimmed();
        d.panel.TCKNO = who.text("TCKNO").trimmed();
    }
    data::Statement st(tr, std::string("SELECT H.THKFISNO,H.VTAR,H.DONEM,H.YHKOD,H.THSFISNO,K.YHADI,"
                                       "H.TUTAR+H.KDV TUTAR FROM THKTHS H"
                                       " LEFT JOIN HESKOD K ON(H.TUR=K.TUR AND H.YHKOD=K.YHKOD)"
                                       " WHERE H.TEKSICNO=:TS AND ") +
                               kMarked + " ORDER BY H.DONEM,H.YHKOD");
    // Lines come in instalment and account-code order, and each adds to d.total.
    st.bind("TS", TEKSICNO).bind("YL", kMarkedYear);
    while (st.next()) {
        MarkedLine l{st.integer("THKFISNO"), st.date("VTAR"),  st.integer("DONEM"),  st.text("YHKOD").trimmed(),
                     st.integer("THSFISNO"), st.text("YHADI").trimmed(), st.money("TUTAR"), {}};
        l.status = lineStatus(l.THSFISNO, l.VTAR, today);
        d.total += l.TUTAR;
        d.lines.push_back(std::move(l));
    }
    return d;
}

}  // namespace mrx::restructuring
