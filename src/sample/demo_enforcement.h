#pragma once
// The demo's enforcement files and property declarations.
//
// The showcase record's lines under enforcement get their files in ICRA:
// file 17 stays open; file 41 is closed at the desk by the chief cashier
// through the closing the desk uses, so that its line keeps the number in
// EICRNO. Every property declaration is one of the working year, with the
// property office's quarter and street and a usage class (KULSEK) for
// buildings or a land class for fields; taxpayer 20001 (record 2) declares
// a field and a flat on the same street code of two quarters.

#include <QDate>

#include "data/database.h"

namespace mrx::sample::demo {

// The property taxpayer whose declarations the walk-through shows.
inline constexpr int kDeclaringTaxpayer = 20001;

// Files, usage classes and declarations, then the closing of file 41 on a
// connection of its own; each step commits.
void writeEnforcementAndDeclarations(const data::Database& db, const QDate& today);

}  // namespace mrx::sample::demo
