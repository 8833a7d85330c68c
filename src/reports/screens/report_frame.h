#pragma once
// What every printout of the report screens carries besides its rows: the
// institution's name and logo, the user printing and the time of printing.

#include "reports/debt_statement_report.h"

namespace mrx::session {
class Session;
}

namespace mrx::reports {

[[nodiscard]] ReportFrame reportFrame(const session::Session& session);

}  // namespace mrx::reports
