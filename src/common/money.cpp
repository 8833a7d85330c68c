#include "common/money.h"

#include <cmath>

namespace mrx {

Money Money::fromDouble(double lira) {
    return fromUnits(std::llround(lira * static_cast<double>(kUnitsPerLira)));
}

double Money::toDouble() const {
    return static_cast<double>(units_) / static_cast<double>(kUnitsPerLira);
}

}  // namespace mrx
