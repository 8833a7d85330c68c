#pragma once
// The refund list's printout TQRIADLIST ("İADE LİSTESİ") as report data.

#include <QString>

#include "print/report.h"
#include "reports/lists/refund_list.h"

namespace mrx::reports::lists {

// What the printout shows besides the rows: the desk chosen ("TÜMÜ" for
// all) and the two dates of the filter (the second empty for a day).
struct RefundSheetFacts {
    QString desk;
    QString date1;
    QString date2;
};

[[nodiscard]] print::Report TQRIADLIST(const RefundList& list, const RefundSheetFacts& facts,
                                       const print::ReportFrame& frame);

}  // namespace mrx::reports::lists
