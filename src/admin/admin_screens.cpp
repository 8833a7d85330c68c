/*
 * Registers the definitions screens in the screen registry under their names, and each factory
 * shows its screen modally and returns its tag. The account list also writes the chosen account's
 * TUR and YHKOD into the caller's answer map when one is given.
 */
#include "admin/admin_screens.h"

#include "admin/frm_formtan.h"
#include "admin/frm_gentan.h"
#include "admin/frm_heslst.h"
#include "admin/frm_veztan.h"
#include "ui/screen_registry.h"

namespace mrx::admin {

namespace {

template <typename Screen>
void addKept(ui::ScreenRegistry& screens, const char* name) {
    screens.add(QLatin1String(name), [name](QWidget* parent, const ui::ScreenContext& c) {
        // The lambda captures name by value, and name points at a string literal, so it remains
        // valid after registerAdminScreens returns.
        return ui::keptScreen<Screen>(parent, name, [&] { return new Screen(c.session, parent); }).showScreen();
    });
}

}  // namespace

void registerAdminScreens(ui::ScreenRegistry& screens) {
    addKept<TFRMGENTAN>(screens, "TFRMGENTAN");
    addKept<TFRMVEZTAN>(screens, "TFRMVEZTAN");
    addKept<TFRMFORMTAN>(screens, "TFRMFORMTAN");
    // The account list: the chosen account's TUR and YHKOD handed back.
    screens.add(QStringLiteral("TFRMHESLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMHESLST& list =
            ui::keptScreen<TFRMHESLST>(parent, "TFRMHESLST", [&] { return new TFRMHESLST(c.session, parent); });
        const int tag = list.showScreen();
        // The answer is filled after showScreen returns, so it holds the chosen row; with no
        // answer map the caller gets only the tag.
        if (c.answer) {
            c.answer->insert(QStringLiteral("TUR"), list.chosen().TUR);
            c.answer->insert(QStringLiteral("YHKOD"), list.chosen().YHKOD);
        }
        return tag;
    });
}

}  // namespace mrx::admin
