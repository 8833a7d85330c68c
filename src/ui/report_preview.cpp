/*
 * Sends a built report to a preview window, a printer, a PDF file or an Excel file. The save,
 * printer set-up and progress dialogs all go through the ReportOutput that `current` points at, so
 * setReportOutput changes every path at once. showReport either prints straight away or lays the
 * pages out under a progress dialog and hands them to ReportPreview. The preview's "Yazdır" and
 * "PDF" buttons reuse those pages instead of laying the report out again. The preview paints the
 * current page into an image whenever the page or zoom step changes, then enables or disables the
 * navigation and zoom buttons to match.
 */
#include "ui/report_preview.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <optional>

#include "common/clock.h"
#include "print/report_pages.h"
#include "print/report_painter.h"
#include "print/report_xlsx.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::ui {

// These are shared through the header. kReportFileNotWritten ends in a colon and space because
// saveReport appends the file path and, when there is one, the writer's error on a new line.
const QString kReportNotPrinted = QStringLiteral("DİKKAT! Rapor yazdırılamadı..");
const QString kReportFileNotWritten = QStringLiteral("DİKKAT! Rapor dosyası yazılamadı: ");
const QString kNoPrinterOfferPdf = QStringLiteral("Yazıcı bulunamadı. Rapor PDF dosyası olarak kaydedilsin mi?");
const QString kPreparingReport = QStringLiteral("Rapor hazırlanıyor..");
const QString kPrintingReport = QStringLiteral("Rapor yazdırılıyor..");
const QString kWritingPdf = QStringLiteral("PDF dosyası yazılıyor..");
const QString kWritingXlsx = QStringLiteral("Excel dosyası yazılıyor..");

namespace {

// Zoom levels in per cent. zoomStep_ indexes this array, and zoomBy clamps the index to 0..5, so
// kZooms.at() stays in range.
constexpr std::array kZooms{50, 75, 100, 125, 150, 200};
constexpr int kStartZoom = 2;  // 100 %
// The screen resolution that 100 % zoom maps to. paintPage scales it by the zoom, so 150 % gives
// 144 dpi.
constexpr double kScreenDpi = 96.0;
// The progress dialog's range is 0..1000 whatever the real amount of work; the Progress callback
// rescales done/total into this range.
constexpr int kProgressSteps = 1000;
// QProgressDialog waits this long before showing itself, so short work never flashes a dialog.
constexpr int kProgressShownAfterMs = 1000;

DialogReportOutput dialogs;
// Every call reaches the output through this pointer. setReportOutput only reassigns the pointer
// and never replaces the `dialogs` object.
ReportOutput* current = &dialogs;

// The margins are zero to match the printer's full-page mode; the orientation comes from the
// report.
QPageLayout a4(const print::Report& report) {
    return QPageLayout(
        QPageSize(QPageSize::A4),
        report.orientation == print::Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0));
}

// The path the save dialog offers: the user's documents folder, the
// report's title and the day it was printed.
QString proposedPath(const print::Report& report, const QString& suffix) {
    // When the report has no valid printed time, the program clock's today is used instead, so the
    // proposed name always carries a date.
    const QDate date = report.printed.isValid() ? report.printed.date() : programClock().today();
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return folder.filePath(reportFileStem(report.title, date) + suffix);
}

// A save dialog, then `write`; a failure is shown with the file's path, a
// stop is not.
template <typename Write>
bool saveReport(QWidget* parent, const print::Report& report, const QString& suffix, const QString& filter,
                Write&& write) {
    // An empty path means the user cancelled the dialog; the function then returns false and shows
    // no message.
    const QString path = reportOutput().saveFile(parent, proposedPath(report, suffix), filter);
    if (path.isEmpty()) return false;
    QString error;
    // `write` may fill `error` with detail. Only Failed shows a message; any other outcome that is
    // not Written returns false silently.
    const print::Outcome outcome = write(path, error);
    if (outcome == print::Outcome::Failed)
        messages().show(parent, kReportFileNotWritten + path + (error.isEmpty() ? QString() : '\n' + error));
    return outcome == print::Outcome::Written;
}

// The dialog lives as long as the Progress holding it, unless its parent
// took it first.
struct ProgressWindow {
    QPointer<QProgressDialog> dialog;
    bool started = false;
    // QPointer becomes null when Qt deletes the dialog together with its parent, so deleting
    // data() is then a delete of nullptr, which does nothing.
    ~ProgressWindow() { delete dialog.data(); }
};

// The pages of the report laid out under a progress dialog; none when stopped.
std::unique_ptr<print::ReportPages> layOutPages(QWidget* parent, const print::Report& report) {
    // Pages whose laying out was stopped through the progress callback report cancelled() and are
    // dropped here.
    auto pages = std::make_unique<print::ReportPages>(report, reportOutput().progress(parent, kPreparingReport));
    if (pages->cancelled()) return nullptr;
    return pages;
}

}  // namespace

