#pragma once
// The card credit sale's read side timed beside the raw Firebird cost of
// the same queries: from the meter number a card gives to the subscriber
// the credit screen shows.

#include "bench_actions.h"

namespace mrx::bench {

// Card-meter subscriptions read per run (fewer when the year has fewer).
inline constexpr int kCardReads = 50;

// For up to kCardReads card meters that name one subscription each: the
// subscriber search of a card read and the load of the subscriber found
// (name, address, type, last credit, open debt, caliber), against one
// search query and the subscriber's three reads per card.
[[nodiscard]] Action cardReadToSubscriber(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
