#pragma once
// The card-meter allocation's reads timed beside the raw Firebird cost of
// the same queries: the free meter stock the stock button lists, and the
// checks the save makes of a meter and a card number (given to another
// subscription already or not).

#include "bench_actions.h"

namespace mrx::bench {

// Meter numbers checked per run, free and allocated each (fewer when the
// year has fewer).
inline constexpr int kAllocationChecks = 50;

// The free stock listed, then the checks before saving for up to
// kAllocationChecks free stock meters (meter and card number free: both
// queries run and pass) and as many allocated ones (refused by the meter's
// query), against the stock query and the same one or two queries per
// number.
[[nodiscard]] Action stockAndAllocationChecks(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
