// The quick search, the details panel and the hand-over values of the
// entry screen.
#include "desk/entry/entry_queries.h"

#include <optional>
#include <string_view>

#include "common/datetime.h"

namespace mrx::desk {

namespace {

// TEKSICNO is set only when atMostOne() reports a row; otherwise it stays empty and the list does
// not move.
QuickSearchResult movedTo(data::Statement& st) {
    QuickSearchResult result;
    st.execute();
    if (st.atMostOne()) result.TEKSICNO = st.integer("TEKSICNO");
    return result;
}

}  // namespace

QuickSearchResult EntryQueries::bySubscriber(int mukno) {
    QuickSearchResult result;
    if (waterMode()) {
        data::Statement abone(tr_, "SELECT TEKSICNO FROM ABONE WHERE ABONENO=:M");
        // In water mode ABONE maps the subscriber number directly to its registry record.
        result = movedTo(abone.bind("M", mukno));
        if (!result.TEKSICNO) {
            result.message = QStringLiteral("Abone Bulunamadı");
            return result;
        }
        result.MUKNO = mukno;
        // Only open (THSFISNO=0) water lines, revenue type "1", of this subscriber count toward
        // the debt.
        data::Statement debt(tr_, "SELECT SUM(TUTAR)+SUM(KDV) BORC FROM THKTHS"
                                  " WHERE TUR='1' AND TEKSICNO=:TSN AND MUKNO=:M AND THSFISNO=0");
        debt.bind("TSN", *result.TEKSICNO).bind("M", mukno).execute();
        debt.one();
        // The no-debt message is informational only; TEKSICNO and MUKNO are still returned, so the
        // list moves anyway.
        if (debt.money("BORC").isZero()) result.message = QStringLiteral("Abonenin Borcu Bulunmamaktadır.");
        return result;
    }
    // One query gives both the count and the records to choose from.
    data::Statement st(tr_, "SELECT T.TEKSICNO,MAX(S.ADI) ADI,MAX(S.SOYADI) SOYADI FROM TAHAK T"
                            " LEFT JOIN SICIL S ON(S.TEKSICNO=T.TEKSICNO)"
                            " WHERE T.MUKNO=:M GROUP BY T.TEKSICNO ORDER BY T.TEKSICNO");
    // Outside water mode the number is searched among accruals, where it can belong to several
    // records. Each distinct TEKSICNO becomes one candidate, and MAX picks a single name per
    // group. No rows leaves no move, no candidates and no message.
    st.bind("M", mukno).execute();
    while (st.next()) result.candidates.push_back({st.integer("TEKSICNO"), st.text("ADI"), st.text("SOYADI")});
    // With exactly one record the list moves straight to it and the candidates are cleared, so no
    // chooser is shown. Two or more candidates leave TEKSICNO empty for the caller to resolve.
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
    // An identity number has eleven digits; a longer text matches no record.
    if (tckno.size() > 11) return {};
    // When an identity number repeats, FIRST 1 with the ordering picks the lowest registry number.
    data::Statement st(tr_, "SELECT FIRST 1 TEKSICNO FROM SICIL WHERE TCKNO=:T ORDER BY TEKSICNO");
    return movedTo(st.bind("T", tckno));
}

namespace {

QString birthText(const data::Statement& st) {
    const QString place = st.text("DYER");
    const QDate day = st.date("DTAR");
    // Either a null birth place or an invalid birth date leaves the whole text empty, never half
    // of it.
    return st.isNull("DYER") || !day.isValid() ? QString() : place + QStringLiteral(" - ") + formatDate(day);
}

// Runs a details query for its one row; the person's part filled in.
std::optional<RecordDetails> personRow(data::Statement& st, std::string_view param, int value) {
    // A missing row yields nullopt, which both callers turn into a default RecordDetails.
    st.bind(param, value).execute();
    if (!st.atMostOne()) return std::nullopt;
    RecordDetails d;
    d.BABA = st.text("BABA");
    d.DYTAR = birthText(st);
    return d;
}

}  // namespace

RecordDetails EntryQueries::details(int teksicno, int mukno) {
    // In water mode teksicno plays no part; the subscription number alone selects the row.
    if (waterMode()) return subscriptionDetails(mukno);
    data::Statement st(tr_, "SELECT S.BABA,K.DYER,K.DTAR,EMAH,ECAD,EAPT,EKAPI,EDAIRE,M.MESLEK,S.TUR FROM SICIL S"
                            " LEFT JOIN ADRES A ON(S.TEKSICNO=A.TEKSICNO)"
                            " LEFT JOIN KIMLIK K ON(S.TEKSICNO=K.TEKSICNO)"
                            " LEFT JOIN MESLEK M ON(M.MESKOD=S.MESKOD)"
                            " WHERE S.TEKSICNO=:TSN");
    std::optional<RecordDetails> row = personRow(st, "TSN", teksicno);
    if (!row) return {};
    RecordDetails& d = *row;
    d.MESLEK = st.text("MESLEK");
    d.TUR = st.text("TUR");
    // The registry address has no block column, so BLOK stays empty and addressText drops " B:".
    // The field order follows AddressFields, which puts EKAPI before EAPT.
    d.address = {st.text("EMAH"), st.text("ECAD"), st.text("EKAPI"), st.text("EAPT"), {}, st.text("EDAIRE")};
    return *row;
}

RecordDetails EntryQueries::subscriptionDetails(int mukno) {
    data::Statement st(tr_, "SELECT S.BABA,K.DYER,K.DTAR,R.TURADI,A.SAYACNO,M.MAHALLE,C.CADDE,A.APT,A.KAPI,"
                            "A.DAIRE,A.DNO,A.KAT,A.ILGILI,A.BNO FROM ABONE A"
                            " LEFT JOIN SICIL S ON(S.TEKSICNO=A.TEKSICNO)"
                            " LEFT JOIN KIMLIK K ON(K.TEKSICNO=A.TEKSICNO)"
                            " LEFT JOIN ATUR R ON(R.TKOD=A.TKOD)"
                            " LEFT JOIN MAHALLE M ON(M.TUR='1' AND A.MKOD=M.MKOD)"
                            " LEFT JOIN CADDE C ON(C.TUR='1' AND A.CKOD=C.CKOD AND A.MKOD=C.MKOD)"
                            " WHERE A.ABONENO=:ABN");
    std::optional<RecordDetails> row = personRow(st, "ABN", mukno);
    if (!row) return {};
    RecordDetails& d = *row;
    d.TURADI = st.text("TURADI");
    d.SAYACNO = st.text("SAYACNO");
    d.DNO = st.integer("DNO");
    d.KAT = st.text("KAT");
    d.ILGILI = st.text("ILGILI");
    // Street and district names come from the type '1' rows of CADDE and MAHALLE, and BNO fills
    // the block.
    d.address = {st.text("MAHALLE"), st.text("CADDE"), st.text("KAPI"), st.text("APT"), st.text("BNO"),
                 st.text("DAIRE")};
    return *row;
}

HandOver EntryQueries::handOver(int teksicno, int mukno, bool allSubscribers) {
    HandOver h{.THSTEKSICNO = teksicno, .THSMUKNO = mukno, .TEKMUK = !allSubscribers};
    // The address is handed over only for a single subscriber; with allSubscribers THSADRES keeps
    // its default value.
    if (h.TEKMUK) h.THSADRES = addressText(details(teksicno, mukno).address);
    return h;
}

}  // namespace mrx::desk
