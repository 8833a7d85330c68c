// The report preview offscreen: its pages, navigation and zoom, and the ways
// out to the printer, a PDF file and a spreadsheet, with the file and printer
// dialogs answered by the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "print/read_back.h"
#include "print/report_fixture.h"
#include "print/report_pages.h"
#include "print/report_painter.h"
#include "support/print_into_file.h"
#include "support/qt_print.h"
#include "support/screen_fixture.h"
#include "support/screen_hooks.h"
#include "ui/report_preview.h"

namespace mrx::ui {
namespace {

using test::find;

// The dialogs as the test answers them. The "printer" the set-up confirms
// writes into a PDF file, so that what was printed can be read back.
class AnsweredOutput final : public ReportOutput {
public:
    QString saveAs;  // the save dialog's answer; empty cancels
    // The answer hasPrinter gives; false sends printing down the PDF offer.
    bool printer = true;
    // Whether the printer set-up is confirmed; only a confirmed set-up points the printer at
    // printInto.
    bool confirm = true;
    QString printInto;
    // Every file name the save dialog was offered, in order; a test reads its size to count how
    // often the dialog opened.
    QStringList proposed;
    // Counts the set-ups, so the tests can tell whether printing went through the set-up at all.
    int setUps = 0;
    // The label of each progress asked for, which shows which piece of work ran.
    QStringList progressLabels;
    print::testing::RecordedProgress told;  // its stopAt presses "İptal"

    QString saveFile(QWidget*, const QString& offered, const QString&) override {
        // The offered name is recorded even when the answer is empty and cancels.
        proposed << offered;
        return saveAs;
    }
    bool hasPrinter() override { return printer; }
    bool setUpPrinter(QWidget*, QPrinter& p) override {
        ++setUps;
        // Printing into a PDF file lets the test count and read the printed pages afterwards.
        if (confirm) p.setOutputFileName(printInto);
        return confirm;
    }
    print::Progress progress(QWidget*, const QString& label) override {
        // Each progress the code asks for is handed out by the recorder, which counts its calls
        // and says stop at stopAt.
        progressLabels << label;
        return told.progress();
    }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as no bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts a PDF's pages as the number of page texts read back from it.
int pdfPages(const QString& path) { return static_cast<int>(print::testing::pdfPageTexts(readAll(path)).size()); }

// A debt list of three pages.
print::Report threePages() {
    // Counts the rows that fit on the first page, then builds 2 × perPage + 1 rows, so one row
    // spills onto a third page; with 40 rows a page that is 81 rows.
    const auto perPage = print::ReportPages(print::testing::debtReport(200)).rowsOn(0).size();
    return print::testing::debtReport(static_cast<int>(2 * perPage + 1));
}

class Preview : public ::testing::Test {
protected:
    // Every preview, print or save in a test goes through these test answers instead of real
    // dialogs.
    Preview() { setReportOutput(&output); }
    // Unhooked on destruction so that no later test reaches this fixture's answers after it is
    // gone.
    ~Preview() override { setReportOutput(nullptr); }

    QString pageText(ReportPreview& p) { return find<QLabel>(p, "LBLSAYFA")->text(); }
    void click(ReportPreview& p, const char* name) { find<QPushButton>(p, name)->click(); }

    // Saves through the preview's `button` into the file the dialog is
    // answered with; the name offered is the title's and the print date's.
    QString saveThrough(const char* button, const QString& suffix) {
        // The dialog answers with a file in the test's temporary folder, with the suffix the
        // button writes.
        output.saveAs = dir.filePath("borc" + suffix);
        ReportPreview p(report);
        click(p, button);
        EXPECT_EQ(output.proposed.size(), 1);
        EXPECT_TRUE(output.proposed.value(0).endsWith("/GENEL_BORÇ_LİSTESİ-20240315" + suffix))
            << output.proposed.value(0);
        // A successful save shows no message.
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.last();
        return output.saveAs;
    }

