#pragma once
// Ticket collection timed beside the raw Firebird cost of the same rows:
// the ticket list's refresh of the busiest ticket payer (open ranges,
// collections with their descriptions, both totals) and a recording of
// eight of its open ranges.

#include <vector>

#include "bench_actions.h"

namespace mrx::bench {

// Ranges recorded in one ticket collection.
inline constexpr int kTicketRanges = 8;

// The actions on the ticket payer with the most ranges; an error when the
// year holds no payer with kTicketRanges open ranges. Each recording is
// taken back after it is timed, so every run records the same ranges.
[[nodiscard]] std::vector<Action> ticketActions(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
