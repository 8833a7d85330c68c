/*
 * Reads one registry record, left-joined to its address so that a record without an address still
 * loads with empty address texts, into the panel the restructuring screens show.
 */
#include "restructuring/plan/taxpayer_panel.h"

namespace mrx::restructuring {

TaxpayerPanel SICOKUYAZ(data::Transaction& tr, int teksicno) {
    data::Statement st(tr,
                       "SELECT S.TUR,S.ADI,S.SOYADI,S.KURUM,S.BABA,S.TCKNO,A.EMAH,A.ECAD,A.EAPT,A.EKAPI,A.EDAIRE"
                       " FROM SICIL S LEFT JOIN ADRES A ON(A.TEKSICNO=S.TEKSICNO) WHERE S.TEKSICNO=:TSN");
    st.bind("TSN", teksicno);
    TaxpayerPanel p;
    p.TEKSICNO = QString::number(teksicno);
    // TEKSICNO is set before this return, so an unknown number still shows on an otherwise empty
    // panel.
    if (!st.atMostOne()) return p;
    // Any type other than "G" shows the institution. "G" shows the first name and surname joined
    // by one space.
    p.name = st.text("TUR").trimmed() != QStringLiteral("G")
                 ? st.text("KURUM").trimmed()
                 : st.text("ADI").trimmed() + QStringLiteral(" ") + st.text("SOYADI").trimmed();
    p.BABA = st.text("BABA").trimmed();
    p.TCKNO = st.text("TCKNO").trimmed();
    p.EMAH = st.text("EMAH").trimmed();
    p.ECAD = st.text("ECAD").trimmed();
    p.EAPT = st.text("EAPT").trimmed();
    p.EKAPI = st.text("EKAPI").trimmed();
    p.EDAIRE = st.text("EDAIRE").trimmed();
    return p;
}

}  // namespace mrx::restructuring