    RecordingMessages messages;
    // The clock is fixed so any date the preview takes from it is the same on every run.
    FixedClock clock{QDateTime(QDate(2024, 5, 2), QTime(9, 30))};
    test::ScreenHooks hooks{messages, clock};
    AnsweredOutput output;
    QTemporaryDir dir;
    print::Report report = threePages();
};

TEST_F(Preview, OpensOnTheFirstPageOfAll) {
    ReportPreview p(report);
    EXPECT_EQ(p.pageCount(), 3);
    EXPECT_EQ(p.currentPage(), 0);
    EXPECT_EQ(pageText(p), "Sayfa 1 / 3");
    EXPECT_FALSE(find<QPushButton>(p, "BTNILK")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(p, "BTNONCEKI")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(p, "BTNSONRAKI")->isEnabled());
}

TEST_F(Preview, ShowsThePageAsTheReportPainterPaintsIt) {
    ReportPreview p(report);
    click(p, "BTNSONRAKI");
    // The label's pixmap is converted to the format painted below, so the comparison is pixel for
    // pixel.
    const QImage shown = find<QLabel>(p, "SAYFA")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QImage painted(shown.size(), QImage::Format_RGB32);
    // 96 dots an inch in dots a metre, the screen resolution at 100 % zoom, so the painter lays
    // out the page at the same size.
    painted.setDotsPerMeterX(qRound(96 / 0.0254));
    painted.setDotsPerMeterY(qRound(96 / 0.0254));
    painted.fill(Qt::white);
    QPainter painter(&painted);
    const print::ReportPages pages(report);
    // Page index 1 is the second page, the one shown after one click on next.
    print::paintReportPage(pages, 1, report.logo, painter);
    painter.end();
    EXPECT_EQ(shown, painted);
    QImage blank(shown.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Guards against both images being empty white, which would also compare equal.
    EXPECT_NE(shown, blank);
}

TEST_F(Preview, ButtonsAndKeysMoveThroughThePages) {
    ReportPreview p(report);
    p.show();
    // Key clicks only reach a shown, active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    struct Step {
        std::function<void()> act;
        const char* name;
        int page;
    };
    // Each step acts, then names itself in the trace and gives the page expected; next on the last
    // page stays there.
    const std::vector<Step> steps{
        {[&] { click(p, "BTNSONRAKI"); }, "next", 1},
        {[&] { click(p, "BTNSON"); }, "last", 2},
        {[&] { click(p, "BTNSONRAKI"); }, "next on the last page", 2},
        {[&] { click(p, "BTNONCEKI"); }, "previous", 1},
        {[&] { click(p, "BTNILK"); }, "first", 0},
        {[&] { QTest::keyClick(&p, Qt::Key_PageDown); }, "PageDown", 1},
        {[&] { QTest::keyClick(&p, Qt::Key_End); }, "End", 2},
        {[&] { QTest::keyClick(&p, Qt::Key_PageUp); }, "PageUp", 1},
        {[&] { QTest::keyClick(&p, Qt::Key_Home); }, "Home", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(p.currentPage(), s.page);
        EXPECT_EQ(pageText(p), QString("Sayfa %1 / 3").arg(s.page + 1));
        // The last-page button is enabled only while a later page exists.
        EXPECT_EQ(find<QPushButton>(p, "BTNSON")->isEnabled(), s.page < 2);
    }
    // Closing with result 0 ends the preview the test showed.
    p.closeWith(0);
}

TEST_F(Preview, ZoomScalesThePaintedSheet) {
    ReportPreview p(report);
    const auto sheetWidth = [&] { return find<QLabel>(p, "SAYFA")->pixmap().width(); };
    const int atHundred = sheetWidth();
    EXPECT_EQ(p.zoom(), 100);
    // A4 at the screen's 96 dots an inch
    EXPECT_NEAR(atHundred, 210 * 96 / 25.4, 2);
    click(p, "BTNBUYUT");
    EXPECT_EQ(p.zoom(), 125);
    EXPECT_EQ(find<QLabel>(p, "LBLZOOM")->text(), "%125");
    EXPECT_NEAR(sheetWidth(), atHundred * 1.25, 2);
    // zoomBy(-10) stops at 50, the lowest zoom here, and the shrink button is disabled there.
    p.zoomBy(-10);
    EXPECT_EQ(p.zoom(), 50);
    EXPECT_FALSE(find<QPushButton>(p, "BTNKUCULT")->isEnabled());
}

TEST_F(Preview, ALandscapeReportIsShownLying) {
    // The orientation is set before construction, since the sheet is painted when the preview
    // opens.
    report.orientation = print::Orientation::Landscape;
    ReportPreview p(report);
    const QPixmap sheet = find<QLabel>(p, "SAYFA")->pixmap();
    EXPECT_GT(sheet.width(), sheet.height());
}

TEST_F(Preview, PdfWritesThePagesIntoTheChosenFile) {
    const QString path = saveThrough("BTNPDF", ".pdf");
    EXPECT_EQ(pdfPages(path), 3);
}

TEST_F(Preview, ExcelWritesASpreadsheet) {
    const QString path = saveThrough("BTNEXCEL", ".xlsx");
    // An .xlsx is a zip archive, and the first sheet's XML must hold at least one row.
    const QString sheet = QString::fromUtf8(print::testing::zipEntry(path, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("<row")) << sheet.left(200);
}

TEST_F(Preview, ACancelledSaveDialogWritesNothingAndSaysNothing) {
    ReportPreview p(report);
    // saveAs is empty here, so both dialogs cancel.
    click(p, "BTNPDF");
    click(p, "BTNEXCEL");
    EXPECT_EQ(output.proposed.size(), 2);
    // The dialog was offered twice, yet nothing was written and nothing was said.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(Preview, AFileThatCannotBeWrittenIsSaid) {
    for (const char* button : {"BTNPDF", "BTNEXCEL"}) {
        SCOPED_TRACE(button);
        messages.clear();
        // The folder does not exist, so writing fails for both formats.
        output.saveAs = dir.filePath("yok/olmayan/rapor");  // a folder that does not exist
        ReportPreview p(report);
        click(p, button);
        ASSERT_EQ(messages.shown().size(), 1);
        // The message names the path after its fixed text and begins with the warning prefix.
        EXPECT_TRUE(messages.last().startsWith(kReportFileNotWritten + output.saveAs)) << messages.last();
        EXPECT_TRUE(messages.last().startsWith("DİKKAT! "));
    }
}

TEST_F(Preview, PrintingGoesThroughTheSetUpOnBothRoads) {
    // Printing is reached two ways: showReport with "H" and the preview's print button.
    const std::vector<std::pair<const char*, std::function<void()>>> roads{
        {"ONIZ H", [&] { showReport(nullptr, report, "H"); }},
        {"Yazdır",
         [&] {
             ReportPreview p(report);
             click(p, "BTNYAZDIR");
         }},
    };
    for (const auto& [name, road] : roads) {
        SCOPED_TRACE(name);
        output.setUps = 0;
        // Each road prints into its own file, named from the road without spaces.
        output.printInto = dir.filePath(QString(name).remove(' ') + ".pdf");
        road();
        // Each road passes through the set-up once and asks nothing.
        EXPECT_EQ(output.setUps, 1);
        EXPECT_EQ(pdfPages(output.printInto), 3);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.last();
        EXPECT_TRUE(messages.asked().isEmpty());
    }
}

// The copies asked for in the printer set-up come out of a printer that
// does not make copies itself (a file printer): whole copies one after the
// other, or each page repeated when not collated. Nothing asked prints one.
TEST_F(Preview, PrintsTheCopiesTheSetUpAsksFor) {
    test::PrintIntoFile printer;
    // The file printer takes the place of the fixture's answers; the fixture's destructor still
    // unhooks it.
    setReportOutput(&printer);
    printer.file = dir.filePath("bir.pdf");
    // A first print with no copies asked gives the three reference pages the cases are built from.
    ASSERT_TRUE(printReport(nullptr, report));
    const QStringList one = print::testing::pdfPageTexts(readAll(printer.file));
    ASSERT_EQ(one.size(), 3);
    struct Case {
        int copies;
        bool collate;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {1, true, {0, 1, 2}},
        {2, true, {0, 1, 2, 0, 1, 2}},
        {2, false, {0, 0, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.copies << (c.collate ? " collated" : " uncollated"));
        printer.copies = c.copies;
        printer.collate = c.collate;
        printer.file = dir.filePath(QStringLiteral("kopya-%1-%2.pdf").arg(c.copies).arg(c.collate));
        ASSERT_TRUE(printReport(nullptr, report));
        QStringList expected;
        // The expected output repeats the reference pages in the order the case lists.
        for (int p : c.pages) expected << one[p];
        EXPECT_EQ(print::testing::pdfPageTexts(readAll(printer.file)), expected);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.last();
}

TEST_F(Preview, ACancelledPrinterSetUpStopsSilently) {
    // The set-up is cancelled, so nothing is printed and no save dialog or message follows.
    output.confirm = false;
    showReport(nullptr, report, "H");
    EXPECT_EQ(output.setUps, 1);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(output.proposed.isEmpty());
}

TEST_F(Preview, APrintFailureIsSaid) {
    // A printer file in a folder that does not exist makes printing fail and say so.
    output.printInto = dir.filePath("yok/olmayan/yazici.pdf");
    showReport(nullptr, report, "H");
    EXPECT_EQ(messages.shown(), QStringList{kReportNotPrinted});
}

TEST_F(Preview, WithoutAPrinterThePdfFileIsOffered) {
    output.printer = false;
    output.saveAs = dir.filePath("yazicisiz.pdf");
    // The queued answer declines the PDF offer, so no save dialog opens and no file appears.
    messages.queueAnswer(false);
    showReport(nullptr, report, "H");
    EXPECT_EQ(messages.asked(), QStringList{kNoPrinterOfferPdf});
    EXPECT_TRUE(output.proposed.isEmpty());  // declined: no save dialog
    EXPECT_FALSE(QFileInfo::exists(output.saveAs));

    // Accepting goes straight to the save dialog, never through the printer set-up.
    messages.queueAnswer(true);
    showReport(nullptr, report, "H");
    EXPECT_EQ(output.setUps, 0);
    EXPECT_EQ(output.proposed.size(), 1);
    EXPECT_EQ(pdfPages(output.saveAs), 3);
}

TEST_F(Preview, OnizEOpensThePreviewAndEscClosesIt) {
    std::optional<QString> seen;
    bool closed = false;
    // With delay 0 this runs from the event loop once showReport's modal preview is running, so
    // activeModalWidget is that preview.
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!p || !QTest::qWaitForWindowActive(p)) return;
        seen = pageText(*p);
        QTest::keyClick(find<QPushButton>(*p, "BTNSONRAKI"), Qt::Key_Escape);
        closed = !p->isVisible();
        // Closing it by hand makes sure showReport returns even if Escape did not close it.
        if (!closed) p->closeWith(0);  // no test waits for ever
    });
    // "E" opens the preview instead of printing, so no set-up happens.
    showReport(nullptr, report, "E");
    ASSERT_TRUE(seen.has_value()) << "no preview was shown";
    EXPECT_EQ(*seen, "Sayfa 1 / 3");
    EXPECT_TRUE(closed);
    EXPECT_EQ(output.setUps, 0);
}

// "İptal" while the file is written: no file, no temporary one, no message.
TEST_F(Preview, AStoppedSaveLeavesNoFileAndSaysNothing) {
    // 1200 rows make the work long enough to call progress more than once.
    report = print::testing::debtReport(1200);
    const struct {
        const char* button;
        const char* suffix;
        QString label;
    } saves[] = {{"BTNPDF", ".pdf", kWritingPdf}, {"BTNEXCEL", ".xlsx", kWritingXlsx}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.button);
        output.progressLabels.clear();
        // The recorder is reset for each save, with stopAt 2: the second progress call answers
        // stop.
        output.told = {2, {}};
        output.saveAs = dir.filePath(QString("borc") + save.suffix);
        ReportPreview p(report);
        click(p, save.button);
        EXPECT_EQ(output.told.calls.size(), 2u);
        EXPECT_EQ(output.progressLabels, QStringList{save.label});
        // Hidden is listed too, so a leftover temporary file would also fail the test.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.last();
    }
}

TEST_F(Preview, AStoppedPrintSaysNothing) {
    report = print::testing::debtReport(1200);
    output.printInto = dir.filePath("yazici.pdf");
    // The sixth progress call stops the print.
    output.told.stopAt = 6;  // while the pages are painted
    // A stopped print returns false but shows no message.
    EXPECT_FALSE(printReport(nullptr, report));
    EXPECT_EQ(output.setUps, 1);
    EXPECT_EQ(output.progressLabels, QStringList{kPrintingReport});
    EXPECT_EQ(output.told.calls.size(), 6u);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.last();
}

// Stopped while its pages are laid out, the preview does not open at all.
TEST_F(Preview, StoppedWhileLayingOutNoPreviewOpens) {
    report = print::testing::debtReport(1200);
    // The second call stops the work while pages are being prepared, before any preview exists.
    output.told.stopAt = 2;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* p = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            opened = true;
            p->closeWith(0);
        }
    });
    showReport(nullptr, report, "E");
    // Runs the single-shot, which would close a preview if one had opened.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(output.progressLabels, QStringList{kPreparingReport});
    EXPECT_EQ(output.told.calls.size(), 2u);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.last();
}

