#pragma once
// The registries the tests' main forms are made on carry the shell's own
// screens (settings, login, desk choice, ...) as the program's entry
// registers them.

#include "app/shell_screens.h"
#include "ui/screen_registry.h"

namespace mrx::test {

// The program's registry with the shell's screens, registered once.
inline ui::ScreenRegistry& programScreens() {
    static const bool registered = [] {
        app::registerShellScreens(ui::screens());
        return true;
    }();
    (void)registered;
    return ui::screens();
}

}  // namespace mrx::test
