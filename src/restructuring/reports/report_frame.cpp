/*
 * Starts a restructuring report from the shared frame, then adds the credit line as its note and
 * "TOPLAM" as its totals caption.
 */
#include "restructuring/reports/report_frame.h"

namespace mrx::restructuring {

print::Report restructuringReport(const QString& title, const print::ReportFrame& frame) {
    print::Report report = print::framedReport(title, frame);
    report.note = QString::fromUtf8(kCreditLine);
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

}  // namespace mrx::restructuring
