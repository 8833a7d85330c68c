#include "water/screens/water_screens.h"

#include <memory>

#include "session/session.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"
#include "water/meter/meter_data.h"
#include "water/screens/frm_kredilst.h"
#include "water/screens/frm_ksan.h"
#include "water/screens/frm_meter_lists.h"
#include "water/screens/frm_saydeg.h"
#include "water/screens/frm_suchzlst.h"

namespace mrx::water {

namespace {

// The subscription a screen is opened for: ABONENO, or MUKNO of a caller
// that speaks of the taxpayer's number.
int subscriptionOf(const ui::ScreenContext& c) {
    const QVariant abone = c.values.value(QStringLiteral("ABONENO"));
    return abone.isValid() ? abone.toInt() : c.values.value(QStringLiteral("MUKNO")).toInt();
}

int registryOf(const ui::ScreenContext& c) { return c.values.value(QStringLiteral("TEKSICNO")).toInt(); }

}  // namespace

void registerWaterScreens(ui::ScreenRegistry& screens, const CreditScreenLinks& links) {
    registerCreditScreens(screens, links);
    // Answer: ABONENO of the subscription chosen, 0 when none.
    screens.add(QStringLiteral("TFRMSUCHZLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMSUCHZLST screen(c.session, parent);
        const int tag = screen.showScreen(c.values.value(QStringLiteral("SAYACNO")).toString());
        if (c.answer) c.answer->insert(QStringLiteral("ABONENO"), screen.chosen());
        return tag;
    });
    screens.add(QStringLiteral("TFRMKREDILST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMKREDILST screen(c.session, parent);
        return screen.showScreen(subscriptionOf(c));
    });
    screens.add(QStringLiteral("TFRMSUABN"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMSUABN screen(c.session, parent);
        return screen.showScreen(subscriptionOf(c), registryOf(c));
    });
    // Tag 1 when the meter data were saved.
    screens.add(QStringLiteral("TFRMSAYDEG"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMSAYDEG screen(c.session, {}, parent);
        return screen.showScreen(subscriptionOf(c));
    });
    // Answer: SERINO of the stock meter chosen, empty when none.
    screens.add(QStringLiteral("TFRMSSTOKLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMSSTOKLST screen(c.session, parent);
        const int tag = screen.showScreen();
        if (c.answer) c.answer->insert(QStringLiteral("SERINO"), screen.chosen());
        return tag;
    });
    // "Sayaç hareketleri": the credit history of a card meter, the index
    // history of any other; a closed subscription is warned of first.
    screens.add(QStringLiteral("SAYACHAREKETLERI"), [](QWidget* parent, const ui::ScreenContext& c) {
        const int ABONENO = subscriptionOf(c);
        std::optional<meter::MeterKind> kind;
        try {
            data::Transaction tr(c.session.IBDATABASE(), {.readOnly = true});
            kind = meter::meterKind(tr, ABONENO);
            tr.commit();
        } catch (const std::exception&) {
            kind.reset();
        }
        if (!kind) {
            ui::messages().show(parent, meter::kNoSubscription);
            return 0;
        }
        if (kind->closed) ui::messages().show(parent, meter::kClosedSubscription);
        if (kind->cardMeter) {
            TFRMKREDIHAR screen(c.session, parent);
            return screen.showScreen(ABONENO);
        }
        TFRMENDHAR screen(c.session, parent);
        return screen.showScreen(ABONENO, registryOf(c));
    });
    screens.add(QStringLiteral("TFRMENDHAR"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMENDHAR screen(c.session, parent);
        return screen.showScreen(subscriptionOf(c), registryOf(c));
    });
    screens.add(QStringLiteral("TFRMKREDIHAR"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMKREDIHAR screen(c.session, parent);
        return screen.showScreen(subscriptionOf(c));
    });
    // The credit history of the subscription named by TEXT, for its picture.
    screens.addPicture(QStringLiteral("TFRMKREDIHAR"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMKREDIHAR>(c.session);
        screen->prepare(c.values.value(QStringLiteral("TEXT")).toInt());
        return screen;
    });
    // Answer after "Kabul": ABONENO, KARTNO and SAYACNO of the virtual card.
    screens.add(QStringLiteral("TFRMKSAN"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMKSAN screen(parent);
        const int tag = screen.showScreen();
        if (c.answer && tag == 1) {
            c.answer->insert(QStringLiteral("ABONENO"), screen.card().ABONENO);
            c.answer->insert(QStringLiteral("KARTNO"), screen.card().KARTNO);
            c.answer->insert(QStringLiteral("SAYACNO"), screen.card().SAYACNO);
        }
        return tag;
    });
}

}  // namespace mrx::water
