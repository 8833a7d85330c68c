#pragma once
// Schema of the main database (one file per work year) and the operator's
// way to create such a file or to bring an existing one up to what this
// program needs. The program itself never creates or alters tables while it
// runs: the production databases belong to the whole suite.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/database.h"
#include "data/upgrade.h"

namespace mrx::data {

// The version text the program accepts in TANIM.VER: the suite's, kept by
// its definitions module.
inline constexpr const char* kSchemaVersion = "24.001";

// This program's own level of its additions, recorded in TANIM.VEZSEV by
// upgradeSchema(). A program whose additions grow raises it; it starts only
// on a database of at least its level.
inline constexpr int kSchemaLevel = 2;
inline constexpr const char* kSchemaLevelColumn = "VEZSEV";

// A column of an accrual line (THKTHS), in the table's order.
struct LineColumn {
    const char* name;
    const char* type;
    bool notNull;
};
[[nodiscard]] const std::vector<LineColumn>& accrualLineColumns();
// The restructuring archive's (ESTHK) column that keeps a line's column: the
// same name, but for the two names the archive gives its own meaning (YFISNO
// the restructuring, THKTAR the header's date): HYFISNO and HTHKTAR.
[[nodiscard]] std::string archivedLineColumn(std::string_view lineColumn);

// The suite's schema, every DDL statement in the order they must run:
// tables, primary keys, indexes, generators.
[[nodiscard]] const std::vector<std::string>& schemaStatements();

// What this program adds to the suite's schema, in the order they are added;
// the level column TANIM.VEZSEV first.
[[nodiscard]] const std::vector<SchemaAddition>& programAdditions();

// TANIM.VEZSEV; 0 when the column or its value is missing.
[[nodiscard]] int schemaLevel(Transaction& tr);

struct SchemaUpgrade {
    std::vector<std::string> added;  // shown names, in the order added
    int levelBefore = 0;
    int levelAfter = 0;
    int sweepIntervalBefore = 0;  // the automatic sweep interval it had (now kSweepInterval)
};

// Adds the missing programAdditions() (each in its own transaction, telling
// `added` of each) and records kSchemaLevel when the database was below it.
// Nothing present is dropped or changed; a second run adds nothing. The file's
// automatic sweep is switched off (kSweepInterval).
SchemaUpgrade upgradeSchema(Database& db, const std::function<void(const std::string&)>& added = {});

// Runs schemaStatements() on a fresh database, inserts the one TANIM row and
// adds programAdditions() through upgradeSchema().
void createSchema(Database& db);
// The same, with the work year of the file in TANIM.CYIL.
void createSchema(Database& db, int workYear);

// "MRX" + year + ".GDB"
[[nodiscard]] std::string databaseFileName(int year);

}  // namespace mrx::data