// The real dialog: hidden for short work, its "İptal" stops the work, and it
// goes with the Progress.
TEST(ReportProgressDialog, CancelStopsTheWorkAndTheDialogGoesWithIt) {
    // The progress dialog is found among the top-level widgets by its object name.
    const auto findDialog = [] {
        QProgressDialog* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "RAPORILERLEME") found = qobject_cast<QProgressDialog*>(w);
        return found;
    };
    {
        DialogReportOutput dialogs;
        const print::Progress progress = dialogs.progress(nullptr, kPreparingReport);
        QProgressDialog* dialog = findDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), kPreparingReport);
        QStringList buttons;
        for (auto* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
        EXPECT_EQ(buttons, QStringList{"İptal"});
        // Both calls report progress and return true, meaning go on.
        EXPECT_TRUE(progress(0, 10));
        EXPECT_TRUE(progress(5, 10));
        // Work this short has not yet shown the dialog.
        EXPECT_FALSE(dialog->isVisible());  // short work shows nothing
        // Cancelling the dialog makes the next progress call return false.
        dialog->cancel();
        EXPECT_FALSE(progress(10, 10));
    }
    // Once the Progress and the dialogs object go out of scope, no progress dialog is left.
    EXPECT_EQ(findDialog(), nullptr);
}

TEST(ReportFileStem, TakesTheTitlesWordsAndTheDate) {
    const QDate day(2024, 3, 15);
    EXPECT_EQ(reportFileStem("BORÇ DÖKÜMÜ", day), "BORÇ_DÖKÜMÜ-20240315");
    // Worked example: the title is trimmed, the slash and colon go, runs of spaces and signs
    // become one underscore, and the date follows a dash.
    EXPECT_EQ(reportFileStem("  Hesap / Özeti: 1/0 ", day), "Hesap_Özeti_1_0-20240315");
    // A title with no words falls back to RAPOR.
    EXPECT_EQ(reportFileStem("../..", day), "RAPOR-20240315");
}

}  // namespace
}  // namespace mrx::ui
