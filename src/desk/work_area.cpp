/*
 * Keeps a desk's scratch rows in GECTHK and GECTHS under a number drawn once from the GECNO
 * generator when the area is made. close and the destructor delete both tables' rows for that
 * number, and lastKayno reads the highest KAYNO across both.
 */
#include "desk/work_area.h"

#include "data/generators.h"

namespace mrx::desk {

WorkArea::WorkArea(data::Transaction& tr)
    : tr_(&tr), gecno_(static_cast<int>(data::nextId(tr, data::Generator::GECNO))) {}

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
    // Returns at once when already closed or when the transaction is no longer active. Calling
    // close again, or destroying the area after close, therefore deletes nothing twice.
    if (!open_ || !tr_->active()) return;
    THKBOSALT();
    THSBOSALT();
    open_ = false;
}

int lastKayno(data::Transaction& tr, int gecno) {
    data::Statement st(tr,
                       "SELECT MAX(K) FROM (SELECT KAYNO K FROM GECTHK WHERE USRNO=:G"
                       " UNION ALL SELECT KAYNO FROM GECTHS WHERE USRNO=:G)");
    // UNION ALL puts both tables' KAYNO values in one column, so a single MAX covers both.
    st.bind("G", gecno).one();
    return st.integer(0);
}

}  // namespace mrx::desk
