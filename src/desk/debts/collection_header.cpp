/*
 * Builds what the collection screen shows above its lists: the header texts from SICIL with its
 * KIMLIK and MESLEK joins, the address text from ADRES, and the group-print box from the first
 * FORMTAN layout row. SICOKUYAZ may overwrite the caller's address string before the header is
 * read, so STADR carries the address the receipt will use.
 */
#include "desk/debts/collection_header.h"

#include "common/code_names.h"

namespace mrx::desk {

namespace {

// The label goes in only together with its value, so a missing part leaves neither label nor stray
// separator.
void appendWhenSet(QString& text, const char* label, const QString& value) {
    if (!value.isEmpty()) text += QString::fromUtf8(label) + value;
}

}  // namespace

QString addressText(data::Transaction& tr, int teksicno) {
    data::Statement st(tr, "SELECT EMAH,ECAD,EAPT,EKAPI,EDAIRE FROM ADRES WHERE TEKSICNO=:TSN");
    st.bind("TSN", teksicno);
    // No ADRES row gives an empty address; the quarter opens the text without a label.
    if (!st.atMostOne()) return {};
    QString text = st.text("EMAH").trimmed();
    appendWhenSet(text, " ", st.text("ECAD").trimmed());
    appendWhenSet(text, " ", st.text("EAPT").trimmed());
    appendWhenSet(text, " Kapı No:", st.text("EKAPI").trimmed());
    appendWhenSet(text, " Daire No:", st.text("EDAIRE").trimmed());
    return text;
}

CollectionHeader SICOKUYAZ(data::Transaction& tr, int teksicno, bool tekmuk, QString& thsadres) {
    if (!tekmuk) thsadres = addressText(tr, teksicno);
    data::Statement st(tr,
                       "SELECT S.TEKSICNO,S.ADI,S.SOYADI,S.TCKNO,S.BABA,K.CINS,S.TUR,S.KURUM,M.MESLEK FROM SICIL S"
                       " LEFT JOIN KIMLIK K ON (S.TEKSICNO=K.TEKSICNO) LEFT JOIN MESLEK M ON (M.MESKOD=S.MESKOD)"
                       " WHERE S.TEKSICNO=:ABN");
    st.bind("ABN", teksicno);
    CollectionHeader h;
    h.STADR = thsadres;
    // Without a SICIL row the header carries only the address.
    if (!st.atMostOne()) return h;
    h.STSICNO = QString::number(st.integer("TEKSICNO"));
    h.STTCK = st.text("TCKNO").trimmed();
    h.STBILGI = st.text("ADI").trimmed() + ' ' + st.text("SOYADI").trimmed();
    h.STBABA = st.text("BABA").trimmed();
    h.STCINS = genderName(st.text("CINS").trimmed());
    h.STMES = st.text("MESLEK").trimmed();
    return h;
}

GroupPrintBox groupPrintBox(data::Transaction& tr) {
    data::Statement st(tr, "SELECT GRPDUR FROM FORMTAN WHERE TUR='1' AND CTUR='1' AND YZTUR='N' ORDER BY KAYNO");
    const QString grpdur = st.next() ? st.text("GRPDUR").trimmed() : QString();
    st.close();
    // An empty GRPDUR, which includes the case of no layout row, falls through to shown and
    // unticked.
    if (grpdur == "1") return {false, false};
    return {true, grpdur == "E"};
}

}  // namespace mrx::desk
