#pragma once
// The water subsystem's screens under their system names: the chooser of a
// shared card meter (TFRMSUCHZLST), the credit history (TFRMKREDILST) and
// the virtual card of the credit screens (TFRMKSAN).

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::water {

void registerWaterScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::water
