#include "desk/screens/entry_screen_base.h"

#include "session/session.h"
#include "data/database.h"
#include "desk/entry/entry_actions.h"
#include "ui/guard.h"
#include "ui/messages.h"

namespace mrx::desk {

EntryScreenBase::EntryScreenBase(session::Session& session, EntryLinks links, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), links_(std::move(links)) {}

void EntryScreenBase::SBCIKClick() {
    ui::guarded(this, [this] { freshRead(); });  // what this desk did is committed before the menu
    closeWith(0);
}

void EntryScreenBase::switchTo(const char* thsfrm) {
    session_.settings.THSFRM = QLatin1String(thsfrm);
    closeWith(1);
}

bool EntryScreenBase::changeCollection(const ListedCollection& c, HandOver handOver) {
    // Internet payments only by the service user of the settings, and only
    // when logged in, so that the name has passed its password.
    const QString refusal = internetChangeRefusal(c.ODTUR, session_.definitions.UDUR == QLatin1String("1"),
                                                  session_.settings.USR, session_.settings.SERVISUSR);
    if (!refusal.isEmpty()) {
        ui::messages().show(this, refusal);
        return false;
    }
    if (c.THSFISNO <= 0) return false;
    if (c.THSTUR == QLatin1String("T")) {
        notAvailable();  // the instalment collection screen
        return false;
    }
    if (c.THSTUR != QLatin1String("N")) return false;  // a cancelled voucher stays as it is
    if (!links_.collection) {
        notAvailable();
        return false;
    }
    handOver.THSFISNO = c.THSFISNO;
    ui::guarded(this, [&] { links_.collection(handOver, 1); });
    return true;
}

void EntryScreenBase::openCollectionDetails(const ListedCollection& c) {
    if (c.THSFISNO > 0) notAvailable();
}

void EntryScreenBase::deleteCollection(const ListedCollection& c) {
    if (c.THSFISNO > 0) notAvailable();
}

void EntryScreenBase::notAvailable() { ui::messages().show(this, QString::fromUtf8(ui::kNotAvailable)); }

void EntryScreenBase::freshRead() {
    data::Transaction& tr = session_.IBTransaction1();
    if (tr.active()) tr.commit();
    tr.start();
}

}  // namespace mrx::desk
