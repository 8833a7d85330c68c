#include "registry/registry_screens.h"

#include "registry/identity/frm_nonay.h"
#include "registry/registry_search.h"
#include "registry/search_screen.h"
#include "ui/screen_registry.h"

namespace mrx::registry {

namespace {

// A search's choice handed back: the registry number and, from the
// subscriber searches, the subscriber number.
int handBack(const SearchResult& chosen, const ui::ScreenContext& c) {
    if (c.answer) {
        c.answer->insert(QStringLiteral("TEKSICNO"), chosen.registryNo);
        c.answer->insert(QStringLiteral("MUKNO"), chosen.subscriberNo);
    }
    return chosen.tag;
}

}  // namespace

void registerRegistryScreens(ui::ScreenRegistry& screens) {
    // The registry and the subscriber search in the form the workstation's
    // ARATUR picks (long, short or without a result list).
    screens.add(QStringLiteral("TFRMSICARA"), [](QWidget* parent, const ui::ScreenContext& c) {
        return handBack(openRegistrySearch(c.session, parent), c);
    });
    screens.add(QStringLiteral("TFRMABONEARA"), [](QWidget* parent, const ui::ScreenContext& c) {
        return handBack(openSubscriberSearch(c.session, parent), c);
    });
    // The registry numbers of one taxpayer number (MUKARA).
    screens.add(QStringLiteral("TFRMMUKSEC"), [](QWidget* parent, const ui::ScreenContext& c) {
        return handBack(openTaxpayerChoice(c.session, parent, c.values.value(QStringLiteral("MUKARA")).toInt()), c);
    });
    // The identity query of a record's "NVI" button (TCKNO, DTAR).
    screens.add(QStringLiteral("TFRMNONAY"), identity::openIdentityCheck);
    screens.addPicture(QStringLiteral("TFRMNONAY"), identity::identityPicture);
    screens.addPicture(QStringLiteral("TFRMSICARA"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        return registrySearchPicture(c.session, c.values.value(QStringLiteral("TEXT")).toString());
    });
}

}  // namespace mrx::registry
