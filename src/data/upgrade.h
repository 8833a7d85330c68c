#pragma once
// Objects this program adds to a database of the suite (tables, columns,
// indexes, generators), each found in the catalogue by its name and made by
// one statement. A new database gets them the same way as an existing one
// that lacks them: whatever is missing is added, each in a transaction of its
// own, and nothing present is dropped or changed.

#include <functional>
#include <string>
#include <vector>

#include "data/database.h"

namespace mrx::data {

struct SchemaAddition {
    enum class Kind { Table, Column, Index, Generator };
    Kind kind = Kind::Table;
    std::string table;  // the table made, or the table of the column or index
    std::string name;   // the column, index or generator; empty for a table
    std::string ddl;

    // A table of the CREATE TABLE statement `ddl`.
    [[nodiscard]] static SchemaAddition newTable(std::string table, std::string ddl);
    // "ALTER TABLE table ADD column type".
    [[nodiscard]] static SchemaAddition newColumn(std::string table, std::string column, const std::string& type);
    // "CREATE INDEX name ON table (columns)".
    [[nodiscard]] static SchemaAddition newIndex(std::string name, std::string table, const std::string& columns);
    [[nodiscard]] static SchemaAddition newGenerator(std::string name);

    // As the operator reads it: "IADEIRS", "IRSALIYE.HYEVKAYNO", "XTHKTHS5", "GEN_YFISNO".
    [[nodiscard]] std::string shownName() const;
};

// "CREATE INDEX name ON table (columns)"
[[nodiscard]] std::string indexStatement(const std::string& name, const std::string& table,
                                         const std::string& columns);

// Whether the catalogue (RDB$RELATIONS, RDB$RELATION_FIELDS, RDB$INDICES,
// RDB$GENERATORS) has the object.
[[nodiscard]] bool isPresent(Transaction& tr, const SchemaAddition& addition);

// Adds every missing object in the list's order, each committed before the
// next is looked up; `added` hears each one once committed. Returns the shown
// names of those added. A statement that fails throws with the object's
// name; those added before it stay.
std::vector<std::string> addMissing(Database& db, const std::vector<SchemaAddition>& additions,
                                    const std::function<void(const std::string&)>& added = {});

}  // namespace mrx::data
