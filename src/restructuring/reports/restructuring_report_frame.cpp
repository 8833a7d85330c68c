/*
 * Starts a restructuring report from the shared frame, with the caller's totals caption (by
 * default "TOPLAM") and the credit line as its note.
 */
#include "restructuring/reports/restructuring_report_frame.h"

namespace mrx::restructuring {

print::Report restructuringReport(const QString& title, const print::ReportFrame& frame, const QString& total) {
    print::Report report = print::framedReport(title, frame);
    report.totalCaption = total;
    report.note = QString::fromUtf8(kCreditLine);
    return report;
}

}  // namespace mrx::restructuring
