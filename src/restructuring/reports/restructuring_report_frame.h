#pragma once
// What every restructuring printout starts from: the institution and its
// logo in the header, and the program's credit line under the summary.

#include <QString>

#include "print/report.h"

namespace mrx::restructuring {

inline constexpr const char* kCreditLine = "MRX Vezne ile hazırlanmıştır.";

// A report of `title` in `frame`, its totals under "TOPLAM" (or `total`)
// and the credit line as its note.
[[nodiscard]] print::Report restructuringReport(const QString& title, const print::ReportFrame& frame,
                                                const QString& total = QStringLiteral("TOPLAM"));

}  // namespace mrx::restructuring
