/*
 * Runs the main form's start steps in a fixed order: reconnection, the work-year check, time,
 * login (or clearing the user), version and schema checks, date texts, rereading definitions,
 * window state, the module check, desk checks, the summary, and the primary key names. Any failure
 * shows its message, sets run.KAPAT through end() and returns false. Steps owned by screens come
 * in StartSteps. runDeskChecks is the free function behind the desk step.
 */
#include "app/start_sequence.h"

#include "session/desk_checks.h"
#include "session/session.h"
#include "ui/messages.h"

namespace mrx::app {

namespace {

void call(const std::function<void()>& step) {
    if (step) step();
}

bool check(const std::function<bool()>& step) { return !step || step(); }

}  // namespace

StartSequence::StartSequence(session::Session& session, ui::Messages& messages, QWidget* parent, StartSteps steps)
    : session_(session), messages_(messages), parent_(parent), steps_(std::move(steps)) {}

bool StartSequence::run() {
    // Cleared first, because a rerun after "SYSTEM" must not inherit an earlier ending.
    session_.run.KAPAT = false;
    if (!connectionReady()) return end();
    // Another year's database is refused before anything is written to it.
    if (const QString refused = session_.workYearRefusal(); !refused.isEmpty()) {
        messages_.show(parent_, refused);
        return end();
    }
    call(steps_.showTime);
    if (session_.definitions.UDUR == QLatin1String("1")) {
        if (!check(steps_.login)) return end();
    } else {
        // Login off: no user and no rights, also after an earlier login.
        session_.run.USRNO = 0;
        session_.run.user = {};
        session_.rights.clear();
    }
    if (!versionAccepted()) return end();
    call(steps_.dateTexts);
    session_.TANIMOKU();  // again, now that the user is known (officer names)
    if (steps_.windowState) steps_.windowState(session_.settings.PENCERE);
    if (session_.definitions.VEZNEMOD != QLatin1String("E")) {
        messages_.show(parent_, QString::fromUtf8(kModuleOffMessage));
        return end();
    }
    if (!check(steps_.deskChecks)) return end();
    call(steps_.summary);
    session_.readPrimaryKeyNames();
    return true;
}

bool StartSequence::connectionReady() {
    if (!session_.run.databaseFailed) return true;
    // Without a systemScreen step the tag is 0, which ends the run.
    const int tag = steps_.systemScreen ? steps_.systemScreen() : 0;
    // The flag is cleared whatever the screen gave, so the next run opens the screen again only if
    // a failure sets it anew.
    session_.run.databaseFailed = false;
    if (tag == 0 || !session_.connected()) return false;
    // Definitions are reread from the database now reached.
    session_.TANIMOKU();
    return true;
}

bool StartSequence::versionAccepted() {
    switch (session_.VERKONT()) {
        case session::VersionVerdict::Accepted:
            return schemaCurrent();
        case session::VersionVerdict::ProgramOld:
            messages_.show(parent_, QString::fromUtf8(session::kProgramOldMessage));
            call(steps_.offerUpdate);
            return false;
        case session::VersionVerdict::DatabaseOld:
            messages_.show(parent_, QString::fromUtf8(session::kDatabaseOldMessage));
            return false;
    }
    // Reached only by a verdict outside the three cases, which is refused.
    return false;
}

bool StartSequence::schemaCurrent() {
    const QString refusal = session_.schemaRefusal();
    if (refusal.isEmpty()) return true;
    messages_.show(parent_, refusal);
    return false;
}

bool runDeskChecks(session::Session& session, ui::Messages& messages, QWidget* parent,
                   const std::function<int(int current)>& chooseDesk, session::DeskInfo& desk) {
    data::Transaction& tr = session.IBTransaction1();
    int& vezno = session.settings.VEZNO;
    if (!session::deskExists(tr, vezno)) {
        messages.show(parent, QString::fromUtf8(session::kChooseDeskMessage));
        // With no chooseDesk step, vezno is unchanged and the check below ends the run.
        if (chooseDesk) vezno = chooseDesk(vezno);
        // Leaving the choice keeps a desk that does not exist: that ends too.
        if (vezno == 0 || !session::deskExists(tr, vezno)) {
            messages.show(parent, QString::fromUtf8(session::kNoDeskMessage));
            return false;
        }
    }
    // The user number is 0 when login is off.
    if (!session::userAtDesk(tr, vezno, session.run.USRNO)) {
        messages.show(parent, QString::fromUtf8(session::kNotAtDeskMessage));
        return false;
    }
    desk = session::loadDesk(tr, vezno, session.definitions.MAKNODUR);
    session.run.SERI = desk.SERI;
    // MAKNO is narrowed to int for the run state.
    session.run.MAKNO = static_cast<int>(desk.MAKNO);
    return true;
}

bool StartSequence::end() {
    session_.run.KAPAT = true;
    return false;
}

}  // namespace mrx::app
