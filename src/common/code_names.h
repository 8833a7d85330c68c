#pragma once
// Names shown on screens for the one-letter codes of the database; a code
// without a name gives an empty text (callers that show the code itself then
// say so).

#include <QString>

namespace mrx {

// Revenue type, short: "1" "Su", "2" "Emlak", "3" "Kira", "4" "İlan",
// "5" "Ç.T.V", "6" "Genel", "7" "Sulama".
[[nodiscard]] QString revenueTypeName(const QString& tur);
// Revenue type, in full: "1" "İçme Suyu" ... "7" "Sulama Suyu".
[[nodiscard]] QString revenueFullName(const QString& tur);
// Registry kind: "G" "Gerçek", "T" "Tüzel", "K" "Kamu".
[[nodiscard]] QString registryKindName(const QString& tur);
// Payment type: "N" "Nakit", "K" "Kredi Kartı", "B" "Banka", ...
[[nodiscard]] QString paymentTypeName(const QString& odtur);
// Sex: "E" "Erkek", "K" "Kadın".
[[nodiscard]] QString genderName(const QString& cins);

}  // namespace mrx
