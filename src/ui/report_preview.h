#pragma once
// The one way a built report reaches the cashier: a preview of its pages
// (painted by the same painter as the printer and the PDF file) with page
// navigation, zoom, "Yazdır", "PDF" and "Excel"; or straight to the printer
// set-up. The file and printer dialogs go through ReportOutput, so that
// tests answer them as they answer message boxes.

#include <QString>

#include <memory>

#include "print/report.h"
#include "print/report_progress.h"
#include "ui/modal_screen.h"

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace mrx::print {
class ReportPages;
}
namespace mrx::session {
class Session;
}

namespace mrx::ui {

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // The file to save into, offered with `proposed` and a filter such as
    // "PDF (*.pdf)"; empty when the user cancelled.
    [[nodiscard]] virtual QString saveFile(QWidget* parent, const QString& proposed, const QString& filter) = 0;
    // Whether this machine has a printer installed.
    [[nodiscard]] virtual bool hasPrinter() = 0;
    // The printer set-up dialog on `printer`; false when the user cancelled.
    [[nodiscard]] virtual bool setUpPrinter(QWidget* parent, QPrinter& printer) = 0;
    // A progress dialog saying `label` over long work, shown only when the
    // work lasts; the Progress answers false once "İptal" was pressed. The
    // dialog goes when the Progress does.
    [[nodiscard]] virtual print::Progress progress(QWidget* parent, const QString& label);
};

// Real file and printer dialogs.
class DialogReportOutput final : public ReportOutput {
public:
    [[nodiscard]] QString saveFile(QWidget* parent, const QString& proposed, const QString& filter) override;
    [[nodiscard]] bool hasPrinter() override;
    [[nodiscard]] bool setUpPrinter(QWidget* parent, QPrinter& printer) override;
};

// The program's dialogs for reports; tests replace them.
ReportOutput& reportOutput();
void setReportOutput(ReportOutput* output);  // nullptr restores the real dialogs

extern const QString kReportNotPrinted;
extern const QString kReportFileNotWritten;
extern const QString kNoPrinterOfferPdf;
extern const QString kPreparingReport;
extern const QString kPrintingReport;
extern const QString kWritingPdf;
extern const QString kWritingXlsx;

// The file name a report is offered under: the letters and digits of its
// title, words joined by "_", and the date ("BORÇ_DÖKÜMÜ-20240315").
[[nodiscard]] QString reportFileStem(const QString& title, const QDate& date);

// "Yazdır": the printer set-up, then the pages on the chosen printer; a
// cancelled set-up stops silently. Without a printer the PDF file is
// offered instead. False when nothing came out. Here and in the saves a
// long report shows a progress dialog; "İptal" stops silently and leaves
// no file.
bool printReport(QWidget* parent, const print::Report& report);
// "PDF" and "Excel": a save dialog, then the file; false when cancelled or
// not written (a failure is shown).
bool saveReportPdf(QWidget* parent, const print::Report& report);
bool saveReportXlsx(QWidget* parent, const print::Report& report);

// The report must outlive the preview (it is shown modally in its maker's
// scope), so that a long list is not copied.
class ReportPreview final : public ModalScreen {
    Q_OBJECT
public:
    explicit ReportPreview(const print::Report& report, QWidget* parent = nullptr);
    // On pages laid out already (pages of `report`, not cancelled).
    ReportPreview(const print::Report& report, std::unique_ptr<print::ReportPages> pages, QWidget* parent = nullptr);
    ~ReportPreview() override;

    [[nodiscard]] int currentPage() const { return page_; }  // from 0
    [[nodiscard]] int pageCount() const;
    [[nodiscard]] int zoom() const;  // per cent

    void showPage(int page);
    void zoomBy(int steps);

private:
    void paintPage();
    void followButtons();

    const print::Report& report_;
    std::unique_ptr<print::ReportPages> pages_;
    int page_ = 0;
    int zoomStep_ = 0;
    QScrollArea* scroll_ = nullptr;
    QLabel* sheet_ = nullptr;
    QLabel* pageText_ = nullptr;
    QLabel* zoomText_ = nullptr;
    QPushButton* first_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* last_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
};

// The frame of this program's printouts: the institution and logo of the
// definitions, the logged-in user, the program clock's now.
[[nodiscard]] print::ReportFrame reportFrame(const session::Session& session);

// Every printout starts here: `ONIZ` "H" goes straight to the printer
// set-up and prints; anything else ("E") lays the pages out (a long report
// under a progress dialog) and opens the preview. Stopped while laying out,
// no preview opens.
void showReport(QWidget* parent, const print::Report& report, const QString& ONIZ);

}  // namespace mrx::ui
