/*
 * Registers the shell's screens in the screen registry, each as a function that takes the parent
 * widget and a context carrying the session, a tag and named values, and returns the screen's
 * result. The settings, login, password change and desk choice go through kept(); the about box
 * and the version window are built anew on each call and destroyed when it returns.
 */
#include "app/shell_screens.h"

#include <QSettings>

#include <optional>

#include "app/frm_about.h"
#include "app/frm_pasdeg.h"
#include "app/frm_psswd.h"
#include "app/frm_system.h"
#include "app/frm_verbilgi.h"
#include "app/frm_vez.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/screen_registry.h"

namespace mrx::app {

namespace {

template <typename Screen>
Screen& kept(QWidget* parent, const char* name, session::Session& session) {
    // The factory builds the screen with the session and the same parent; the name given is the
    // key it is kept under.
    return ui::keptScreen<Screen>(parent, name, [&] { return new Screen(session, parent); });
}

// "F5-Kayıt" of the password change needs right "50" where logins are on.
bool passwordSaveEnabled(const session::Session& session) {
    const bool loginOn = session.definitions.UDUR == QLatin1String("1");
    const std::optional<session::RightLetters> rights =
        session::applicableRights(session.rights, loginOn, QStringLiteral("50"));
    // With no applicable rights (nullopt), the button stays enabled. Otherwise either the add or
    // the change letter is enough.
    return !rights || rights->mayAdd() || rights->mayChange();
}

}  // namespace

void registerShellScreens(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMSYSTEM"), [](QWidget* parent, const ui::ScreenContext& c) {
        return kept<TFRMSYSTEM>(parent, "TFRMSYSTEM", c.session).showWithTag(c.tag);
    });
    screens.add(QStringLiteral("TFRMPSSWD"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMPSSWD& login = kept<TFRMPSSWD>(parent, "TFRMPSSWD", c.session);
        // A missing "USR" value gives an empty name.
        const int result = login.showLogin(c.values.value(QStringLiteral("USR")).toString());
        // Only an accepted login touches the session. Quitting leaves the earlier user in place.
        if (result == kLoginAccepted) c.session.logIn(login.user(), login.typedName());
        return result;
    });
    screens.add(QStringLiteral("TFRMPASDEG"), [](QWidget* parent, const ui::ScreenContext& c) {
        return kept<TFRMPASDEG>(parent, "TFRMPASDEG", c.session)
            .showFor(c.values.value(QStringLiteral("USR")).toString(), passwordSaveEnabled(c.session));
    });
    screens.add(QStringLiteral("TFRMVEZ"), [](QWidget* parent, const ui::ScreenContext& c) {
        // A missing "VEZNO" gives 0 through toInt(), so the choice opens with desk 0 as the
        // current one.
        return kept<TFRMVEZ>(parent, "TFRMVEZ", c.session).choose(c.values.value(QStringLiteral("VEZNO")).toInt());
    });
    screens.add(QStringLiteral("TFRMABOUT"), [](QWidget* parent, const ui::ScreenContext& c) {
        // The web address is read from the session's store on every showing.
        TFRMABOUT about(c.session.store().value("WEBADRES").toString(), parent);
        return about.showModalTag();
    });
    screens.add(QStringLiteral("TFRMVERBILGI"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMVERBILGI window(c.session, parent);
        return window.open(c.values.value(QStringLiteral("VER")).toString());
    });
}

}  // namespace mrx::app
