#pragma once
// The tables and generators of the accounting database that the transfers
// read and write. The database belongs to the accounting program; this
// schema is what the operator's tool creates for a demo, a test or an
// installation without one.

#include <QDate>
#include <QString>

#include <string>
#include <vector>

#include "data/database.h"

namespace mrx::accounting {

inline constexpr const char* kAccountingFileName = "VORNIK.GDB";

[[nodiscard]] const std::vector<std::string>& accountingSchemaStatements();

// Runs the statements on a fresh database and inserts the one TANIM row
// (officer empty, transfers closed: TMDUR "H").
void createAccountingSchema(data::Database& db);

// The demo municipality's accounting data for `year`: bank accounts and
// spending units (with their signatories) of that year, current accounts,
// the accounting officer, and transfers open (TMDUR "E").
void loadAccountingDemo(data::Database& db, int year);

}  // namespace mrx::accounting
