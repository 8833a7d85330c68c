/*
 * Supplies the choices of the registry record's screen. It reads three database lists into
 * code–name pairs of trimmed text, keeps the fixed item lists of the one-letter code columns, and
 * picks the name labels for a record's kind. The database lists share readList, which walks a
 * statement to its end. codeItem matches a stored code back to its item in a fixed list.
 */
#include "registry/record/sicil_lists.h"

#include "data/database.h"
#include "data/statement.h"

namespace mrx::registry {

namespace {

// Reads every remaining row of the statement. Both texts are trimmed, so padded values show and
// compare without trailing blanks.
std::vector<CodeName> readList(data::Statement& st, const char* code, const char* name) {
    std::vector<CodeName> list;
    while (st.next()) list.push_back({st.text(code).trimmed(), st.text(name).trimmed()});
    return list;
}

}  // namespace

std::vector<CodeName> occupations(data::Transaction& tr) {
    data::Statement st(tr, "SELECT * FROM MESLEK ORDER BY MESLEK");
    return readList(st, "MESKOD", "MESLEK");
}

std::vector<CodeName> provinces(data::Transaction& tr) {
    data::Statement st(tr, "SELECT * FROM IL ORDER BY ILADI");
    return readList(st, "ILKOD", "ILADI");
}

std::vector<CodeName> districts(data::Transaction& tr, const QString& ilkod) {
    data::Statement st(tr, "SELECT * FROM ILCE WHERE ILKOD=:IK ORDER BY ILCE");
    st.bind("IK", ilkod);
    return readList(st, "ILCEKOD", "ILCE");
}

QStringList codeItems(const QString& column) {
    if (column == QLatin1String("TUR")) return {"Gerçek", "Tüzel", "Kamu"};
    if (column == QLatin1String("CINS")) return {"Erkek", "Kadın"};
    if (column == QLatin1String("MHALI")) return {"1-Evli", "2-Bekar", "3-Boşanmış", "4-Dul"};
    if (column == QLatin1String("DIN")) return {"İ"};
    if (column == QLatin1String("KAN")) {
        return {"1-0 RH +", "2-0 RH -", "3-A RH +", "4-A RH -", "5-B RH +", "6-B RH -", "7-AB RH +", "8-AB RH -"};
    }
    if (column == QLatin1String("VNKOD")) return {"1-Değiştirme", "2-Yenileme", "3-Kayıp", "4-Doğum"};
    return {};
}

QString codeItem(const QString& column, const QString& code) {
    // Every item starts with an empty string, so an empty code would always pick the first item;
    // it is refused here instead.
    if (code.isEmpty()) return {};
    for (const QString& item : codeItems(column)) {
        // The first item beginning with the code wins: for MHALI the code "2" gives "2-Bekar", and
        // for TUR the code "G" gives "Gerçek".
        if (item.startsWith(code)) return item;
    }
    return {};
}

NameLabels nameLabels(const QString& tur) {
    // Only T and K have a body name. Any other TUR, including "G" and empty, gets the person's
    // labels with no body shown.
    if (tur == QLatin1String("T") || tur == QLatin1String("K")) {
        return {QStringLiteral(" Yetkili Adı"), QStringLiteral(" Yetkili Soyadı"),
                tur == QLatin1String("T") ? QStringLiteral(" Firma Adı") : QStringLiteral(" Kurum Adı"), true};
    }
    return {QStringLiteral(" Adı"), QStringLiteral(" Soyadı"), QString(), false};
}

}  // namespace mrx::registry
