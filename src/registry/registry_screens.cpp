#include "registry/registry_screens.h"

#include "registry/registry_search.h"
#include "registry/search_screen.h"
#include "ui/screen_registry.h"

namespace mrx::registry {

void registerRegistryScreens(ui::ScreenRegistry& screens) {
    screens.addPicture(QStringLiteral("TFRMSICARA"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        return registrySearchPicture(c.session, c.values.value(QStringLiteral("TEXT")).toString());
    });
}

}  // namespace mrx::registry
