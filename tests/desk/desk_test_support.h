#pragma once
// Helpers of the collection desk's tests.

#include <QString>

#include <ostream>
#include <string>

#include "common/money.h"
#include "data/database.h"

namespace mrx {

// Failure messages show amounts as the cashier reads them.
inline void PrintTo(Money amount, std::ostream* os) { *os << formatMoney(amount).toStdString(); }

namespace desk::test {

// "1.234,56" as an amount; the texts of a test are always amounts.
inline Money m(const char* text) { return *parseMoney(QString::fromLatin1(text)); }
// A money text as an SQL literal.
inline std::string lit(const char* text) {
    return formatMoney(m(text), MoneyFormat::Plain).replace(',', '.').toStdString();
}

// Runs one statement on its own transaction and commits.
inline void exec(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

}  // namespace desk::test
}  // namespace mrx
