/*
 * Registers the restructuring screens with the screen registry. The helpers in the anonymous
 * namespace read the key, the mode and the table request each factory needs from the screen
 * context's values. TFRMYAPDET and TFRMYAPTBL come from keptScreen, are prepared at every opening,
 * and are shown only when prepare succeeds. TFRMYAPDET also has a picture form that builds a
 * free-standing instance. actorOf turns the session's user and audit setting into the Actor the
 * restructuring actions record.
 */
#include "restructuring/screens/restructuring_screens.h"

#include <memory>

#include "restructuring/screens/frm_yapdet.h"
#include "restructuring/screens/frm_yaplst.h"
#include "restructuring/screens/frm_yaplstx.h"
#include "restructuring/screens/frm_yaptbl.h"
#include "session/session.h"
#include "ui/screen_registry.h"

namespace mrx::restructuring {

namespace {

// Context values that are absent read as an empty TUR and zero numbers.
RestructuringKey keyOf(const ui::ScreenContext& c) {
    return {c.values.value(QStringLiteral("TUR")).toString(), c.values.value(QStringLiteral("TEKSICNO")).toInt(),
            c.values.value(QStringLiteral("MUKNO")).toInt(), c.values.value(QStringLiteral("YFISNO")).toInt()};
}

// Any MODE other than exactly "view", including none at all, opens the screen for a new
// restructuring.
bool viewMode(const ui::ScreenContext& c) { return c.values.value(QStringLiteral("MODE")).toString() == "view"; }

TableRequest tableRequestOf(const ui::ScreenContext& c) {
    const auto v = [&c](const char* name) { return c.values.value(QLatin1String(name)); };
    // YTUTAR arrives as a whole number of Money units. Dates left out of the context come back as
    // invalid QDates.
    return {v("CHOICE").toInt(),    Money::fromUnits(v("YTUTAR").toLongLong()), v("FIRST").toDate(),
            v("MUKNO").toInt(),     v("ADSOY").toString(),                      v("ETAR").toDate(),
            v("DUZ").toString()};
}

// Same names and factories as registerRestructuringListScreens, except that TFRMYAPLST is built
// here without ListActions.
void registerListScreens(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMYAPLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMYAPLST& screen = ui::keptScreen<TFRMYAPLST>(
            parent, "TFRMYAPLST", [&] { return new TFRMYAPLST(c.session, c.screens, parent); });
        screen.activate();
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMYAPLSTX"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMYAPLSTX& screen = ui::keptScreen<TFRMYAPLSTX>(
            parent, "TFRMYAPLSTX", [&] { return new TFRMYAPLSTX(c.session, c.screens, parent); });
        screen.activate();
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMYAPDETX"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMYAPDETX screen(c.session, parent);
        screen.prepare(c.values.value(QStringLiteral("TEKSICNO")).toInt());
        return screen.run();
    });
}

}  // namespace

Actor actorOf(const session::Session& session) {
    // The settings' user name and the user's description form the first part. The audit flag is on
    // only when the definitions' IZL is exactly "E".
    return {{session.settings.USR, session.run.user.USRACIK},
            session.definitions.IZL == QLatin1String("E"),
            session.run.USRNO,
            session.run.user.USRACIK};
}

void registerRestructuringScreens(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMYAPDET"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMYAPDET& screen = ui::keptScreen<TFRMYAPDET>(
            parent, "TFRMYAPDET", [&] { return new TFRMYAPDET(c.session, c.screens, parent); });
        // A failed prepare returns 0 without showing the screen.
        if (!screen.prepare(keyOf(c), viewMode(c))) return 0;
        return screen.run();
    });
    // The picture: a new restructuring of the general debts of record TEXT.
    screens.addPicture(QStringLiteral("TFRMYAPDET"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        // A picture builds its own screen each time, with no parent, and hands ownership to the
        // caller.
        auto screen = std::make_unique<TFRMYAPDET>(c.session, c.screens);
        const int record = c.values.value(QStringLiteral("TEXT")).toInt();
        // With a TEXT record above 0, the key is type "6" with that record as both TEKSICNO and
        // MUKNO and voucher 0. Otherwise the key comes from the context, as for the modal screen.
        const RestructuringKey key = record > 0 ? RestructuringKey{QStringLiteral("6"), record, record, 0} : keyOf(c);
        // A record's picture is always opened as a new restructuring. A nullptr tells the caller
        // that prepare failed.
        if (!screen->prepare(key, record > 0 ? false : viewMode(c))) return nullptr;
        return screen;
    });
    screens.add(QStringLiteral("TFRMYAPTBL"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMYAPTBL& screen =
            ui::keptScreen<TFRMYAPTBL>(parent, "TFRMYAPTBL", [&] { return new TFRMYAPTBL(c.session, parent); });
        // A failed prepare, a database failure while writing or reading the table, returns 0
        // without showing the screen.
        if (!screen.prepare(tableRequestOf(c))) return 0;
        return screen.run();
    });
    // The list screens are registered under the same registry, after the two restructuring
    // screens.
    registerListScreens(screens);
}

}  // namespace mrx::restructuring
