#pragma once
// The account's printouts: TQRHESDOK, the summary per revenue type and year;
// TQRHESEXT and TQRHESEXT1, the extract's accruals and collections. Each
// carries the record's number, name and address from accountPanel().

#include "print/report.h"
#include "reports/account_statement.h"
#include "reports/debt_statement_report.h"
#include "reports/record_panel.h"

namespace mrx::reports {

// "MÜKELLEF HESAP ÖZETİ LİSTESİ": the summary's rows and totals; under them
// the collections without accrual and the surcharges collected of `current`,
// the row the screen stands on (none: 0,00).
[[nodiscard]] print::Report TQRHESDOK(const std::vector<AccountRow>& rows, const AccountRow* current,
                                      const RecordPanel& panel, const ReportFrame& frame);

// "MÜKELLEF HESAP ÖZETİ LİSTESİ (TAHAKKUK)"
[[nodiscard]] print::Report TQRHESEXT(const std::vector<ExtractAccrual>& rows, const RecordPanel& panel,
                                      const ReportFrame& frame);

// "MÜKELLEF HESAP ÖZETİ LİSTESİ (TAHSİLAT)"
[[nodiscard]] print::Report TQRHESEXT1(const std::vector<ExtractCollection>& rows, const RecordPanel& panel,
                                       const ReportFrame& frame);

}  // namespace mrx::reports
