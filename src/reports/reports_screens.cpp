#include "reports/reports_screens.h"

#include "reports/screens/frm_borcdok.h"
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
}

}  // namespace mrx::reports
