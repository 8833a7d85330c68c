#pragma once
// The day's end reports timed beside the raw Firebird cost of the same
// reads: the dispatch list of the last day, the summary of that day and of
// the month, the period summary of every open debt, the accrual list and
// its summary of the day and of the month, and the accrual list per taxpayer
// of the year with its summary.

#include <vector>

#include "bench_actions.h"

namespace mrx::bench {

[[nodiscard]] std::vector<Action> dispatchActions(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
