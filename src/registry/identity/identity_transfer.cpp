#include "registry/identity/identity_transfer.h"

#include <QDate>

#include <optional>

#include "data/statement.h"

namespace mrx::registry::identity {

namespace {

struct Width {
    const char* column;
    int width;
};

// The text columns the transfer writes, with their widths in the schema.
constexpr Width kWidths[] = {
    {"ADI", 25},  {"SOYADI", 25}, {"BABA", 15}, {"ANA", 15},  {"CINS", 1},  {"DYER", 20},
    {"MHALI", 1}, {"AILE", 5},    {"SIRA", 5},  {"MAH", 20},  {"CILT", 5},  {"ILKOD", 2},
    {"EIL", 2},   {"EMAH", 25},   {"ECAD", 25}, {"EKAPI", 5}, {"EDAIRE", 2},
};

void putText(QVariantMap& values, const char* column, const QString& value) {
    const QString text = value.trimmed();
    if (text.isEmpty()) return;
    values.insert(QLatin1String(column), text.left(transferWidth(QLatin1String(column))));
}

// The district code when the list has it for `province`.
std::optional<int> knownDistrict(data::Transaction& tr, const QString& province, const QString& district) {
    bool ok = false;
    const int code = district.trimmed().toInt(&ok);
    if (province.isEmpty() || !ok) return std::nullopt;
    data::Statement st(tr, "SELECT COUNT(*) SAY FROM ILCE WHERE ILKOD=:IK AND ILCEKOD=:IC");
    st.bind("IK", province).bind("IC", code);
    st.one();
    if (st.integer("SAY") == 0) return std::nullopt;
    return code;
}

void putPlace(QVariantMap& values, data::Transaction& tr, const char* provinceColumn, const char* districtColumn,
              const QString& provinceText, const QString& districtText) {
    const QString province = provinceCode(provinceText);
    if (province.isEmpty()) return;
    values.insert(QLatin1String(provinceColumn), province);
    // The district goes with its province: one the list lacks for the new
    // province clears the stored one, which belongs to the old province.
    const std::optional<int> district = knownDistrict(tr, province, districtText);
    values.insert(QLatin1String(districtColumn), district ? QVariant(*district) : QVariant());
}

}  // namespace

int transferWidth(const QString& column) {
    for (const Width& w : kWidths) {
        if (column == QLatin1String(w.column)) return w.width;
    }
    return 0;
}

QString maritalCode(const QString& text) {
    const QString t = text.trimmed();
    if (t == QLatin1String("Evli")) return QStringLiteral("1");
    if (t == QLatin1String("Bekar")) return QStringLiteral("2");
    if (t == QStringLiteral("Boşanmış")) return QStringLiteral("3");
    if (t == QLatin1String("Dul")) return QStringLiteral("4");
    return {};
}

QString provinceCode(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const int code = t.toInt(&ok);
    if (!ok || t.size() > 2 || code < 0 || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        return {};
    }
    return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
}

QVariantMap transferValues(const IdentityAnswer& a, data::Transaction& tr) {
    QVariantMap v;
    putText(v, "ADI", a.STAD);
    putText(v, "SOYADI", a.STSOYAD);
    putText(v, "BABA", a.STBABA);
    putText(v, "ANA", a.STANA);
    if (a.DTAR.isValid()) v.insert(QStringLiteral("DTAR"), a.DTAR);
    putText(v, "CINS", a.STCINS);
    putText(v, "DYER", a.STDYER);
    putText(v, "MHALI", maritalCode(a.STMHAL));
    // The register of origin: the answer file has no lines for it, so these
    // come only when a caller filled them.
    putText(v, "AILE", a.STAILE);
    putText(v, "SIRA", a.STBIREY);
    putText(v, "MAH", a.STMAHKOY);
    putText(v, "CILT", a.STCILT);
    putPlace(v, tr, "ILKOD", "ILCE", a.STILKD, a.STILCEKD);
    // The home address from the residence.
    putPlace(v, tr, "EIL", "EILCE", a.STIKILKOD, a.STIKILCEKOD);
    putText(v, "EMAH", a.STIKMAH);
    putText(v, "ECAD", a.STIKCSOK);
    putText(v, "EKAPI", a.STDKAPI);
    putText(v, "EDAIRE", a.STICKAPI);
    return v;
}

}  // namespace mrx::registry::identity
