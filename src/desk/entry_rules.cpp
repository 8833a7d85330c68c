/*
 * Database-free rules of the desk screens: due state, address text, subscriber description, and
 * code-to-name lookups for revenue types, registry kinds and payment types. Each lookup builds its
 * static table on first call and resolves codes through nameOf().
 */
#include "desk/entry_rules.h"

#include <map>

namespace mrx::desk {

QString vadeDurumu(const VoucherLineState& line, DateTime now) {
    if (line.ICRANO > 0) return QStringLiteral("İcra");
    if (line.TAKFISNO > 0) return QStringLiteral("Taksit");
    if (line.MAKNO > 0) return QStringLiteral("Ödendi");
    // Overdue requires a valid due date more than a day before now and no collection voucher on
    // the line.
    if (line.VTAR.isValid() && DateTime::of(line.VTAR) < now.addDays(-1) && line.THSFISNO == 0) {
        return QStringLiteral("V.Geçmiş");
    }
    return {};
}

// An empty MAH makes the text start with a prefix; for example, only KAPI "5" gives " K.No:5".
QString addressText(const AddressFields& a) {
    QString text = a.MAH.trimmed();
    const auto add = [&text](const QString& prefix, const QString& value) {
        if (!value.trimmed().isEmpty()) text += prefix + value.trimmed();
    };
    add(QStringLiteral(" "), a.CAD);
    add(QStringLiteral(" K.No:"), a.KAPI);
    add(QStringLiteral(" "), a.APT);
    add(QStringLiteral(" B:"), a.BLOK);
    add(QStringLiteral(" D.No:"), a.DAIRE);
    return text;
}

namespace {

// The code is trimmed first, so " 2 " finds "Emlak"; an unknown or empty code gives an empty
// string.
QString nameOf(const std::map<QString, QString>& names, const QString& code) {
    const auto it = names.find(code.trimmed());
    return it == names.end() ? QString() : it->second;
}

}  // namespace

QString revenueTypeName(const QString& tur) {
    static const std::map<QString, QString> names = {{"1", "Su"},    {"2", "Emlak"}, {"3", "Kira"},
                                                     {"4", "İlan"},  {"5", "Ç.T.V"}, {"6", "Genel"},
                                                     {"7", "Sulama"}};
    return nameOf(names, tur);
}

QString registryKindName(const QString& tur) {
    static const std::map<QString, QString> names = {{"T", "Tüzel"}, {"G", "Gerçek"}, {"K", "Kamu"}};
    return nameOf(names, tur);
}

QString paymentTypeName(const QString& odtur) {
    static const std::map<QString, QString> names = {{"N", "Nakit"},     {"B", "Banka"}, {"M", "Mahsup"},
                                                     {"K", "Kredi Kartı"}, {"T", "Tahsildar"}, {"D", "Diğer"},
                                                     {"P", "Posta"},     {"W", "Internet"}};
    return nameOf(names, odtur);
}

// Nothing is trimmed or checked here, so an empty kdur still gives "() " followed by the meter
// state.
QString subscriberDescription(const QString& kdur, const QString& saydrm) {
    return QLatin1Char('(') + kdur + QStringLiteral(") ") + saydrm;
}

}  // namespace mrx::desk
