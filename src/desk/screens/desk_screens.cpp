#include "desk/screens/desk_screens.h"

#include <QLineEdit>

#include "session/installation.h"
#include "session/session.h"
#include "desk/screens/frm_iade.h"
#include "desk/screens/frm_tahak.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/frm_takths.h"
#include "desk/screens/frm_thsdet.h"
#include "desk/screens/frm_thskont.h"
#include "desk/screens/frm_thslst.h"
#include "desk/screens/frm_thslst1.h"
#include "data/statement.h"
#include "desk/debts/work_area.h"
#include "desk/entry/entry_day_list.h"
#include "ui/screen_registry.h"

namespace mrx::desk {

namespace {

// Work rows a killed desk of this database user left behind go before the
// cashier starts; a failure here only leaves them for the next time.
void removeStaleWork(session::Session& session) {
    try {
        data::Transaction& tr = session.IBTransaction1();
        (void)desk::removeStaleWork(tr);
        tr.commitRetaining();
    } catch (const data::DbError&) {
    }
}

// The collection screen (the older one's with `older`), made at the first
// collection on `parent` and kept, recording with F5 and F7.
ui::ScreenFactory collectionScreen(bool older, const ReceiptRoute& route) {
    return [older, route](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTAHSIL& screen = ui::keptScreen<TFRMTAHSIL>(parent, older ? "TFRMTAHSIL1" : "TFRMTAHSIL", [&] {
            const session::Installation in = session::installationFeatures(c.session.settings.KURULUM);
            auto* made = new TFRMTAHSIL(c.session, {.variant = older, .descriptionWidth = in.shortDescription ? 30 : 60},
                                        parent);
            made->setRecorder(collectionRecorder(c.session, route));
            return made;
        });
        return screen.showFor(handOverFrom(c.values), c.tag);
    };
}

// The instalment screen, made at its first opening on `parent` and kept: the
// record, subscriber and voucher of the values; tag 0 new, 1 a change.
ui::ScreenFactory instalmentScreen(const ReceiptRoute& route) {
    return [route](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTAKTHS& screen = ui::keptScreen<TFRMTAKTHS>(parent, "TFRMTAKTHS", [&] {
            auto* made = new TFRMTAKTHS(c.session, parent);
            made->setReceiptRoute(route);
            return made;
        });
        const InstalmentHandOver h{c.values.value(QStringLiteral("TEKSICNO")).toInt(),
                                   c.values.value(QStringLiteral("MUKNO")).toInt(),
                                   c.values.value(QStringLiteral("THSFISNO")).toInt()};
        return screen.showFor(h, c.tag);
    };
}

// An entry screen opens its collection screen on the screen's own parent,
// as the program has always made it.
EntryLinks entryLinks(const ui::ScreenContext& c, QWidget* parent, const char* collection) {
    ui::ScreenRegistry* screens = c.screens;
    session::Session& session = c.session;
    return {[screens, &session, parent, collection](const HandOver& h, int tag) {
                (void)screens->open(QLatin1String(collection), parent, {session, tag, handOverValues(h)});
            },
            screens};
}

void registerEntryScreens(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMTHSLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        removeStaleWork(c.session);
        TFRMTHSLST& screen = ui::keptScreen<TFRMTHSLST>(parent, "TFRMTHSLST", [&] {
            return new TFRMTHSLST(c.session, entryLinks(c, parent, "TFRMTAHSIL"), parent);
        });
        screen.prepare();
        return screen.run();
    });
    for (const bool older : {false, true}) {
        const char* name = older ? "TFRMTHSLST4" : "TFRMTHSLST1";
        screens.add(QLatin1String(name), [older, name](QWidget* parent, const ui::ScreenContext& c) {
            removeStaleWork(c.session);
            TFRMTHSLST1& screen = ui::keptScreen<TFRMTHSLST1>(parent, name, [&] {
                const EntryScreenConfig config{older, session::installationFeatures(c.session.settings.KURULUM)};
                return new TFRMTHSLST1(c.session, entryLinks(c, parent, older ? "TFRMTAHSIL1" : "TFRMTAHSIL"),
                                       config, parent);
            });
            screen.prepare();
        return screen.run();
        });
    }
}

// The voucher detail and the deposit refund, opened from the entry screens.
void registerVoucherScreens(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMTHSDET"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHSDET& screen = ui::keptScreen<TFRMTHSDET>(parent, "TFRMTHSDET",
                                                        [&] { return new TFRMTHSDET(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("TEKSICNO")).toInt(),
                       c.values.value(QStringLiteral("THSFISNO")).toInt());
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMIADE"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMIADE& screen = ui::keptScreen<TFRMIADE>(parent, "TFRMIADE", [&] { return new TFRMIADE(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("DHKOD")).toString(),
                       c.values.value(QStringLiteral("TEKSICNO")).toInt(), c.values.value(QStringLiteral("MUKNO")).toInt());
        return screen.run();
    });
}

