#pragma once
// The card-meter subscriptions of a generated work year, like the demo's:
// every twentieth person subscribes a card meter of one of the three makes,
// allocated with its card (KSISLEM) and credits loaded over the last year
// (KREDI). Their numbers follow the plan's subscriptions. The meter stock
// (SSTOKHAR) holds every allocated meter and free ones numbered after them.

#include <cstdint>

#include "data/database.h"
#include "sample/scale_plan.h"

namespace mrx::sample::scale {

struct CardMeters {
    std::int64_t subscriptions = 0;
    std::int64_t credits = 0;  // KREDI rows
    std::int64_t freeStock = 0;  // SSTOKHAR rows of no allocation
};

// Free meters in stock beside `allocated` ones: a tenth as many, at least 20.
[[nodiscard]] inline std::int64_t freeStockFor(std::int64_t allocated) {
    return allocated / 10 > 20 ? allocated / 10 : 20;
}

// Written in blocks of rows in the caller's transaction; GEN_KSKAYNO is set
// past the numbers used.
[[nodiscard]] CardMeters writeCardMeters(data::Transaction& tr, const Plan& plan, std::uint32_t seed);

// Meter and card numbers of the `index`-th card meter (from 0).
[[nodiscard]] inline int cardMeterNumber(int index) { return 60000001 + index; }
[[nodiscard]] inline int cardNumber(int index) { return 7000001 + index; }

}  // namespace mrx::sample::scale
