#include "water/screens/water_screens.h"

namespace mrx::water {

void registerWaterScreens(ui::ScreenRegistry& screens, const CreditScreenLinks& links) {
    registerCreditScreens(screens, links);
}

}  // namespace mrx::water
