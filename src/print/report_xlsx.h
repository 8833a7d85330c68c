#pragma once
// Writes a report as a spreadsheet: a header block (title, institution,
// header fields), the column titles in a frozen row, one row per detail
// line with numbers and amounts as numbers in "#,##0.00" and dates as dates,
// group headers and subtotal rows, the total row and the summary. Rows are
// streamed to the file (constant memory), so long lists stay small in memory.

#include <QString>

#include "print/report.h"
#include "print/report_progress.h"

namespace mrx::print {

// False, with the reason in `error` when given, when the file cannot be written.
[[nodiscard]] bool writeReportXlsx(const Report& report, const QString& path, QString* error = nullptr);
// The same, telling `progress` every few hundred rows. The file is written
// under a temporary name in its folder and takes its own name only when
// complete: a stop or a failure leaves no file.
[[nodiscard]] Outcome writeReportXlsx(const Report& report, const QString& path, const Progress& progress,
                                      QString* error = nullptr);

}  // namespace mrx::print
