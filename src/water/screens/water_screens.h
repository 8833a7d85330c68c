#pragma once
// The water subsystem's screens under their system names: the chooser of a
// shared card meter (TFRMSUCHZLST), the credit history (TFRMKREDILST),
// the virtual card of the credit screens (TFRMKSAN) and the card meter
// allocation of both makes (TFRMKSBIL, TFRMKSBIL1).

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::water {

void registerWaterScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::water
