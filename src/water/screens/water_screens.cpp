#include "water/screens/water_screens.h"

#include "ui/screen_registry.h"
#include "water/screens/frm_kredilst.h"
#include "water/screens/frm_ksan.h"
#include "water/screens/frm_suchzlst.h"

namespace mrx::water {

namespace {

// The subscription a screen is opened for: ABONENO, or MUKNO of a caller
// that speaks of the taxpayer's number.
int subscriptionOf(const ui::ScreenContext& c) {
    const QVariant abone = c.values.value(QStringLiteral("ABONENO"));
    return abone.isValid() ? abone.toInt() : c.values.value(QStringLiteral("MUKNO")).toInt();
}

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
