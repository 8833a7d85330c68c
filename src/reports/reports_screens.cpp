#include "reports/reports_screens.h"

#include "reports/screens/frm_borcdok.h"
#include "reports/screens/frm_borcdok1.h"
#include "reports/screens/frm_hesdok.h"
#include "ui/screen_registry.h"

namespace mrx::reports {

void registerReportScreens(ui::ScreenRegistry& screens) {
    screens.add(QStringLiteral("TFRMBORCDOK"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMBORCDOK& screen = ui::keptScreen<TFRMBORCDOK>(parent, "TFRMBORCDOK",
                                                          [&] { return new TFRMBORCDOK(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("TEKSICNO")).toInt(),
                       c.values.value(QStringLiteral("MUKNO")).toInt());
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMHESDOK"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMHESDOK& screen =
            ui::keptScreen<TFRMHESDOK>(parent, "TFRMHESDOK", [&] { return new TFRMHESDOK(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("TEKSICNO")).toInt());
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMBORCDOK1"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMBORCDOK1& screen =
            ui::keptScreen<TFRMBORCDOK1>(parent, "TFRMBORCDOK1", [&] { return new TFRMBORCDOK1(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("TEKSICNO")).toInt());
        return screen.run();
    });
}

}  // namespace mrx::reports
