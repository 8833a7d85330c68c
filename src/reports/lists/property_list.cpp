/*
 * Reads a subscriber's property declarations (BEYAN) of one year, with their MAHALLE, CADDE and
 * KULSEK texts, and builds the texts the list shows. Each row becomes one PropertyRow, filled
 * column by column. APTKDNO and ACK derive the address text and the usage text from the stored
 * columns each time they are called.
 */
#include "reports/lists/property_list.h"

namespace mrx::reports::lists {

namespace {

// MAHALLE and CADDE are joined only for TUR '2'. The LEFT JOINs keep a declaration whose codes
// have no row, leaving its names empty. Rows are ordered by property kind, property number and
// declaration number.
constexpr const char* kDeclarations =
    "SELECT B.BHARNO,B.THKFISNO,B.EMTUR,B.EMHARNO,M.MAHALLE,C.CADDE,B.PAFTA||'/'||B.ADA PAFADA,B.PARSEL,"
    "B.CILT||'/'||B.SAYFA CILTSAY,B.YUZOLC,B.THKTUT,B.VERMAT,B.HESTUR,B.APT,B.KAPI,B.DAIRE,B.KULSEK,B.ACIK,"
    "B.ASGARI,B.ACKOD,B.BEYAN,B.EMSIRNO,K.ACIK KSACIK FROM BEYAN B"
    " LEFT JOIN MAHALLE M ON(M.TUR='2' AND M.MKOD=B.MKOD)"
    " LEFT JOIN CADDE C ON(C.TUR='2' AND C.MKOD=B.MKOD AND C.CKOD=B.CKOD)"
    " LEFT JOIN KULSEK K ON(K.KSKOD=B.KULSEK)"
    " WHERE B.MUKNO=:MN AND B.YIL=:YL"
    " ORDER BY B.EMTUR,B.EMHARNO,B.BHARNO";

// Turns a NULL number column into 0.
int intOrZero(const data::Statement& st, std::string_view name) { return st.isNull(name) ? 0 : st.integer(name); }

}  // namespace

// Each part is trimmed. A door adds " No:" and a flat adds "/". Example: apt "A", door "5", flat
// "3" give "A No:5/3", and with no door "A/3".
QString buildingDoorFlat(const QString& apt, const QString& kapi, const QString& daire) {
    QString text = apt.trimmed();
    if (!kapi.trimmed().isEmpty()) text += QStringLiteral(" No:") + kapi.trimmed();
    if (!daire.trimmed().isEmpty()) text += QLatin1Char('/') + daire.trimmed();
    return text;
}

// Kind "1" shows the usage class text. Kind "3" maps ACKOD 1 to 3 to fixed words. Every other kind
// or code gives empty text.
QString usageText(const QString& emtur, const QString& usageClassText, int ackod) {
    const QString kind = emtur.trimmed();
    if (kind == QLatin1String("1")) return usageClassText.trimmed();
    if (kind != QLatin1String("3")) return {};
    switch (ackod) {
    case 1: return QStringLiteral("KIRAÇ");
    case 2: return QStringLiteral("TABAN");
    case 3: return QStringLiteral("SULAK");
    default: return {};
    }
}

// Any other kind is returned trimmed, as it stands.
QString propertyKindText(const QString& emtur) {
    const QString kind = emtur.trimmed();
    if (kind == QLatin1String("1")) return QStringLiteral("Bina");
    if (kind == QLatin1String("2")) return QStringLiteral("Arsa");
    if (kind == QLatin1String("3")) return QStringLiteral("Arazi");
    return kind;
}

QString PropertyRow::APTKDNO() const { return buildingDoorFlat(APT, KAPI, DAIRE); }

QString PropertyRow::ACK() const { return usageText(EMTUR, KSACIK, ACKOD); }

std::vector<PropertyRow> readPropertyList(data::Transaction& tr, int mukno, const QString& year) {
    data::Statement st(tr, kDeclarations);
    // The year is bound as trimmed text.
    st.bind("MN", mukno).bind("YL", year.trimmed());
    std::vector<PropertyRow> rows;
    while (st.next()) {
        PropertyRow r;
        r.BHARNO = intOrZero(st, "BHARNO");
        r.THKFISNO = intOrZero(st, "THKFISNO");
        r.EMTUR = st.text("EMTUR");
        r.EMHARNO = intOrZero(st, "EMHARNO");
        r.MAHALLE = st.text("MAHALLE");
        r.CADDE = st.text("CADDE");
        r.PAFADA = st.text("PAFADA");
        r.PARSEL = st.text("PARSEL");
        r.CILTSAY = st.text("CILTSAY");
        // YUZOLC is read as a real number, not as money.
        r.YUZOLC = st.real("YUZOLC");
        r.THKTUT = st.money("THKTUT");
        r.VERMAT = st.money("VERMAT");
        r.HESTUR = st.text("HESTUR");
        r.APT = st.text("APT");
        r.KAPI = st.text("KAPI");
        r.DAIRE = st.text("DAIRE");
        r.KULSEK = st.text("KULSEK");
        r.ACIK = st.text("ACIK");
        r.ASGARI = st.money("ASGARI");
        r.ACKOD = intOrZero(st, "ACKOD");
        r.BEYAN = st.money("BEYAN");
        r.EMSIRNO = intOrZero(st, "EMSIRNO");
        r.KSACIK = st.text("KSACIK");
        rows.push_back(r);
    }
    return rows;
}

}  // namespace mrx::reports::lists
