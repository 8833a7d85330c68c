#pragma once
// The accrued-against-collected list of the working year with its totals
// ("x"), and its summary per account, timed beside the raw Firebird cost of
// the same grouped reads.

#include <vector>

#include "bench_actions.h"

namespace mrx::bench {

[[nodiscard]] std::vector<Action> accruedCollectedActions(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
