/*
 * Adds, for each of the three meter makes, a screen and a picture builder under the name taken
 * from that make's traits. The screen is kept and reused per name. Run with Tag 1, it answers the
 * sold TEKSICNO. When the given links name no registry, the caller's registry is used.
 */
#include "water/screens/credit_screens.h"

#include "ui/screen_registry.h"

namespace mrx::water {

void registerCreditScreens(ui::ScreenRegistry& screens, const CreditScreenLinks& links) {
    for (Make make : {Make::Manas, Make::Baylan, Make::Euromed}) {
        const char* name = credit::makeTraits(make).screen;
        screens.add(QString::fromLatin1(name), [make, name, links](QWidget* parent, const ui::ScreenContext& c) {
            TFRMKREDIGIR& screen = ui::keptScreen<TFRMKREDIGIR>(parent, name, [&] {
                CreditScreenLinks own = links;
                if (!own.screens) own.screens = c.screens;
                return new TFRMKREDIGIR(c.session, make, own, parent);
            });
            const int tag = screen.run();
            // Only a recorded sale, Tag 1, answers a registry number, and only when the caller
            // asked for an answer.
            if (tag == 1 && c.answer) c.answer->insert(QStringLiteral("TEKSICNO"), screen.soldTEKSICNO());
            return tag;
        });
        screens.addPicture(QString::fromLatin1(name), [make, links](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
            auto screen = std::make_unique<TFRMKREDIGIR>(c.session, make, links);
            screen->showLoadedPicture(c.values.value(QStringLiteral("TEXT")).toInt());
            return screen;
        });
    }
}

}  // namespace mrx::water