QString DialogReportOutput::saveFile(QWidget* parent, const QString& proposed, const QString& filter) {
    // Like QFileDialog, this returns an empty string when the user cancels.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Kaydet"), proposed, filter);
}

// Any installed printer counts; whether a default printer is set is not checked.
bool DialogReportOutput::hasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool DialogReportOutput::setUpPrinter(QWidget* parent, QPrinter& printer) {
    // The dialog writes the chosen printer and its options straight into `printer`.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

print::Progress ReportOutput::progress(QWidget* parent, const QString& label) {
    // The window is held by a shared pointer because the returned callback may be copied. The
    // window lives until the last copy of the callback is gone, and its destructor then deletes
    // the dialog.
    auto window = std::make_shared<ProgressWindow>();
    // The dialog is parented to `parent`. If the parent is destroyed first, the QPointer becomes
    // null and the callback returns false.
    window->dialog = new QProgressDialog(label, QStringLiteral("İptal"), 0, kProgressSteps, parent);
    window->dialog->setObjectName("RAPORILERLEME");
    window->dialog->setWindowTitle(QStringLiteral("Lütfen Bekleyiniz"));
    window->dialog->setWindowModality(Qt::ApplicationModal);
    window->dialog->setMinimumDuration(kProgressShownAfterMs);
    // Auto-reset and auto-close are off so that reaching the maximum in one stage does not reset
    // or hide the dialog before a later stage reports.
    window->dialog->setAutoReset(false);
    window->dialog->setAutoClose(false);
    return [window](qint64 done, qint64 total) {
        // A dialog that was already deleted with its parent stops the work.
        if (!window->dialog) return false;
        // done/total is scaled into 0..1000; for example, 250 of 2000 gives 125. A total of zero
        // or less counts as finished.
        int value = total > 0 ? static_cast<int>(done * kProgressSteps / total) : kProgressSteps;
        // Back at nought for the next stage (painting after laying out), the
        // dialog would start its waiting time again.
        if (window->started) value = std::max(value, 1);
        window->started = true;
        window->dialog->setValue(value);
        // Returns true to continue the work and false once "İptal" was pressed.
        return !window->dialog->wasCanceled();
    };
}

ReportOutput& reportOutput() { return *current; }

// Null restores the built-in dialogs. The caller keeps ownership of any other output and must keep
// it alive while it is set.
void setReportOutput(ReportOutput* output) { current = output ? output : &dialogs; }

QString reportFileStem(const QString& title, const QDate& date) {
    QStringList words;
    QString word;
    // The appended space ends the last word inside the loop. For example, "Borç / Döküm 2"
    // collects "Borç", "Döküm" and "2".
    for (QChar ch : title + ' ') {
        if (ch.isLetterOrNumber()) {
            word += ch;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    // A title with no letters or digits falls back to RAPOR.
    const QString name = words.isEmpty() ? QStringLiteral("RAPOR") : words.join('_');
    // The date is added after a hyphen as yyyyMMdd, so files with the same title sort by day.
    return name + '-' + date.toString(QStringLiteral("yyyyMMdd"));
}

namespace {

// "PDF" and "Yazdır" on the pages laid out already when there are some (a
// preview's), so that a long report is not laid out twice at once.
bool savePdf(QWidget* parent, const print::Report& report, const print::ReportPages* laidOut) {
    return saveReport(parent, report, QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"),
                      [&](const QString& path, QString&) {
                          const print::Progress progress = reportOutput().progress(parent, kWritingPdf);
                          // Pages the preview has already laid out are written as they are;
                          // without them, the overload that takes only the report is used.
                          return laidOut ? print::writeReportPdf(report, *laidOut, path, progress)
                                         : print::writeReportPdf(report, path, progress);
                      });
}

bool printPages(QWidget* parent, const print::Report& report, const print::ReportPages* laidOut) {
    // Without any printer, the user may choose a PDF file instead; declining returns false.
    if (!reportOutput().hasPrinter()) {
        return messages().ask(parent, kNoPrinterOfferPdf) && savePdf(parent, report, laidOut);
    }
    // HighResolution is used because the painter takes its scale from the printer's resolution, so
    // pages are drawn at the device's full dpi.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setFullPage(true);  // the pages are laid out from the sheet's corner
    // This is set before the dialog so that the dialog opens on A4 in the report's orientation.
    printer.setPageLayout(a4(report));
    // A cancelled set-up returns false and shows no message.
    if (!reportOutput().setUpPrinter(parent, printer)) return false;
    // The layout is made for A4 in the report's orientation, whatever the
    // dialog was left at.
    printer.setFullPage(true);
    printer.setPageLayout(a4(report));
    // One progress dialog covers both laying out (when it is needed here) and painting; the
    // callback keeps the value from falling back to zero between the two stages.
    const print::Progress progress = reportOutput().progress(parent, kPrintingReport);
    // Pages laid out here live in this optional only for the length of the print.
    std::optional<print::ReportPages> own;
    if (!laidOut) {
        own.emplace(report, progress);
        // Pressing "İptal" while laying out ends the print before anything is sent to the printer.
        if (own->cancelled()) return false;
        laidOut = &*own;
    }
    // The copies asked for in the set-up: the printer makes them where it
    // can (its job carries the count), else they are painted here.
    const print::Copies copies = printer.supportsMultipleCopies()
                                     ? print::Copies{}
                                     : print::Copies{printer.copyCount(), printer.collateCopies()};
    const print::Outcome outcome = print::paintReport(*laidOut, report.logo, printer, progress, copies);
    // Only a failure is reported; a stop through "İptal" returns false silently.
    if (outcome == print::Outcome::Failed) messages().show(parent, kReportNotPrinted);
    return outcome == print::Outcome::Written;
}

}  // namespace

// No pages are passed, so the PDF writer starts from the report itself.
bool saveReportPdf(QWidget* parent, const print::Report& report) { return savePdf(parent, report, nullptr); }

bool saveReportXlsx(QWidget* parent, const print::Report& report) {
    return saveReport(
        parent, report, QStringLiteral(".xlsx"), QStringLiteral("Excel (*.xlsx)"),
        [&](const QString& path, QString& error) {
            // Unlike the PDF writer, this writer is given `error`, and saveReport appends that
            // text to the failure message.
            return print::writeReportXlsx(report, path, reportOutput().progress(parent, kWritingXlsx), &error);
        });
}

bool printReport(QWidget* parent, const print::Report& report) { return printPages(parent, report, nullptr); }

// Lays the pages out immediately with no progress callback passed; showReport uses the other
// constructor so that laying out happens under a dialog.
ReportPreview::ReportPreview(const print::Report& report, QWidget* parent)
    : ReportPreview(report, std::make_unique<print::ReportPages>(report), parent) {}

ReportPreview::ReportPreview(const print::Report& report, std::unique_ptr<print::ReportPages> pages, QWidget* parent)
    : ModalScreen(parent), report_(report), pages_(std::move(pages)), zoomStep_(kStartZoom) {
    setWindowTitle(report.title.isEmpty() ? QStringLiteral("Önizleme") : report.title);
    first_ = namedButton("BTNILK", QStringLiteral("|< İlk"));
    previous_ = namedButton("BTNONCEKI", QStringLiteral("< Önceki"));
    next_ = namedButton("BTNSONRAKI", QStringLiteral("Sonraki >"));
    last_ = namedButton("BTNSON", QStringLiteral("Son >|"));
    zoomOut_ = namedButton("BTNKUCULT", QStringLiteral("Küçült (-)"));
    zoomIn_ = namedButton("BTNBUYUT", QStringLiteral("Büyüt (+)"));
    pageText_ = namedLabel("LBLSAYFA");
    zoomText_ = namedLabel("LBLZOOM");
    QPushButton* print = namedButton("BTNYAZDIR", QStringLiteral("Yazdır (F7)"));
    QPushButton* pdf = namedButton("BTNPDF", QStringLiteral("PDF (F8)"));
    QPushButton* excel = namedButton("BTNEXCEL", QStringLiteral("Excel (F9)"));
    QPushButton* quit = namedButton("BTNCIKIS", QStringLiteral("ESC-Çıkış"));

    auto* bar = new QHBoxLayout;
    // The toolbar shows these widgets in this left-to-right order; the stretch after them keeps
    // them at the left.
    const std::initializer_list<QWidget*> tools{first_, previous_, pageText_, next_,
                                                last_,  zoomOut_,  zoomText_, zoomIn_};
    for (QWidget* w : tools) bar->addWidget(w);
    bar->addStretch();
    sheet_ = namedLabel("SAYFA");
    scroll_ = new QScrollArea;
    // paintPage resizes the sheet label to each page image, which lets the scroll area scroll over
    // a zoomed page.
    scroll_->setWidget(sheet_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* body = new QVBoxLayout;
    body->addLayout(bar);
    body->addWidget(scroll_, 1);
    layOut(this, body, {print, pdf, excel, quit});

    connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
    // showPage clamps out-of-range pages, so "Önceki" on the first page changes nothing.
    connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(zoomIn_, &QPushButton::clicked, this, [this] { zoomBy(1); });
    connect(zoomOut_, &QPushButton::clicked, this, [this] { zoomBy(-1); });
    // Printing and PDF reuse the pages already shown; Excel is written from the report itself.
    connect(print, &QPushButton::clicked, this, [this] { printPages(this, report_, pages_.get()); });
    connect(pdf, &QPushButton::clicked, this, [this] { savePdf(this, report_, pages_.get()); });
    connect(excel, &QPushButton::clicked, this, [this] { saveReportXlsx(this, report_); });
    connect(quit, &QPushButton::clicked, this, [this] { closeWith(0); });
    addFunctionKey(Qt::Key_Home, first_);
    addFunctionKey(Qt::Key_PageUp, previous_);
    addFunctionKey(Qt::Key_PageDown, next_);
    addFunctionKey(Qt::Key_End, last_);
    addFunctionKey(Qt::Key_Plus, zoomIn_);
    addFunctionKey(Qt::Key_Minus, zoomOut_);
    addFunctionKey(Qt::Key_Escape, quit);
    addFunctionKey(Qt::Key_F7, print);
    addFunctionKey(Qt::Key_F8, pdf);
    addFunctionKey(Qt::Key_F9, excel);

    resize(900, 700);
    // Paints the first page at 100 % and sets the labels and button states before the window is
    // shown.
    paintPage();
    applyScheme();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return pages_->pageCount(); }

// at() checks the index; zoomBy keeps the index inside the array.
int ReportPreview::zoom() const { return kZooms.at(static_cast<std::size_t>(zoomStep_)); }

void ReportPreview::showPage(int page) {
    // The page is clamped to the pages that exist; for example, 7 on a five-page report gives
    // index 4.
    const int wanted = std::clamp(page, 0, pageCount() - 1);
    // There is no repaint when the page stays the same, such as "Sonraki" on the last page.
    if (wanted == page_) return;
    page_ = wanted;
    paintPage();
}

void ReportPreview::zoomBy(int steps) {
    // For example, zoomBy(1) at step 5 (200 %) stays at 5 and returns without repainting.
    const int wanted = std::clamp(zoomStep_ + steps, 0, static_cast<int>(kZooms.size()) - 1);
    if (wanted == zoomStep_) return;
    zoomStep_ = wanted;
    paintPage();
}

// The page painted into a picture at the zoom's resolution: the painter
// takes its scale from the picture's dots per metre, as it takes it from a
// printer's resolution.
void ReportPreview::paintPage() {
    // For example, 150 % gives 96 × 150 / 100 = 144 dpi.
    const double dpi = kScreenDpi * zoom() / 100.0;
    // Page sizes are in tenths of a millimetre, and 254 tenths make an inch. A page 2100 tenths
    // wide at 96 dpi becomes qRound(2100 × 96 / 254) = 794 pixels.
    const auto pixels = [dpi](int tenthsOfMm) { return qRound(tenthsOfMm * dpi / 254.0); };
    QImage image(pixels(pages_->pageWidth()), pixels(pages_->pageHeight()), QImage::Format_RGB32);
    // Dots per metre are dpi divided by 0.0254 metres per inch; for example, 96 dpi gives 3780.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The image is filled with white first because QImage does not initialise its pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    print::paintReportPage(*pages_, page_, report_.logo, painter);
    // Painting must end before the image is copied into the pixmap.
    painter.end();
    sheet_->setPixmap(QPixmap::fromImage(image));
    // Sizing the label to the image lets the scroll area show scroll bars once the page is larger
    // than the view.
    sheet_->resize(image.size());
    pageText_->setText(QStringLiteral("Sayfa %1 / %2").arg(page_ + 1).arg(pageCount()));
    // The first % stays as written and %1 takes the zoom, giving "%100", which is how Turkish
    // writes percentages.
    zoomText_->setText(QStringLiteral("%%1").arg(zoom()));
    followButtons();
}

void ReportPreview::followButtons() {
    // The two backward buttons share one condition and the two forward buttons share another, so
    // on a one-page report all four are disabled.
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ < pageCount() - 1);
    last_->setEnabled(page_ < pageCount() - 1);
    zoomOut_->setEnabled(zoomStep_ > 0);
    zoomIn_->setEnabled(zoomStep_ < static_cast<int>(kZooms.size()) - 1);
}

void showReport(QWidget* parent, const print::Report& report, const QString& ONIZ) {
    // Only the exact text "H" prints directly; any other value opens the preview.
    if (ONIZ == QLatin1String("H")) {
        printReport(parent, report);
        return;
    }
    std::unique_ptr<print::ReportPages> pages = layOutPages(parent, report);
    // Null means "İptal" was pressed while laying out.
    if (!pages) return;
    // The preview lives on the stack and takes the pages, so both are destroyed when showModalTag
    // returns.
    ReportPreview preview(report, std::move(pages), parent);
    preview.showModalTag();
}

print::ReportFrame reportFrame(const session::Session& session) {
    return {session.definitions.KURUM, session.definitions.LOGO, session.run.user.USRACIK, programClock().now()};
}

}  // namespace mrx::ui
