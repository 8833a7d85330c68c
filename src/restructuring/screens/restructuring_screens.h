#pragma once
// The restructuring screens, registered by their system names, and what
// they take from the session.

#include "restructuring/plan/restructuring_actions.h"

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::restructuring {

// The logged-in user as the restructuring's audit entries and restored
// headers name it.
[[nodiscard]] Actor actorOf(const session::Session& session);

// "TFRMYAPDET" (context TUR, TEKSICNO, MUKNO, YFISNO, MODE "new" or "view";
// Tag 1 when a save happened) and "TFRMYAPTBL"; the lists "TFRMYAPLST"
// (kept for the program's life with its choices), "TFRMYAPLSTX" and
// "TFRMYAPDETX" (context TEKSICNO).
void registerRestructuringScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::restructuring
