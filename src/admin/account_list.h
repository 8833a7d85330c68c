#pragma once
// The revenue accounts a cashier picks from, and the search in their names
// that folds case the Turkish way: i/İ and ı/I are different letters.

#include <QString>

#include <vector>

#include "data/database.h"

namespace mrx::admin {

struct AccountRow {
    QString YHKOD;
    QString YHADI;
    QString GEC;
    QString KDV;
};

// The collection's own accounts of a revenue type (ITUR "2"), by code.
[[nodiscard]] std::vector<AccountRow> readAccounts(data::Transaction& tr, const QString& tur);

// Upper case as Turkish writes it: i becomes İ and ı becomes I.
[[nodiscard]] QString turkishUpper(const QString& text);

// The first row whose name starts with `text`, ignoring case the Turkish
// way; -1 when there is none.
[[nodiscard]] int findAccount(const std::vector<AccountRow>& rows, const QString& text);

}  // namespace mrx::admin
