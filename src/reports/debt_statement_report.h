#pragma once
// TQRBORCDOK, "GENEL BORÇ LİSTESİ": the debt statement's list as a report,
// in the list's order, with its totals and the zero-debt note.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

#include "desk/debts/offered_list.h"
#include "print/report.h"
#include "reports/debt_statement.h"
#include "reports/record_panel.h"

namespace mrx::reports {

using print::ReportFrame;

[[nodiscard]] print::Report TQRBORCDOK(const std::vector<StatementRow>& rows, const RecordPanel& panel,
                                       const QString& note, const ReportFrame& frame);

// TQRBORCDOK1: the same printout over the rows the older collection screen
// offers (as narrowed and ordered there), under that screen's header.
[[nodiscard]] print::Report TQRBORCDOK1(const std::vector<desk::OfferedListRow>& rows, const RecordPanel& panel,
                                        const ReportFrame& frame);

}  // namespace mrx::reports
