/*
 * Registers the two restructuring list screens and the detail screen under their system names.
 * Each factory gets or builds its screen, prepares it, and returns its modal result.
 */
#include "restructuring/screens/list_screens.h"

#include "restructuring/screens/frm_yaplst.h"
#include "restructuring/screens/frm_yaplstx.h"
#include "ui/screen_registry.h"

namespace mrx::restructuring {

void registerRestructuringListScreens(ui::ScreenRegistry& screens, const ListActions& actions) {
    // actions is captured by value, so the factory keeps its own copy after the caller's
    // ListActions is gone.
    screens.add(QStringLiteral("TFRMYAPLST"), [actions](QWidget* parent, const ui::ScreenContext& c) {
        TFRMYAPLST& screen = ui::keptScreen<TFRMYAPLST>(
            parent, "TFRMYAPLST", [&] { return new TFRMYAPLST(c.session, actions, c.screens, parent); });
        // activate runs on every opening, whether keptScreen returned a new screen or an existing
        // one.
        screen.activate();
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMYAPLSTX"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMYAPLSTX& screen = ui::keptScreen<TFRMYAPLSTX>(
            parent, "TFRMYAPLSTX", [&] { return new TFRMYAPLSTX(c.session, c.screens, parent); });
        screen.activate();
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMYAPDETX"), [](QWidget* parent, const ui::ScreenContext& c) {
        // The detail screen is built for each call and destroyed when the factory returns. A
        // missing TEKSICNO reads as 0.
        TFRMYAPDETX screen(c.session, parent);
        screen.prepare(c.values.value(QStringLiteral("TEKSICNO")).toInt());
        return screen.run();
    });
}

}  // namespace mrx::restructuring
