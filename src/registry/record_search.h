#pragma once
// The search behind the seven search screens, without widgets: the query a
// criterion and a typed text make, and the rows it finds.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "registry/search_definitions.h"

namespace mrx::data {
class Transaction;
}

namespace mrx::registry {

// A number criterion got something that is not a whole number.
class BadEntry : public std::runtime_error {
public:
    explicit BadEntry(const QString& text);
    // The conversion error as the screens show it.
    [[nodiscard]] const QString& message() const { return message_; }

private:
    QString message_;
};

struct SearchQuery {
    std::string sql;
    // Parameter name and value; every typed value goes in as a parameter.
    std::vector<std::pair<std::string, std::variant<std::int64_t, QString>>> parameters;
    // The text is longer than the compared value: no row can match.
    bool cannotMatch = false;
};

struct SearchRow {
    int number = 0;    // registry or subscriber number handed back
    int registry = 0;  // its registry number
    QStringList cells;  // one text per grid column
    QString detail;     // door, flat, floor, building, other party (subscriber long form)
    QString note;       // the subscription's remarks (subscriber long form)
};

// The query of `criterion` (index into the kind's criteria) with `text`
// typed. An empty text lists the criterion's rows in its order. Throws
// BadEntry when a number criterion gets something else.
[[nodiscard]] SearchQuery buildSearch(SearchKind kind, int criterion, const QString& text);

// Runs buildSearch() in `tr` and reads every row (DbError when the database fails).
[[nodiscard]] std::vector<SearchRow> runSearch(data::Transaction& tr, SearchKind kind, int criterion,
                                               const QString& text);

}  // namespace mrx::registry
