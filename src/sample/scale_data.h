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
// overdue, none paid (the benchmarks load it).

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

#include "data/database.h"

namespace mrx::data {

struct ScaleOptions {
    int records = 300000;       // SICIL rows
    int lines = 3000000;        // THKTHS rows
    int collections = 1000000;  // TAHSIL rows
    std::uint32_t seed = 1;     // the same seed and day give the same data
    QDate today;                // the last day of collections; the debts fall due around it
    int workYear = 0;           // the year of the billing periods (DONEM); 0: the year of `today`
};

struct ScaleReport {
    int heavyRecord = 0;          // TEKSICNO of the heavy record
    int heavyOpenLines = 0;
    std::int64_t subscriptions = 0;
    std::int64_t vouchers = 0;    // TAHAK rows
    std::int64_t readings = 0;    // ENDEKS rows of the water bills
    int desks = 0;
};

// A line of progress for the operator ("THKTHS: 300.000 / 3.000.000 satır, 41 sn").
using ScaleProgress = std::function<void(const QString&)>;

// The open lines of the heavy record for a number of lines: one in a
// thousand, at least 300 and at most 3,000.
[[nodiscard]] int heavyOpenLines(int lines);

// Fills a database fresh from createSchema(). Commits in chunks; throws
// std::invalid_argument, before anything is committed, when the numbers do
// not fit together (too few lines for the collections asked, and the like).
ScaleReport generateScaleData(Database& db, const ScaleOptions& options, const ScaleProgress& progress = {});

}  // namespace mrx::data
