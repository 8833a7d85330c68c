#pragma once
// What must hold after desks have recorded side by side, read from the
// database alone: numbers never issued twice, every voucher equal to its
// lines, counters at the last number issued, every acknowledged payment on
// record and every refused one not, every collection of a known payment
// type and an existing registry record, no work rows left behind.

#include <QString>
#include <QStringList>

#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::tools {

// One "OK" line of a headless desk.
struct Acknowledged {
    int desk = 0, record = 0, voucher = 0, receipt = 0, document = 0;
    Money paid, asked;
};
// The acknowledged payments among a desk's output lines; other lines are skipped.
[[nodiscard]] std::vector<Acknowledged> acknowledgedLines(const QString& output);

// One "REFUSED" line of a headless desk whose voucher number had been drawn:
// that voucher must not be on record.
struct Refused {
    int desk = 0, record = 0, voucher = 0;
};
[[nodiscard]] std::vector<Refused> refusedLines(const QString& output);

struct StormCheck {
    int firstVoucher = 0;     // vouchers above this number are the run's
    bool generator = false;   // numbering mode "G": receipt numbers shared by every desk
};

struct StormReport {
    int vouchers = 0;        // recorded in the run
    QStringList violations;  // empty when everything held
};

[[nodiscard]] StormReport checkStorm(data::Transaction& tr, const StormCheck& check,
                                     const std::vector<Acknowledged>& acknowledged,
                                     const std::vector<Refused>& refused = {});

}  // namespace mrx::tools
