#include "accounting/screens/accounting_screens.h"

#include <memory>

#include "accounting/screens/accrual_transfer_screens.h"
#include "accounting/screens/frm_irslist.h"
#include "accounting/screens/frm_thsmuhakt.h"
#include "common/clock.h"
#include "reports/dispatch/summary_handover.h"
#include "session/session.h"
#include "ui/screen_registry.h"

namespace mrx::accounting {

namespace {

TransferInput handedOver(const ui::ScreenContext& c) {
    using namespace reports::dispatch;
    return {c.values.value(QLatin1String(kHandedSelection)).value<Selection>(),
            c.values.value(QLatin1String(kHandedSummary)).value<CollectionSummary>(),
            c.values.value(QLatin1String(kHandedUser)).toString()};
}

}  // namespace

void registerAccountingScreens(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMTHSMUHAKT"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHSMUHAKT& screen = ui::keptScreen<TFRMTHSMUHAKT>(
            parent, "TFRMTHSMUHAKT", [&] { return new TFRMTHSMUHAKT(c.session, parent); });
        // Each opening from the summary is a fresh one, also after the
        // summary's own printout.
        c.session.run.BASKIGERI = false;
        if (!screen.prepare(handedOver(c))) return 0;
        return screen.run();
    });
    // The picture: the open collections of the program's day, as the
    // summary shows them.
    screens.addPicture(QStringLiteral("TFRMTHSMUHAKT"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        using namespace reports::dispatch;
        const Selection s = openCollectionsOf(programClock().today(), c.session.settings.YIL.toInt(),
                                              c.session.definitions.VEZNEMOD == QLatin1String("E"));
        TransferInput input{s, readSummary(c.session.IBTransaction1(), s), QStringLiteral("TÜMÜ")};
        auto screen = std::make_unique<TFRMTHSMUHAKT>(c.session);
        if (!screen->prepare(input)) return nullptr;
        return screen;
    });
    registerAccrualTransferScreens(screens);
    // The summaries' "İrsaliye Listesi": the register of the dispatches of
    // the kind they hand over ("IRTUR").
    screens.add(QStringLiteral("TFRMIRSLIST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMIRSLIST& screen =
            ui::keptScreen<TFRMIRSLIST>(parent, "TFRMIRSLIST", [&] { return new TFRMIRSLIST(c.session, parent); });
        screen.activate(c.values.value(QStringLiteral("IRTUR")).toString());
        return screen.run();
    });
}

}  // namespace mrx::accounting
