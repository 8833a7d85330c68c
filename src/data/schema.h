#pragma once
// Schema of the main database (one file per work year) and the operator's
// way to create such a file. The program itself never creates or alters
// tables while it runs: the production databases belong to the whole suite.

#include <string>
#include <vector>

#include "data/database.h"

namespace mrx::data {

// The version text the program accepts in TANIM.VER.
inline constexpr const char* kSchemaVersion = "24.001";

// Every DDL statement of the schema, in the order they must run: tables,
// primary keys, indexes, generators.
[[nodiscard]] const std::vector<std::string>& schemaStatements();

// Runs schemaStatements() on a fresh database and inserts the one TANIM row.
void createSchema(Database& db);
// The same, with the work year of the file in TANIM.CYIL.
void createSchema(Database& db, int workYear);

// "MRX" + year + ".GDB"
[[nodiscard]] std::string databaseFileName(int year);

}  // namespace mrx::data
