#pragma once
// What every restructuring printout carries: the logo and institution of
// the frame, its title, and the credit line under its totals.

#include <QString>

#include "print/report.h"

namespace mrx::restructuring {

inline constexpr const char* kCreditLine = "MRX Vezne ile hazırlanmıştır.";

// A report of `title` in `frame` with the credit line as its note.
[[nodiscard]] print::Report restructuringReport(const QString& title, const print::ReportFrame& frame);

}  // namespace mrx::restructuring
