#pragma once
// Registers the restructuring list screens by their system names:
// TFRMYAPLST (kept for the program's life with its choices), TFRMYAPLSTX
// and TFRMYAPDETX (context value TEKSICNO).

#include "restructuring/screens/list_actions.h"

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::restructuring {

void registerRestructuringListScreens(ui::ScreenRegistry& screens, const ListActions& actions);

}  // namespace mrx::restructuring
