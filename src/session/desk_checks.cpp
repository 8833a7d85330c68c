#include "session/desk_checks.h"

#include "session/receipt_numbers.h"

namespace mrx::session {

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
    desk.LVEZNE = QString::number(vezno) + " / " + st.text("VEZNE").trimmed();
    desk.SERI = st.text("SERI").left(4);
    const DeskCounter counter{maknodur, vezno, st.int64("MAKNO")};
    desk.MAKNO = MAKNOGOSTER(tr, counter);
    return desk;
}

}  // namespace mrx::session
