#include "reports/reports_screens.h"

#include <memory>
#include <optional>
#include <utility>

#include "print/report.h"
#include "reports/debt_statement_report.h"
#include "reports/screens/frm_borcdok.h"
#include "reports/screens/frm_borcdok1.h"
#include "reports/screens/frm_hesdok.h"
#include "reports/screens/frm_iadlist1.h"
#include "reports/screens/frm_donicm.h"
#include "reports/screens/frm_thkicm2.h"
#include "reports/screens/frm_thklist1.h"
#include "reports/screens/frm_thklist2.h"
#include "reports/screens/frm_thsdok.h"
#include "reports/screens/frm_thsicm2.h"
#include "reports/screens/frm_thslist2.h"
#include "common/clock.h"
#include "reports/dispatch/accrual_list.h"
#include "session/session.h"
#include "ui/report_preview.h"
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
    // The dispatch list, kept with its choices for the program's life; its
    // summary opens from it ("F8-İcmal").
    screens.add(QStringLiteral("TFRMTHSLIST2"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHSLIST2& screen = ui::keptScreen<TFRMTHSLIST2>(
            parent, "TFRMTHSLIST2", [&] { return new TFRMTHSLIST2(c.session, c.screens, parent); });
        screen.activate();
        return screen.run();
    });
    // The accrual dispatch list of the accrual menu's "Tahakkuk İrsaliyesi",
    // kept with its choices; its summary opens from it ("F8-İcmal").
    screens.add(QStringLiteral("TFRMTHKLIST2"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHKLIST2& screen = ui::keptScreen<TFRMTHKLIST2>(
            parent, "TFRMTHKLIST2", [&] { return new TFRMTHKLIST2(c.session, c.screens, parent); });
        screen.activate();
        return screen.run();
    });
    // "Tahakkuk Listesi": the accruals per taxpayer, with their summary.
    screens.add(QStringLiteral("TFRMTHKLIST1"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHKLIST1& screen =
            ui::keptScreen<TFRMTHKLIST1>(parent, "TFRMTHKLIST1", [&] { return new TFRMTHKLIST1(c.session, parent); });
        screen.activate();
        return screen.run();
    });
    // "Depozito İade Listesi": the cash refunds, kept with its choices.
    screens.add(QStringLiteral("TFRMIADLIST1"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMIADLIST1& screen =
            ui::keptScreen<TFRMIADLIST1>(parent, "TFRMIADLIST1", [&] { return new TFRMIADLIST1(c.session, parent); });
        screen.activate();
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMDONICM"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMDONICM& screen =
            ui::keptScreen<TFRMDONICM>(parent, "TFRMDONICM", [&] { return new TFRMDONICM(c.session, parent); });
        screen.activate();
        return screen.run();
    });
    // "Ödeme Lİstesi" of the entry screens: the record's collections, or a
    // water subscriber's.
    screens.add(QStringLiteral("TFRMTHSDOK"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHSDOK& screen =
            ui::keptScreen<TFRMTHSDOK>(parent, "TFRMTHSDOK", [&] { return new TFRMTHSDOK(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("TEKSICNO")).toInt());
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMTHSDOK1"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMTHSDOK1& screen =
            ui::keptScreen<TFRMTHSDOK1>(parent, "TFRMTHSDOK1", [&] { return new TFRMTHSDOK1(c.session, parent); });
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
    // "Tahakkuk Yazdır" of the older collection screen: its offered rows
    // ("ROWS") under its header, previewed or printed as ONIZ says.
    screens.add(QStringLiteral("TQRBORCDOK1"), [](QWidget* parent, const ui::ScreenContext& c) {
        RecordPanel panel;
        panel.STSIC = c.values.value(QStringLiteral("STSICNO")).toString();
        panel.STABN = c.values.value(QStringLiteral("STABN")).toString();
        panel.STBILGI = c.values.value(QStringLiteral("STBILGI")).toString();
        panel.STADR = c.values.value(QStringLiteral("STADR")).toString();
        const auto rows = c.values.value(QStringLiteral("ROWS")).value<std::vector<desk::OfferedListRow>>();
        const print::Report report = TQRBORCDOK1(rows, panel, ui::reportFrame(c.session));
        ui::showReport(parent, report, c.session.definitions.ONIZ);
        return 0;
    });
    // The program's picture of the accrual summary: the open accruals of the
    // working year up to today, as "F8-İcmal" shows them.
    screens.addPicture(QStringLiteral("TFRMTHKICM2"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        dispatch::Selection s;
        s.type = dispatch::ReportType::DateRange;
        s.year = c.session.settings.YIL.toInt();
        s.date1 = QDate(s.year, 1, 1);
        s.date2 = programClock().today();
        s.openOnly = true;
        const Money listed = dispatch::accrualTotal(c.session.IBTransaction1(), s);
        auto screen = std::make_unique<TFRMTHKICM2>(c.session, c.screens);
        screen->prepare({s, listed, QStringLiteral("TÜMÜ")});
        return screen;
    });
    // The program's picture of a printout: the preview of record TEXT's debt
    // statement, every subscriber, as F7 shows it.
    screens.addPicture(QStringLiteral("TQRBORCDOK"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        TFRMBORCDOK screen(c.session);
        screen.prepare(c.values.value(QStringLiteral("TEXT")).toInt(), 0);
        std::optional<print::Report> report = screen.printout();
        screen.BitBtn1Click();
        if (!report) return nullptr;
        // The preview reads the report it is given for as long as it lives.
        auto* owned = new print::Report(std::move(*report));
        auto preview = std::make_unique<ui::ReportPreview>(*owned);
        QObject::connect(preview.get(), &QObject::destroyed, [owned] { delete owned; });
        preview->resize(1280, 820);  // a landscape page's whole width
        return preview;
    });
    // The summary of the program's day: its open collections of every type.
    screens.addPicture(QStringLiteral("TFRMTHSICM2"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        const dispatch::Selection s =
            dispatch::openCollectionsOf(programClock().today(), c.session.settings.YIL.toInt(),
                                        c.session.definitions.VEZNEMOD == QLatin1String("E"));
        data::Transaction& tr = c.session.IBTransaction1();
        SummaryRequest request{s, dispatch::dispatchTotal(tr, s), dispatch::receiptRange(tr, s),
                               {QStringLiteral("TÜMÜ"), QStringLiteral("TÜMÜ"), QStringLiteral("TÜMÜ"), {}, {}, {}}};
        auto screen = std::make_unique<TFRMTHSICM2>(c.session, c.screens);
        c.session.run.BASKIGERI = false;
        screen->prepare(request);
        return screen;
    });
}

}  // namespace mrx::reports
