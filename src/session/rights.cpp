#include "session/rights.h"

namespace mrx::session {

void Rights::RIGHTSAKTAR(data::Transaction& tr, int usrno) {
    rows_.clear();
    data::Statement st(tr, "SELECT KOD,G,K,D,S FROM RIGHTS WHERE HNO=:HN ORDER BY KOD");
    st.bind("HN", usrno);
    while (st.next()) {
        // The first row of a code wins, as a scan from the top would find it.
        rows_.try_emplace(st.text("KOD").trimmed(),
                          RightLetters{st.text("G").trimmed(), st.text("K").trimmed(), st.text("D").trimmed(),
                                       st.text("S").trimmed()});
    }
}

RightLetters Rights::HAKBUL(const QString& code) const {
    const auto it = rows_.find(code);
    return it == rows_.end() ? RightLetters{} : it->second;
}

}  // namespace mrx::session
