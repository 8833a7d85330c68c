#pragma once
// Paints laid-out report pages (report_pages.h) on a printer or into a PDF
// file: one painter for both, so that what is previewed, printed and saved
// is the same. Fonts are embedded in the PDF; its texts can be searched and
// copied, Turkish letters included.

#include <QString>

#include "print/report_pages.h"

class QPainter;
class QPagedPaintDevice;

namespace mrx::print {

// Paints one page; the painter's device may be of any resolution.
void paintReportPage(const ReportPages& pages, int page, const QByteArray& logo, QPainter& painter);

// How many copies of the pages to paint: each copy whole before the next
// (collated), or each page repeated before the next.
struct Copies {
    int count = 1;
    bool collated = true;
};

// Paints every page on a device that is already set to A4 in the report's
// orientation (a printer or a PDF writer); false when the device refuses.
[[nodiscard]] bool paintReport(const ReportPages& pages, const QByteArray& logo, QPagedPaintDevice& device);
// The same, `copies` times over, telling `progress` after each page. A stop
// aborts a printer's job (where the printer can) before anything more
// reaches it.
[[nodiscard]] Outcome paintReport(const ReportPages& pages, const QByteArray& logo, QPagedPaintDevice& device,
                                  const Progress& progress, Copies copies = {});

// Writes the report to a PDF file; false when it cannot be written.
[[nodiscard]] bool writeReportPdf(const Report& report, const QString& path);
// The same, telling `progress` while laying out the rows and then after
// each page. The file is written under a temporary name in its folder and
// takes its own name only when complete: a stop or a failure leaves no file.
[[nodiscard]] Outcome writeReportPdf(const Report& report, const QString& path, const Progress& progress);
// The same from the report's pages laid out already (a preview's), so that
// a long report is not laid out twice at once.
[[nodiscard]] Outcome writeReportPdf(const Report& report, const ReportPages& pages, const QString& path,
                                     const Progress& progress);

}  // namespace mrx::print
