#include "reports/reports_screens.h"

#include <QCheckBox>

#include <memory>
#include <optional>
#include <utility>

#include "print/report.h"
#include "reports/debt_statement_report.h"
#include "reports/screens/frm_borcdok.h"
#include "reports/screens/frm_borcdok1.h"
#include "reports/screens/frm_borclist2.h"
#include "reports/screens/frm_parselborc.h"
#include "reports/screens/frm_borclist1.h"
#include "reports/screens/frm_borclist3.h"
#include "reports/screens/frm_hesdok.h"
#include "reports/screens/frm_iadlist1.h"
#include "reports/screens/frm_donicm.h"
#include "reports/screens/frm_thkicm2.h"
#include "reports/screens/frm_thklist1.h"
#include "reports/screens/frm_thklist2.h"
#include "reports/screens/frm_thsdok.h"
#include "reports/screens/frm_thsicm2.h"
#include "reports/screens/frm_thslist2.h"
#include "reports/screens/frm_emllst.h"
#include "reports/screens/frm_icrkap.h"
#include "reports/screens/frm_icrlst.h"
#include "reports/screens/frm_maklst.h"
#include "reports/lists/enforcement.h"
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
    // "Tahakkuk Tahsilat Raporu": accrued against collected per record, kept
    // with its choices; its summary opens from it ("F8-İcmal").
    screens.add(QStringLiteral("TFRMBORCLIST2"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMBORCLIST2& screen = ui::keptScreen<TFRMBORCLIST2>(parent, "TFRMBORCLIST2",
                                                              [&] { return new TFRMBORCLIST2(c.session, parent); });
        screen.activate();
        return screen.run();
    });
    // "Emlak Parsel Borç Listesi" of the entry screens, with the record's
    // subscriber.
    screens.add(QStringLiteral("TFRMPARSELBORC"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMPARSELBORC& screen = ui::keptScreen<TFRMPARSELBORC>(parent, "TFRMPARSELBORC",
                                                                [&] { return new TFRMPARSELBORC(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("MUKNO")).toInt());
        return screen.run();
    });
    // "Mükellef Borç Listesi" and "Sicil Borç Listesi" of the main menu, kept
    // with their choices; the first opens its summary ("F5- İcmali").
    screens.add(QStringLiteral("TFRMBORCLIST1"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMBORCLIST1& screen = ui::keptScreen<TFRMBORCLIST1>(parent, "TFRMBORCLIST1",
                                                              [&] { return new TFRMBORCLIST1(c.session, parent); });
        screen.activate();
        return screen.run();
    });
    screens.add(QStringLiteral("TFRMBORCLIST3"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMBORCLIST3& screen = ui::keptScreen<TFRMBORCLIST3>(parent, "TFRMBORCLIST3",
                                                              [&] { return new TFRMBORCLIST3(c.session, parent); });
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
    // The entry screens' "Mak.List": the desk's receipts of a number range.
    screens.add(QStringLiteral("TFRMMAKLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMMAKLST& screen =
            ui::keptScreen<TFRMMAKLST>(parent, "TFRMMAKLST", [&] { return new TFRMMAKLST(c.session, parent); });
        screen.activate();
        return screen.run();
    });
    // A double-click on the entry screen's "İcra:": the record's enforcement files.
    screens.add(QStringLiteral("TFRMICRLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMICRLST& screen =
            ui::keptScreen<TFRMICRLST>(parent, "TFRMICRLST", [&] { return new TFRMICRLST(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("TEKSICNO")).toInt());
        return screen.run();
    });
    // "İcra Kapat" of the entry screen's accrual grid: the file of the
    // highlighted voucher (THKFISNO of type TUR of the record TEKSICNO), or the file
    // ICRANO itself; nothing opens when the voucher is under no file.
    screens.add(QStringLiteral("TFRMICRKAP"), [](QWidget* parent, const ui::ScreenContext& c) {
        int icrano = c.values.value(QStringLiteral("ICRANO")).toInt();
        if (icrano <= 0) {
            icrano = lists::enforcementFileOf(c.session.IBTransaction1(),
                                              c.values.value(QStringLiteral("THKFISNO")).toInt(),
                                              c.values.value(QStringLiteral("TUR")).toString(),
                                              c.values.value(QStringLiteral("TEKSICNO")).toInt());
        }
        if (icrano <= 0) return 0;
        TFRMICRKAP& screen =
            ui::keptScreen<TFRMICRKAP>(parent, "TFRMICRKAP", [&] { return new TFRMICRKAP(c.session, parent); });
        screen.prepare(icrano, c.values.value(QStringLiteral("ADSOY")).toString());
        return screen.run();
    });
    // "Emlak Listesi" of the entry screen's subscriber grid: the taxpayer's
    // property declarations.
    screens.add(QStringLiteral("TFRMEMLLST"), [](QWidget* parent, const ui::ScreenContext& c) {
        TFRMEMLLST& screen =
            ui::keptScreen<TFRMEMLLST>(parent, "TFRMEMLLST", [&] { return new TFRMEMLLST(c.session, parent); });
        screen.prepare(c.values.value(QStringLiteral("MUKNO")).toInt());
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
    // The program's picture of the taxpayer debt list: every open debt of
    // the working year with its surcharge, in registry order.
    screens.addPicture(QStringLiteral("TFRMBORCLIST1"), [](const ui::ScreenContext& c) -> std::unique_ptr<QWidget> {
        auto screen = std::make_unique<TFRMBORCLIST1>(c.session);
        c.session.run.LISTEGERI = false;
        screen->activate();
        screen->findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(true);
        screen->STGECDblClick();
        return screen;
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
