#pragma once
// The water subsystem's screens in the registry.

#include "water/screens/credit_screens.h"

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::water {

void registerWaterScreens(ui::ScreenRegistry& screens, const CreditScreenLinks& links = {});

}  // namespace mrx::water
