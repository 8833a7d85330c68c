/*
 * Maps database codes to display names through static tables. nameOf() trims the code before the
 * lookup, so " 1 " finds "Su", and an unknown code gives an empty QString.
 */
#include "common/code_names.h"

#include <map>

namespace mrx {

namespace {

using Names = std::map<QString, QString>;

QString nameOf(const Names& names, const QString& code) {
    const auto it = names.find(code.trimmed());
    return it == names.end() ? QString() : it->second;
}

}  // namespace

QString revenueTypeName(const QString& tur) {
    static const Names names = {{"1", "Su"},   {"2", "Emlak"}, {"3", "Kira"},  {"4", "İlan"},
                                {"5", "Ç.T.V"}, {"6", "Genel"}, {"7", "Sulama"}};
    return nameOf(names, tur);
}

QString revenueFullName(const QString& tur) {
    static const Names names = {{"1", "İçme Suyu"},   {"2", "Emlak Geliri"},   {"3", "Kira Geliri"},
                                {"4", "İlan Reklam"}, {"5", "Ç.T.Vergisi"},    {"6", "Genel Tahakkuk"},
                                {"7", "Sulama Suyu"}};
    return nameOf(names, tur);
}

QString registryKindName(const QString& tur) {
    // One letter means different things in different tables: "K" is Kamu here, Kredi Kartı for
    // payments and Kadın for sex.
    static const Names names = {{"T", "Tüzel"}, {"G", "Gerçek"}, {"K", "Kamu"}};
    return nameOf(names, tur);
}

QString paymentTypeName(const QString& odtur) {
    static const Names names = {{"N", "Nakit"},       {"B", "Banka"},     {"M", "Mahsup"}, {"K", "Kredi Kartı"},
                                {"T", "Tahsildar"},   {"D", "Diğer"},     {"P", "Posta"},  {"W", "Internet"}};
    // The lookup is case-sensitive, so "n" gives an empty name rather than "Nakit".
    return nameOf(names, odtur);
}

QString genderName(const QString& cins) {
    static const Names names = {{"E", "Erkek"}, {"K", "Kadın"}};
    return nameOf(names, cins);
}

}  // namespace mrx
