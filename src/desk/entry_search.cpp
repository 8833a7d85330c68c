// The quick search and the hand-over values of the entry screen.
#include "desk/entry_queries.h"

namespace mrx::desk {

namespace {

// Fills TEKSICNO only when atMostOne reports a row; otherwise it stays unset, and bySubscriber
// reads that as "not found".
QuickSearchResult movedTo(data::Statement& st) {
    QuickSearchResult result;
    st.execute();
    if (st.atMostOne()) result.TEKSICNO = st.integer("TEKSICNO");
    return result;
}

}  // namespace

QuickSearchResult EntryQueries::bySubscriber(int mukno) {
    QuickSearchResult result;
    // In water mode the number is a subscription number (ABONENO). The record is reached through
    // ABONE, and the subscription's open debt is then checked.
    if (waterMode()) {
        data::Statement abone(tr_, "SELECT TEKSICNO FROM ABONE WHERE ABONENO=:M");
        result = movedTo(abone.bind("M", mukno));
        if (!result.TEKSICNO) {
            result.message = QStringLiteral("Abone Bulunamadı");
            return result;
        }
        result.MUKNO = mukno;
        // Debt is TUTAR plus KDV over the subscription's open rows of type '1' (THSFISNO=0) for
        // this record.
        data::Statement debt(tr_, "SELECT SUM(TUTAR)+SUM(KDV) BORC FROM THKTHS"
                                  " WHERE TUR='1' AND TEKSICNO=:TSN AND MUKNO=:M AND THSFISNO=0");
        debt.bind("TSN", *result.TEKSICNO).bind("M", mukno).execute();
        debt.one();
        // A subscriber with no debt still comes back with TEKSICNO and MUKNO set, together with
        // the message.
        if (debt.money("BORC").isZero()) result.message = QStringLiteral("Abonenin Borcu Bulunmamaktadır.");
        return result;
    }
    // One query gives both the count and the records to choose from.
    data::Statement st(tr_, "SELECT T.TEKSICNO,MAX(S.ADI) ADI,MAX(S.SOYADI) SOYADI FROM TAHAK T"
                            " LEFT JOIN SICIL S ON(S.TEKSICNO=T.TEKSICNO)"
                            " WHERE T.MUKNO=:M GROUP BY T.TEKSICNO ORDER BY T.TEKSICNO");
    st.bind("M", mukno).execute();
    while (st.next()) result.candidates.push_back({st.integer("TEKSICNO"), st.text("ADI"), st.text("SOYADI")});
    // Exactly one record is taken at once and the list emptied. With none or several, TEKSICNO
    // stays unset and the candidates are left, ordered by TEKSICNO, with names taken from SICIL
    // where it has a row.
    if (result.candidates.size() == 1) {
        result.TEKSICNO = result.candidates.front().TEKSICNO;
        result.candidates.clear();
    }
    return result;
}

QuickSearchResult EntryQueries::byRegistry(int teksicno) {
    data::Statement st(tr_, "SELECT TEKSICNO FROM SICIL WHERE TEKSICNO=:T");
    return movedTo(st.bind("T", teksicno));
}

QuickSearchResult EntryQueries::byIdentity(const QString& tckno) {
    // When several records share the identity number, the lowest TEKSICNO is taken, so movedTo
    // sees at most one row.
    data::Statement st(tr_, "SELECT FIRST 1 TEKSICNO FROM SICIL WHERE TCKNO=:T ORDER BY TEKSICNO");
    return movedTo(st.bind("T", tckno));
}

// The record's home address, or in water mode the subscription's.
AddressFields EntryQueries::address(int teksicno, int mukno) {
    if (waterMode()) {
        data::Statement st(tr_, "SELECT M.MAHALLE,C.CADDE,A.KAPI,A.APT,A.BNO,A.DAIRE FROM ABONE A"
                                " LEFT JOIN MAHALLE M ON(M.TUR='1' AND A.MKOD=M.MKOD)"
                                " LEFT JOIN CADDE C ON(C.TUR='1' AND A.CKOD=C.CKOD AND A.MKOD=C.MKOD)"
                                " WHERE A.ABONENO=:ABN");
        st.bind("ABN", mukno).execute();
        // No matching subscription gives empty fields.
        if (!st.atMostOne()) return {};
        return {st.text("MAHALLE"), st.text("CADDE"), st.text("KAPI"), st.text("APT"), st.text("BNO"),
                st.text("DAIRE")};
    }
    data::Statement st(tr_, "SELECT EMAH,ECAD,EKAPI,EAPT,EDAIRE FROM ADRES WHERE TEKSICNO=:TSN");
    st.bind("TSN", teksicno).execute();
    if (!st.atMostOne()) return {};
    // ADRES has no building number, so the BNO field stays empty here.
    return {st.text("EMAH"), st.text("ECAD"), st.text("EKAPI"), st.text("EAPT"), {}, st.text("EDAIRE")};
}

HandOver EntryQueries::handOver(int teksicno, int mukno, bool allSubscribers) {
    // TEKMUK is the reverse of allSubscribers. An address text is built only when the hand-over is
    // limited to one subscription; otherwise THSADRES stays empty.
    HandOver h{teksicno, mukno, !allSubscribers, {}};
    if (h.TEKMUK) h.THSADRES = addressText(address(teksicno, mukno));
    return h;
}

}  // namespace mrx::desk
