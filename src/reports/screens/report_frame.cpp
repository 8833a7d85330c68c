/*
 * Gathers the institution name and logo, the signed-in user's caption and the program clock's
 * current time for a printout.
 */
#include "reports/screens/report_frame.h"

#include "common/clock.h"
#include "session/session.h"

namespace mrx::reports {

ReportFrame reportFrame(const session::Session& session) {
    return {session.definitions.KURUM, session.definitions.LOGO, session.run.user.USRACIK, programClock().now()};
}

}  // namespace mrx::reports
