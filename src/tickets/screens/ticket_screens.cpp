/*
 * Registers the three ticket screens by name with the screen registry, together with pictures for
 * the list and collection screens. The list and detail screens are kept per parent through
 * keptScreen and prepared again each time they open. The collection screen is built fresh at every
 * opening, and the collection and detail screens take the receipt route. Each screen reads its
 * numbers from the context's name-keyed values as integers.
 */
#include "tickets/screens/ticket_screens.h"

#include <QTableWidget>

#include "tickets/screens/frm_blttahsil.h"
#include "tickets/screens/frm_bthsdet.h"
#include "tickets/screens/frm_bthslst.h"
#include "ui/screen_registry.h"

namespace mrx::tickets {

namespace {

// A missing value, or one that is not an integer, reads as 0.
int value(const ui::ScreenContext& c, const char* name) { return c.values.value(QLatin1String(name)).toInt(); }

// The registered payer with MUKNO `mukno`, or the first one.
std::optional<Payer> payerOf(session::Session& session, int mukno) {
    const std::vector<Payer> payers = readPayers(session.IBTransaction1());
    for (const Payer& p : payers)
        if (p.MUKNO == mukno) return p;
    // With no payers there is nothing to prepare. Otherwise an unmatched MUKNO falls back to the
    // first payer; for example, TEXT 0 gives the lowest MUKNO, because readPayers orders by MUKNO.
    if (payers.empty()) return std::nullopt;
    return payers.front();
}

void registerPictures(ui::ScreenRegistry& screens) {
    screens.addPicture(QStringLiteral("TFRMBTHSLST"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMBTHSLST>(c.session, nullptr);
        screen->prepare();
        const int mukno = value(c, "TEXT");
        // Every row whose MUKNO matches is chosen in turn, so duplicate MUKNO values leave the
        // last match highlighted. With no match, the first payer that prepare highlighted stays.
        for (std::size_t row = 0; row < screen->payers().size(); ++row)
            if (screen->payers()[row].MUKNO == mukno) screen->payerChosen(static_cast<int>(row));
        return screen;
    });
    screens.addPicture(QStringLiteral("TFRMBLTTAHSIL"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMBLTTAHSIL>(c.session, desk::ReceiptRoute{});
        std::optional<Payer> payer;
        screen->guardedDb([&] { payer = payerOf(c.session, value(c, "TEXT")); });
        // Without a payer the picture returns the screen unprepared and with no ranges chosen.
        if (!payer) return screen;
        screen->prepare(payer->TEKSICNO, payer->MUKNO);
        // The first three ranges chosen, as a cashier would before F7.
        auto* grid = screen->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        // At most three rows are chosen, and fewer when the grid has fewer ranges. Each row is
        // made current before the double-click handler runs, because the handler acts on the
        // current row.
        for (int row = 0; row < 3 && row < grid->rowCount(); ++row) {
            grid->setCurrentCell(row, 0);
            screen->DBGrid1DblClick();
        }
        return screen;
    });
}

}  // namespace

void registerTicketScreens(ui::ScreenRegistry& screens, desk::ReceiptRoute route) {
    screens.add(QStringLiteral("TFRMBTHSLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMBTHSLST& screen = ui::keptScreen<TFRMBTHSLST>(
            parent, "TFRMBTHSLST", [&] { return new TFRMBTHSLST(c.session, c.screens, parent); });
        screen.prepare();
        return screen.run();
    });
    // The collection screen of a payer, made afresh at every opening: its
    // work rows go with it.
    screens.add(QStringLiteral("TFRMBLTTAHSIL"), [route](QWidget* parent, const ui::ScreenContext& c) {
        TFRMBLTTAHSIL screen(c.session, route, parent);
        screen.prepare(value(c, "TEKSICNO"), value(c, "MUKNO"));
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMBTHSDET"), [route](QWidget* parent, const ui::ScreenContext& c) {
        TFRMBTHSDET& screen = ui::keptScreen<TFRMBTHSDET>(
            parent, "TFRMBTHSDET", [&] { return new TFRMBTHSDET(c.session, route, parent); });
        screen.prepare(value(c, "THSFISNO"));
        return screen.run();
    });
    registerPictures(screens);
}

}  // namespace mrx::tickets
