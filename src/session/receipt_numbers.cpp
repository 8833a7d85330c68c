#include "session/receipt_numbers.h"

#include "data/generators.h"

namespace mrx::session {

std::int64_t MAKNOGOSTER(data::Transaction& tr, const DeskCounter& counter) {
    if (counter.MAKNODUR == "G") return data::currentId(tr, data::Generator::MAKNO);
    return counter.MAKNO;
}

void storeDeskCounter(data::Transaction& tr, int vezno, std::int64_t makno) {
    data::Statement st(tr, "UPDATE VEZNE SET MAKNO=:MK WHERE VEZNO=:VZ");
    st.bind("MK", makno).bind("VZ", vezno);
    st.execute();
}

std::int64_t LMAKBUZDblClick(data::Transaction& tr, DeskCounter& counter, int workYear) {
    // Cash, card and bank payments all draw receipt numbers.
    data::Statement st(tr,
                       "SELECT MAX(MAKNO) MAKNO FROM TAHSIL WHERE TARIH BETWEEN :ILK AND :SON "
                       "AND VEZNO=:VZ AND ODTUR IN ('N','K','B')");
    st.bind("ILK", QDate(workYear, 1, 1)).bind("SON", QDate(workYear, 12, 31)).bind("VZ", counter.VEZNO);
    st.one();
    counter.MAKNO = st.int64("MAKNO");
    storeDeskCounter(tr, counter.VEZNO, counter.MAKNO);
    tr.commitRetaining();
    return counter.MAKNO;
}

}  // namespace mrx::session
