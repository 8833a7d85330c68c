#pragma once
// The registry's screens under their system names: the searches, the
// registry record (TFRMSICBIL) with its occupation screen (TFRMMESEKLE), and
// their pictures: the long registry search with the value "TEXT" searched,
// record "TEXT" opened for a change.

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::registry {

void registerRegistryScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::registry
