#pragma once
// The card credit screens of the three meter makes in the registry:
// TFRMKREDIGIR (Manas), TFRMKREDIGIR1 (Baylan), TFRMKREDIGIR2 (Euromed).
// A recorded sale answers Tag 1 and its registry number TEKSICNO.

#include "water/screens/frm_kredigir.h"

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::water {

void registerCreditScreens(ui::ScreenRegistry& screens, const CreditScreenLinks& links = {});

}  // namespace mrx::water
