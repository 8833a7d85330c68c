#pragma once
// The registry's screens under their system names: for now the picture of
// the long registry search (TFRMSICARA) with the value "TEXT" searched.

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::registry {

void registerRegistryScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::registry
