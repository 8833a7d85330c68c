#pragma once
// The tables and generators of the accounting database that the transfers
// read and write. The database belongs to the accounting program; this
// schema is what the operator's tool creates for a demo, a test or an
// installation without one, and the objects this program adds to it.

#include <QDate>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/upgrade.h"

namespace mrx::accounting {

inline constexpr const char* kAccountingFileName = "VORNIK.GDB";

// The accounting program's own schema.
[[nodiscard]] const std::vector<std::string>& accountingSchemaStatements();

// What this program adds to it.
[[nodiscard]] const std::vector<data::SchemaAddition>& accountingAdditions();

// Adds the missing accountingAdditions(), each in its own transaction; the
// shown names of those added (none on a second run). The file's automatic sweep
// is switched off (data::kSweepInterval).
std::vector<std::string> upgradeAccountingSchema(data::Database& db,
                                                 const std::function<void(const std::string&)>& added = {});

// Runs the statements on a fresh database, inserts the one TANIM row
// (officer empty, transfers closed: TMDUR "H") and adds accountingAdditions().
void createAccountingSchema(data::Database& db);

// The demo municipality's accounting data for `year`: bank accounts and
// spending units (with their signatories) of that year, current accounts,
// the accounting officer, and transfers open (TMDUR "E").
void loadAccountingDemo(data::Database& db, int year);

}  // namespace mrx::accounting
