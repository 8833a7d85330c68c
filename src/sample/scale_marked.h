#pragma once
// The older restructurings of a generated work year: registry records whose
// general debts were once put into instalments under an earlier law, their
// lines of year "2014" marked "6111Tk" in THKTHS.TAK (the restructuring
// list's second family). One accrual voucher of kMarkedInstalments open
// lines each, recorded on the year's last accrual day; the lines come out
// of the lines asked for, as the ticket office's do.

#include <algorithm>
#include <cstdint>

#include "data/database.h"
#include "sample/scale_options.h"
#include "sample/scale_plan.h"

namespace mrx::sample::scale {

inline constexpr int kMarkedInstalments = 6;

// Records with a marked restructuring: one in 1,000, at least 10, at most
// 300; none in a year too small to spare the lines.
[[nodiscard]] inline int markedRecordsFor(const ScaleOptions& o) {
    return o.lines >= 5000 ? std::clamp(o.records / 1000, 10, 300) : 0;
}

struct MarkedShare {
    std::int64_t vouchers = 0;
    std::int64_t lines = 0;
};

// The marked vouchers and lines of plan.markedRecords records spread over
// the registry (never the heavy one), in the caller's transaction: voucher
// numbers on from `lastThkfisno`, line numbers on from `lastHarno`.
MarkedShare writeMarked(data::Transaction& tr, const Plan& plan, int lastThkfisno, std::int64_t lastHarno);

}  // namespace mrx::sample::scale
