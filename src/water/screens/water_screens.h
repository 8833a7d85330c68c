#pragma once
// The water subsystem's screens under their system names: the chooser of a
// shared card meter (TFRMSUCHZLST), the credit history (TFRMKREDILST) and
// the virtual card of the credit screens (TFRMKSAN); and the card credit
// screens of the three meter makes.

#include "water/screens/credit_screens.h"

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::water {

void registerWaterScreens(ui::ScreenRegistry& screens, const CreditScreenLinks& links = {});

}  // namespace mrx::water
