#pragma once
// What a generated work year is asked for and what it reports: shared by
// the generator and its plan.

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace mrx::sample {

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
    std::int64_t subscriptions = 0;  // card meters among them
    std::int64_t vouchers = 0;    // TAHAK rows
    std::int64_t readings = 0;    // ENDEKS rows of the water bills
    int desks = 0;
    std::int64_t cardMeters = 0;  // subscriptions with a card meter
    std::int64_t credits = 0;     // their KREDI rows
    std::int64_t ticketBooks = 0;  // BLTTHK rows: ranges handed out to ticket payers
    std::int64_t ticketLines = 0;  // THKTHS rows of type "8": the ranges paid
};

// A line of progress for the operator ("THKTHS: 300.000 / 3.000.000 satır, 41 sn").
using ScaleProgress = std::function<void(const QString&)>;

// The open lines of the heavy record for a number of lines: one in a
// thousand, at least 300 and at most 3,000.
[[nodiscard]] inline int heavyOpenLines(int lines) { return std::clamp(lines / 1000, 300, 3000); }

}  // namespace mrx::sample
