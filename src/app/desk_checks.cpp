/*
 * Checks that the configured desk (settings VEZNO) exists, asks once for another desk when it does
 * not, and then checks that the logged-in user (run.USRNO) is assigned to it. Only then are the
 * desk's name, series and shown receipt number loaded into a DeskInfo and into the session. Each
 * check counts rows and reads the single SAY value as an integer.
 */
#include "app/desk_checks.h"

#include "app/receipt_numbers.h"
#include "app/session.h"
#include "ui/messages.h"

namespace mrx::app {

bool deskExists(data::Transaction& tr, int vezno) {
    data::Statement st(tr, "SELECT COUNT(*) SAY FROM VEZNE WHERE VEZNO=:VEZ");
    st.bind("VEZ", vezno);
    st.one();
    return st.integer("SAY") > 0;
}

bool userAtDesk(data::Transaction& tr, int vezno, int usrno) {
    data::Statement st(tr, "SELECT COUNT(*) SAY FROM VEZUSR WHERE VEZNO=:VEZ AND USRNO=:USR");
    st.bind("VEZ", vezno).bind("USR", usrno);
    st.one();
    return st.integer("SAY") > 0;
}

DeskInfo loadDesk(data::Transaction& tr, int vezno, const QString& maknodur) {
    data::Statement st(tr, "SELECT VEZNE,SERI,MAKNO FROM VEZNE WHERE VEZNO=:VEZ");
    st.bind("VEZ", vezno);
    st.one();
    DeskInfo desk;
    // For example, desk 3 named "MERKEZ   " gives "3 / MERKEZ"; SERI keeps at most its first four
    // characters.
    desk.LVEZNE = QString::number(vezno) + " / " + st.text("VEZNE").trimmed();
    desk.SERI = st.text("SERI").left(4);
    const DeskCounter counter{maknodur, vezno, st.int64("MAKNO")};
    desk.MAKNO = MAKNOGOSTER(tr, counter);
    return desk;
}

bool runDeskChecks(Session& session, ui::Messages& messages, QWidget* parent,
                   const std::function<int(int current)>& chooseDesk, DeskInfo& desk) {
    data::Transaction& tr = session.IBTransaction1();
    // This is a reference, so a desk picked in the chooser is written back into the session's
    // settings.
    int& vezno = session.settings.VEZNO;
    if (!deskExists(tr, vezno)) {
        messages.show(parent, QString::fromUtf8(kChooseDeskMessage));
        if (chooseDesk) vezno = chooseDesk(vezno);
        // Leaving the choice keeps a desk that does not exist: that ends too.
        if (vezno == 0 || !deskExists(tr, vezno)) {
            messages.show(parent, QString::fromUtf8(kNoDeskMessage));
            return false;
        }
    }
    if (!userAtDesk(tr, vezno, session.run.USRNO)) {
        messages.show(parent, QString::fromUtf8(kNotAtDeskMessage));
        return false;
    }
    desk = loadDesk(tr, vezno, session.definitions.MAKNODUR);
    session.run.SERI = desk.SERI;
    // The receipt number is held as int64 in DeskInfo but as int in the session, so it is narrowed
    // here.
    session.run.MAKNO = static_cast<int>(desk.MAKNO);
    return true;
}

}  // namespace mrx::app