// The collection control over the opener's vouchers ("THSFISNO", in list
// order), shown with the opener's Tag: 1 the day list, 2 the dispatch list.
void registerControlScreen(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMTHSKONT"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHSKONT& screen = ui::keptScreen<TFRMTHSKONT>(
            parent, "TFRMTHSKONT", [&] { return new TFRMTHSKONT(c.session, c.screens, parent); });
        screen.prepare(c.tag, controlList(c.values));
        return screen.run();
    });
}

// The newest collection voucher of record `teksicno` that paid more than
// one line: the voucher a picture of its detail shows.
int pictureVoucher(session::Session& session, int teksicno) {
    data::Statement st(session.IBTransaction1(),
                       "SELECT FIRST 1 H.THSFISNO FROM TAHSIL H WHERE H.TEKSICNO=:TSN AND H.THSTUR='N' AND "
                       "(SELECT COUNT(*) FROM THKTHS T WHERE T.TEKSICNO=H.TEKSICNO AND T.THSFISNO=H.THSFISNO)>1 "
                       "ORDER BY H.THSFISNO DESC");
    st.bind("TSN", teksicno).execute();
    return st.atMostOne() ? st.integer(0) : 0;
}

void registerPictures(ui::ScreenRegistry& screens) {
    screens.addPicture(QStringLiteral("TFRMTAKTHS"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMTAKTHS>(c.session);
        screen->prepare({c.values.value(QStringLiteral("TEXT")).toInt(), 0, 0}, 0);
        screen->DBGrid2DblClick();  // the first instalment offered, picked
        return screen;
    });
    // The control over the day list of the whole work year (from its first day on).
    screens.addPicture(QStringLiteral("TFRMTHSKONT"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMTHSKONT>(c.session, nullptr);
        std::vector<int> listed;
        screen->guardedDb([&] {
            DayFilter year;
            year.day = QDate(c.session.settings.YIL.toInt(), 1, 1);
            year.fromDay = true;
            for (const DayRow& r : dayList(c.session.IBTransaction1(), year).rows) listed.push_back(r.THSFISNO);
        });
        screen->prepare(1, listed);
        return screen;
    });
    screens.addPicture(QStringLiteral("TFRMTHSDET"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        const int teksicno = c.values.value(QStringLiteral("TEXT")).toInt();
        auto screen = std::make_unique<TFRMTHSDET>(c.session);
        screen->prepare(teksicno, pictureVoucher(c.session, teksicno));
        screen->FormActivate();
        return screen;
    });
    screens.addPicture(QStringLiteral("TFRMTHSLST1"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMTHSLST1>(c.session, EntryLinks{}, EntryScreenConfig{});
        screen->prepare();
        auto* field = screen->findChild<QLineEdit*>(QStringLiteral("Edit2"));
        field->setText(c.values.value(QStringLiteral("TEXT")).toString());
        screen->quickSearch(field);
        return screen;
    });
    screens.addPicture(QStringLiteral("TFRMTAHSIL"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMTAHSIL>(c.session);
        screen->prepare({.THSTEKSICNO = c.values.value(QStringLiteral("TEXT")).toInt(), .THSMUKNO = 0,
                         .TEKMUK = false, .THSADRES = {}, .THSFISNO = 0, .THSTARIH = QDate::currentDate()},
                        0);
        screen->mnTahsilEt1Click();
        screen->showPartialPayment(Money::fromKurus(1000000));  // 10.000,00 typed after F3
        return screen;
    });
    screens.addPicture(QStringLiteral("TFRMTAHAK"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMTAHAK>(c.session);
        std::optional<AccrualKey> key;
        const int teksicno = c.values.value(QStringLiteral("TEXT")).toInt();
        screen->guardedDb([&] { key = latestEditableVoucher(c.session.IBTransaction1(), teksicno); });
        if (key) screen->prepare(accrualValues(*key));
        return screen;
    });
}

}  // namespace

void registerDeskScreens(ui::ScreenRegistry& screens, ReceiptRoute route) {
    registerEntryScreens(screens);
    screens.add(QStringLiteral("TFRMTAHSIL"), collectionScreen(false, route));
    screens.add(QStringLiteral("TFRMTAHSIL1"), collectionScreen(true, route));
    registerVoucherScreens(screens);
    registerControlScreen(screens);
    screens.add(QStringLiteral("TFRMTAKTHS"), instalmentScreen(route));
    // A voucher opened for editing from an entry screen; made afresh for every voucher.
    screens.add(QStringLiteral("TFRMTAHAK"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTAHAK screen(c.session, parent);
        return screen.showFor(c.values);
    });
    registerPictures(screens);
}

}  // namespace mrx::desk
