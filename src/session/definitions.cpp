/*
 * Loads the single TANIM row into a Definitions value. One query is read, each column is copied
 * into its field, and one-character switches are cut to their first letter with a fixed fallback.
 * The colour scheme is derived from RNK, and the officer-name rule is applied last.
 * applyOfficerRule can also be called on its own with any Definitions.
 */
#include "session/definitions.h"

#include "data/database.h"

namespace mrx::session {

namespace {

constexpr const char* kSelectTanim =
    "SELECT KURUM,RNK,ILKD,ILCEKD,BELDE,BFORM,UDUR,ONIZ,GDUR,THK,TKGOR,THS,TSGOR,"
    "THKACK,THSACK,ENDACK,YUV,GYUV,GBHES,IZL,KADEME,KDVOR,EMAIL,VEZNE,GBIND,MAKDUR,"
    "KDVSEK,GBSEK,MAKNODUR,NUSR,NPAS,LOGO,SAYTUR,SAYTIP,KSIND,MUHFIS FROM TANIM";

// A one-character switch: its first character, or the default when empty.
QString letter(const data::Statement& st, std::string_view column, const char* fallback = "") {
    // Only the first character is kept, so a stored "EVET" reads as "E"; an empty column gives the
    // fallback, such as "H" for GBHES.
    const QString value = st.text(column).left(1);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

void readRow(const data::Statement& st, Definitions& d) {
    d.KURUM = st.text("KURUM");
    // RNK has no fallback, so an empty RNK gives the default Scheme, which keeps both designed
    // colours ("0").
    d.scheme = schemeForRnk(letter(st, "RNK"));
    d.ILKD = st.text("ILKD");
    d.ILCEKD = st.integer("ILCEKD");
    d.BELDE = st.text("BELDE");
    d.BFORM = letter(st, "BFORM");
    d.UDUR = letter(st, "UDUR");
    d.ONIZ = letter(st, "ONIZ");
    d.GDUR = letter(st, "GDUR");
    d.THK = st.text("THK");
    d.TKGOR = st.text("TKGOR");
    d.THS = st.text("THS");
    d.TSGOR = st.text("TSGOR");
    d.THKACK = st.text("THKACK");
    d.THSACK = st.text("THSACK");
    d.ENDACK = st.text("ENDACK");
    d.YUV = st.money("YUV");
    d.GYUV = st.money("GYUV");
    d.GBHES = letter(st, "GBHES", "H");
    d.IZL = letter(st, "IZL");
    d.KADEME = letter(st, "KADEME", "H");
    d.KDVOR = st.real("KDVOR");
    d.VEZNEMOD = letter(st, "VEZNE");
    d.GBIND = st.integer("GBIND");
    d.MAKDUR = letter(st, "MAKDUR");
    d.KDVSEK = letter(st, "KDVSEK", "G");
    d.GBSEK = letter(st, "GBSEK", "A");
    d.MAKNODUR = letter(st, "MAKNODUR", "V");
    d.NUSR = st.text("NUSR");
    d.NPAS = st.text("NPAS");
    d.LOGO = st.blob("LOGO");
    d.SAYTUR = letter(st, "SAYTUR", "N");
    d.SAYTIP = letter(st, "SAYTIP");
    d.KSIND = st.money("KSIND");
    d.MUHFIS = letter(st, "MUHFIS", "Y");
}

}  // namespace

Scheme schemeForRnk(const QString& rnk) {
    if (rnk.isEmpty()) return {};
    if (rnk == QLatin1String("O")) return {"$00C6C8CC", "$00ABD6B5"};
    if (rnk == QLatin1String("M")) return {"$00A00000", "$00F5A90A"};
    if (rnk == QLatin1String("T")) return {"$000080FF", "$0042C0FD"};
    // Every letter not listed above lands here; only an empty letter keeps the designed colours.
    return {"$00807900", "$00BBDC01"};  // "Y" and every other letter
}

Definitions readDefinitions(data::Transaction& tr, const UserNames& user) {
    Definitions d;
    data::Statement st(tr, kSelectTanim);
    // Only the first row is read. With no row the fields keep their declared defaults, which are
    // the same values as letter's fallbacks.
    if (st.next()) {
        readRow(st, d);
        st.close();
    }
    // The rule runs even when no row was found; GDUR is then empty and nothing changes.
    applyOfficerRule(d, user);
    return d;
}

void applyOfficerRule(Definitions& d, const UserNames& user) {
    // THK and THS take the user's ACIK, and TKGOR and TSGOR take ACIK1; unless both switches match
    // exactly, the names from TANIM stay.
    if (d.GDUR != QLatin1String("K") || d.UDUR != QLatin1String("1")) return;
    d.THK = user.USRACIK;
    d.THS = user.USRACIK;
    d.TKGOR = user.USRACIK1;
    d.TSGOR = user.USRACIK1;
}

}  // namespace mrx::session
