#pragma once
// A work year's database at a municipality's scale, for benchmarks and load
// runs: the demo municipality's definitions, desks and users, then a
// registry of any size with water subscriptions and taxpayer numbers,
// accrual vouchers and lines of every revenue type over three years, and a
// year of collections at several desks. Every paid line carries the number
// of the collection that paid it, each collection is the sum of its lines,
// receipt numbers run per desk in date order and the counters and
// generators stand at the last number used.
//
// One registry record is "heavy": thousands of open lines, most of them
// overdue, none paid (the benchmarks load it). A ticket office's share
// (scale_tickets.h) takes a small part of the lines and collections asked
// for: ticket payers, the books handed out to them and the books paid.

#include "data/database.h"
#include "sample/scale_options.h"

namespace mrx::sample {

// Fills a database fresh from createSchema(). Commits in chunks; throws
// std::invalid_argument, before anything is committed, when the numbers do
// not fit together (too few lines for the collections asked, and the like).
ScaleReport generateScaleData(data::Database& db, const ScaleOptions& options, const ScaleProgress& progress = {});

}  // namespace mrx::sample
