/*
 * Registers the accrual transfer screen under "TFRMTHKMUHAKT" in two forms. The modal form reuses
 * a kept screen and fills it from the caller's SELECTION, SUMMARY and USER values. The picture
 * form builds its own open-only date-range selection and summary and returns an unrun, parentless
 * screen. In both forms the screen's prepare must succeed before anything is shown.
 */
#include "accounting/screens/accrual_transfer_screens.h"

#include <memory>

#include "accounting/screens/frm_thkmuhakt.h"
#include "common/clock.h"
#include "session/session.h"
#include "ui/screen_registry.h"

namespace mrx::accounting {

namespace {

AccrualTransferInput handedOver(const ui::ScreenContext& c) {
    using namespace reports::dispatch;
    return {c.values.value(QStringLiteral("SELECTION")).value<Selection>(),
            c.values.value(QStringLiteral("SUMMARY")).value<AccrualSummary>(),
            c.values.value(QStringLiteral("USER")).toString()};
}

}  // namespace

void registerAccrualTransferScreens(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMTHKMUHAKT"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHKMUHAKT& screen = ui::keptScreen<TFRMTHKMUHAKT>(
            parent, "TFRMTHKMUHAKT", [&] { return new TFRMTHKMUHAKT(c.session, parent); });
        // A failed prepare has already shown its reason and released everything, so the caller
        // just gets 0.
        if (!screen.prepare(handedOver(c))) return 0;
        return screen.run();
    });
    // The picture: the open accruals of the working year up to today, as
    // the summary shows them.
    screens.addPicture(QStringLiteral("TFRMTHKMUHAKT"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        using namespace reports::dispatch;
        Selection s;
        s.type = ReportType::DateRange;
        s.year = c.session.settings.YIL.toInt();
        s.date1 = QDate(s.year, 1, 1);
        s.date2 = programClock().today();
        s.openOnly = true;
        auto screen = std::make_unique<TFRMTHKMUHAKT>(c.session);
        // When the caller drops the returned screen, TransferScreen's destructor removes its work
        // lines and lets the accounting database go.
        if (!screen->prepare({s, readAccrualSummary(c.session.IBTransaction1(), s), QStringLiteral("TÜMÜ")})) {
            return nullptr;
        }
        return screen;
    });
}

}  // namespace mrx::accounting
