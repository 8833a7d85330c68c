#pragma once
// What the registry record's screen chooses from: the occupations, the
// provinces and a province's districts, the fixed lists of the one-letter
// code columns, and the name labels a record's kind (TUR) asks for.

#include <QString>
#include <QStringList>

#include <vector>

namespace mrx::data {
class Transaction;
}

namespace mrx::registry {

struct CodeName {
    QString code;  // stored value (MESKOD, ILKOD, ILCEKOD as text)
    QString name;  // shown value
};

// "SELECT * FROM MESLEK ORDER BY MESLEK"
[[nodiscard]] std::vector<CodeName> occupations(data::Transaction& tr);
// "SELECT * FROM IL ORDER BY ILADI"
[[nodiscard]] std::vector<CodeName> provinces(data::Transaction& tr);
// The districts of province `ilkod` by name.
[[nodiscard]] std::vector<CodeName> districts(data::Transaction& tr, const QString& ilkod);

// The items of a one-letter code column's list (TUR, CINS, MHALI, DIN, KAN,
// VNKOD); each begins with the stored letter, except TUR's whose items
// begin with it as a word ("Gerçek" is "G"). Empty for any other column.
[[nodiscard]] QStringList codeItems(const QString& column);
// The item of `column` for a stored code; empty when none begins with it.
[[nodiscard]] QString codeItem(const QString& column, const QString& code);

struct NameLabels {
    QString name;     // " Adı" or " Yetkili Adı"
    QString surname;  // " Soyadı" or " Yetkili Soyadı"
    QString body;     // " Firma Adı", " Kurum Adı" or empty
    bool bodyShown = false;
};
[[nodiscard]] NameLabels nameLabels(const QString& tur);

}  // namespace mrx::registry
