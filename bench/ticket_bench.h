#pragma once
// Ticket collection timed beside the raw Firebird cost of the same rows: the
// ticket list's refresh of the payer with the most ranges (open ranges,
// collections with their descriptions, both totals), and the recording of a
// collection of eight open ranges.

#include "bench_actions.h"

namespace mrx::bench {

// Ranges chosen for the recording.
inline constexpr int kTicketRanges = 8;

// Both ticket actions; none when the work year has no ticket payer with
// kTicketRanges open ranges.
[[nodiscard]] std::vector<Action> ticketActions(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
