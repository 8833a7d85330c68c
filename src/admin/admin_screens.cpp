#include "admin/admin_screens.h"

#include "admin/frm_formtan.h"
#include "admin/frm_gentan.h"
#include "admin/frm_veztan.h"
#include "ui/screen_registry.h"

namespace mrx::admin {

namespace {

template <typename Screen>
void addKept(ui::ScreenRegistry& screens, const char* name) {
    screens.add(QLatin1String(name), [name](QWidget* parent, const ui::ScreenContext& c) {
        return ui::keptScreen<Screen>(parent, name, [&] { return new Screen(c.session, parent); }).showScreen();
    });
}

}  // namespace

void registerAdminScreens(ui::ScreenRegistry& screens) {
    addKept<TFRMGENTAN>(screens, "TFRMGENTAN");
    addKept<TFRMVEZTAN>(screens, "TFRMVEZTAN");
    addKept<TFRMFORMTAN>(screens, "TFRMFORMTAN");
}

}  // namespace mrx::admin
