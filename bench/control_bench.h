#pragma once
// The collection control timed beside the raw Firebird cost of the same
// statements: the check of the month's dispatch list (its vouchers put in
// work rows, their rows and line sums read in one statement, the findings
// written and removed again) and its whole-database pass for vouchers
// without lines.

#include <vector>

#include "bench_actions.h"

namespace mrx::bench {

[[nodiscard]] std::vector<Action> controlActions(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
