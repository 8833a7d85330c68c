#include "registry/registry_screens.h"

#include "registry/identity/frm_nonay.h"
#include "registry/frm_mesekle.h"
#include "registry/frm_sicbil.h"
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
    // The registry record: a new one (Tag 0) or record SICBILNO (Tag 1);
    // the saved record's number goes back as SICBILNO.
    screens.add(QStringLiteral("TFRMSICBIL"), [&screens](QWidget* parent, const ui::ScreenContext& c) {
        TFRMSICBIL screen(c.session, c.screens ? *c.screens : screens, parent);
        if (!screen.prepare(c.tag, c.values.value(QStringLiteral("SICBILNO")).toInt())) return 0;
        const int tag = screen.showModalTag();
        if (c.answer && tag == 1) c.answer->insert(QStringLiteral("SICBILNO"), screen.SICBILNO());
        return tag;
    });
    // A new occupation; its code goes back as YENIMESKOD.
    screens.add(QStringLiteral("TFRMMESEKLE"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMMESEKLE screen(c.session, parent);
        screen.prepare();
        const int tag = screen.showModalTag();
        if (c.answer && tag == 1) c.answer->insert(QStringLiteral("YENIMESKOD"), screen.YENIMESKOD());
        return tag;
    });
    screens.addPicture(QStringLiteral("TFRMSICARA"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        return registrySearchPicture(c.session, c.values.value(QStringLiteral("TEXT")).toString());
    });
    // Record TEXT opened for a change.
    screens.addPicture(QStringLiteral("TFRMSICBIL"), [&screens](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMSICBIL>(c.session, screens);
        screen->prepare(1, c.values.value(QStringLiteral("TEXT")).toInt());
        return screen;
    });
}

}  // namespace mrx::registry
