#include "desk/debts/work_area.h"

#include <string>
#include <utility>

#include "data/generators.h"

namespace mrx::desk {

int drawWorkNumber(data::Transaction& tr) {
    const int gecno = static_cast<int>(data::nextId(tr, data::Generator::GECNO));
    data::Statement st(tr, "INSERT INTO GECSAHIP (GECNO,BAGLANTI,KULLANICI,ZAMAN)"
                           " VALUES (:G,CURRENT_CONNECTION,CURRENT_USER,CURRENT_TIMESTAMP)");
    st.bind("G", gecno).execute();
    return gecno;
}

void releaseWorkNumber(data::Transaction& tr, int gecno) {
    data::Statement st(tr, "DELETE FROM GECSAHIP WHERE GECNO=:G");
    st.bind("G", gecno).execute();
}

WorkArea::WorkArea(data::Transaction& tr) : tr_(&tr), gecno_(drawWorkNumber(tr)) {}

WorkArea::~WorkArea() {
    try {
        close();
    } catch (const data::DbError&) {
        // A broken connection takes its uncommitted work rows with it; the
        // screen is closing either way.
    }
}

void WorkArea::THKBOSALT() {
    data::Statement st(*tr_, "DELETE FROM GECTHK WHERE USRNO=:USR");
    st.bind("USR", gecno_).execute();
}

void WorkArea::THSBOSALT() {
    data::Statement st(*tr_, "DELETE FROM GECTHS WHERE USRNO=:USR");
    st.bind("USR", gecno_).execute();
}

void WorkArea::close() {
    if (!open_ || !tr_->active()) return;
    THKBOSALT();
    THSBOSALT();
    releaseWorkNumber(*tr_, gecno_);
    open_ = false;
}

int removeStaleWork(data::Transaction& tr) {
    // MON$ATTACHMENTS shows every connection of the own database user, so
    // only that user's work numbers are judged.
    const std::string stale =
        "SELECT GECNO FROM GECSAHIP S WHERE S.KULLANICI=CURRENT_USER AND NOT EXISTS"
        " (SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID=S.BAGLANTI)";
    int removed = 0;
    // The collection screen keeps its work number in USRNO, the ticket
    // collection screen in KAYNO. Rows whose owner row is gone (a server
    // killed between the two, rows of a program that kept no owner) belong
    // to no screen: a live screen's rows and owner row are committed
    // together, so its rows are never seen without their owner.
    for (const auto& [table, number] : {std::pair{"GECTHK", "USRNO"}, std::pair{"GECTHS", "USRNO"},
                                        std::pair{"BGECTHS", "KAYNO"}}) {
        const std::string column = std::string(table) + '.' + number;
        data::Statement st(tr, "DELETE FROM " + std::string(table) + " WHERE " + column + " IN (" + stale +
                                   ") OR NOT EXISTS (SELECT 1 FROM GECSAHIP O WHERE O.GECNO=" + column + ")");
        removed += static_cast<int>(st.execute());
    }
    data::Statement owners(tr, "DELETE FROM GECSAHIP WHERE GECNO IN (" + stale + ")");
    owners.execute();
    return removed;
}

int lastKayno(data::Transaction& tr, int gecno) {
    data::Statement st(tr,
                       "SELECT MAX(K) FROM (SELECT KAYNO K FROM GECTHK WHERE USRNO=:G"
                       " UNION ALL SELECT KAYNO FROM GECTHS WHERE USRNO=:G)");
    st.bind("G", gecno).one();
    return st.integer(0);
}

}  // namespace mrx::desk
