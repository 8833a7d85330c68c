#include "session/passwords.h"

#include "common/win1254.h"

namespace mrx::session {

std::optional<QByteArray> storedPassword(data::Transaction& tr, const QString& usr) {
    data::Statement st(tr, "SELECT PSSWD FROM USERS WHERE USR=:U");
    st.bind("U", usr);
    if (!st.next()) return std::nullopt;
    return st.bytes("PSSWD");
}

LoginResult checkLogin(data::Transaction& tr, const QString& usr, const QString& password, int offset) {
    LoginResult result;
    // A name longer than any stored one is no user's: refused like any
    // unknown name, before the database would refuse the value itself.
    if (usr.size() > kUserNameWidth) return result;
    data::Statement st(tr, "SELECT HNO,USR,PSSWD,ACIK,ACIK1 FROM USERS WHERE USR=:U");
    st.bind("U", usr);
    // The database ignores trailing blanks when it compares; a login name
    // must match exactly.
    if (!st.next() || st.text("USR") != usr) return result;
    result.user = UserRow{st.integer("HNO"), st.text("USR"), st.text("ACIK"), st.text("ACIK1")};
    // A letter the code page lacks is scrambled as '?': typed, it is never
    // the stored password, whatever that holds.
    const bool same = inWin1254(password) && scramblePassword(password, offset) == st.bytes("PSSWD");
    result.check = same ? LoginCheck::Accepted : LoginCheck::WrongPassword;
    return result;
}

bool storePassword(data::Transaction& tr, const QString& usr, const QString& plain, int offset) {
    data::Statement st(tr, "UPDATE USERS SET PSSWD=:P WHERE USR=:U");
    st.bindBytes("P", scramblePassword(plain, offset)).bind("U", usr);
    return st.execute() > 0;
}

}  // namespace mrx::session
