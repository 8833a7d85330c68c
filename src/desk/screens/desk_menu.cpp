/*
 * Hooks the main form's entry-screen call to the collection desk. Each call first clears stale
 * work rows, then runs the entry screen the THSFRM value picks and hands its result to the menu's
 * tag. Entry and collection screens sit in shared QPointer slots, so each is made once and made
 * again only after Qt deletes it. Entry screens reach their collection screen through links that
 * make it at the first collection. Two picture functions build screens offscreen without showing
 * them.
 */
#include "desk/screens/desk_menu.h"

#include <QLineEdit>
#include <QPointer>

#include "app/frm_menu.h"
#include "session/installation.h"
#include "session/session.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/frm_thslst.h"
#include "desk/screens/frm_thslst1.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {

namespace {

// Work rows a killed desk of this database user left behind go before the
// cashier starts; a failure here only leaves them for the next time.
void removeStaleWork(session::Session& session) {
    try {
        data::Transaction& tr = session.IBTransaction1();
        (void)desk::removeStaleWork(tr);
        // The commit is retaining, so IBTransaction1 stays open for the screens that use it next;
        // a DbError from the removal or the commit is swallowed, so the entry screen opens anyway.
        tr.commitRetaining();
    } catch (const data::DbError&) {
    }
}

struct EntryScreens {
    QPointer<TFRMTHSLST> dayList;
    QPointer<TFRMTHSLST1> registry;
    QPointer<TFRMTHSLST1> older;
};

}  // namespace

EntryLinks collectionLinks(session::Session& session, QWidget* owner, bool older, ReceiptRoute route) {
    // One collection screen per kind, made at the first collection and kept.
    auto screen = std::make_shared<QPointer<TFRMTAHSIL>>();
    return {[&session, owner, older, route = std::move(route), screen](const HandOver& h, int tag) {
        if (!*screen) {
            // The installation decides the description width: 30 where descriptions are short,
            // else 60.
            const session::Installation in = session::installationFeatures(session.settings.KURULUM);
            *screen = new TFRMTAHSIL(session, {.variant = older, .descriptionWidth = in.shortDescription ? 30 : 60},
                                     owner);
            (*screen)->setRecorder(collectionRecorder(session, route));
        }
        (void)(*screen)->showFor(h, tag);
    }};
}

void wireCollectionDesk(app::TFRMMENU& menu, ReceiptRoute route) {
    auto screens = std::make_shared<EntryScreens>();
    // Each call makes a fresh slot, so the day list and the registry screen each get a collection
    // screen of their own.
    const auto linksFor = [&menu, route](bool older) { return collectionLinks(menu.session(), &menu, older, route); };
    menu.setEntryScreen([&menu, linksFor, screens](const QString& thsfrm) {
        session::Session& session = menu.session();
        removeStaleWork(session);
        int tag = 0;
        // THSFRM "0" opens the day list, "4" the older entry screen, and any other value the
        // registry screen.
        if (thsfrm == QLatin1String("0")) {
            if (!screens->dayList) screens->dayList = new TFRMTHSLST(session, linksFor(false), &menu);
            screens->dayList->prepare();
            tag = screens->dayList->run();
        } else {
            const bool older = thsfrm == QLatin1String("4");
            QPointer<TFRMTHSLST1>& screen = older ? screens->older : screens->registry;
            if (!screen) {
                EntryScreenConfig config{older, session::installationFeatures(session.settings.KURULUM)};
                screen = new TFRMTHSLST1(session, linksFor(older), config, &menu);
            }
            screen->prepare();
            tag = screen->run();
        }
        menu.setTag(tag);
    });
}

std::unique_ptr<QWidget> entryScreenPicture(session::Session& session, int teksicno) {
    auto screen = std::make_unique<TFRMTHSLST1>(session, EntryLinks{}, EntryScreenConfig{});
    screen->prepare();
    // The record number is typed into the quick-search box and searched, as a cashier would.
    auto* field = screen->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    field->setText(QString::number(teksicno));
    screen->quickSearch(field);
    return screen;
}

std::unique_ptr<QWidget> collectionScreenPicture(session::Session& session, int teksicno) {
    auto screen = std::make_unique<TFRMTAHSIL>(session);
    // The screen is opened on the record alone, with no subscriber or voucher, dated today and
    // with tag 0.
    screen->prepare({.THSTEKSICNO = teksicno, .THSMUKNO = 0, .TEKMUK = false, .THSADRES = {}, .THSFISNO = 0,
                     .THSTARIH = QDate::currentDate()},
                    0);
    screen->mnTahsilEt1Click();
    return screen;
}

}  // namespace mrx::desk
