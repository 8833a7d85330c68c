#pragma once
// The water subsystem's screens under their system names: the chooser of a
// shared card meter (TFRMSUCHZLST), the credit history (TFRMKREDILST),
// the virtual card of the credit screens (TFRMKSAN), the card meter
// allocation of both makes (TFRMKSBIL, TFRMKSBIL1) and the card credit
// screens of the three meter makes.

#include "water/screens/credit_screens.h"

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::water {

void registerWaterScreens(ui::ScreenRegistry& screens, const CreditScreenLinks& links = {});

}  // namespace mrx::water
