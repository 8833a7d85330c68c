/*
 * Runs the desk checks against VEZNE and VEZUSR and chains them in logInAtDesk. The password is
 * checked first, then the session is logged in and its definitions are read, and only then are the
 * desk and the user's right to it checked. The desk's series and receipt counter then go into the
 * session's run state, and the index names are read last. Each refusal returns its message and
 * stops the chain.
 */
#include "session/desk_checks.h"

#include "session/passwords.h"
#include "session/receipt_numbers.h"
#include "session/session.h"

namespace mrx::session {

bool deskExists(data::Transaction& tr, int vezno) {
    data::Statement st(tr, "SELECT COUNT(*) SAY FROM VEZNE WHERE VEZNO=:VEZ");
    st.bind("VEZ", vezno);
    st.one();
    // COUNT(*) always yields one row, so one() finds a row even for an unknown desk and the count
    // decides.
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
    desk.LVEZNE = QString::number(vezno) + " / " + st.text("VEZNE").trimmed();
    // A longer series is cut to four characters; a shorter one stays as it is.
    desk.SERI = st.text("SERI").left(4);
    const DeskCounter counter{maknodur, vezno, st.int64("MAKNO")};
    desk.MAKNO = MAKNOGOSTER(tr, counter);
    return desk;
}

QString logInAtDesk(Session& session, const QString& user, const QString& password) {
    data::Transaction& tr = session.IBTransaction1();
    const LoginResult login = checkLogin(tr, user, password, session.settings.SFRKAY);
    if (login.check == LoginCheck::UnknownUser) return QString::fromUtf8(kUnknownUserMessage);
    if (login.check == LoginCheck::WrongPassword) return QString::fromUtf8(kWrongPasswordMessage);
    // The login happens before the desk checks, so a user refused at the desk is still logged in,
    // with the definitions read.
    session.logIn(login.user, user);
    // This must come before loadDesk, which takes MAKNODUR from the freshly read definitions.
    session.TANIMOKU();
    const int vezno = session.settings.VEZNO;
    if (!deskExists(tr, vezno)) return QString::fromUtf8(kNoDeskMessage);
    // VEZUSR is matched on the checked user's HNO, not on the typed name.
    if (!userAtDesk(tr, vezno, login.user.HNO)) return QString::fromUtf8(kNotAtDeskMessage);
    const DeskInfo desk = loadDesk(tr, vezno, session.definitions.MAKNODUR);
    session.run.SERI = desk.SERI;
    session.run.MAKNO = static_cast<int>(desk.MAKNO);
    session.readPrimaryKeyNames();
    return {};
}

}  // namespace mrx::session
