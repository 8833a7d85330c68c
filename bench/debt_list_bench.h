#pragma once
// The debt lists over every open debt of the work year, timed beside the raw
// Firebird cost of the same reads: the taxpayer list of every type without
// and with "Gecikme Hesapla" (the grouped query; with the surcharge also one
// read of the same open lines), and the registry list with bounds 0/0 and
// its total.

#include <vector>

#include "bench_actions.h"

namespace mrx::bench {

[[nodiscard]] std::vector<Action> debtListActions(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
