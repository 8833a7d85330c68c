#include "session/receipt_numbers.h"

#include <string>

#include "data/generators.h"

namespace mrx::session {

namespace {

// Rounds an update of a locked row (a counter's) goes when the desk that
// held the row committed meanwhile (each round waits for the lock again).
constexpr int kCounterRounds = 5;

// Another desk made the counter row first: its key is taken, or the row is
// held by a recording that has not committed yet.
bool counterRowTaken(const data::DbError& e) { return e.isDuplicateKey() || e.isUpdateConflict(); }

// The first number of a payment type's counter follows the highest one
// recorded; when another desk made the row first, this one draws again.
void startDocumentCounter(data::Transaction& tr, const QString& ODTUR) {
    data::Statement highest(tr, "SELECT MAX(BELGENO) YENINO FROM TAHSIL WHERE ODTUR=:OT");
    highest.bind("OT", ODTUR).one();
    data::Statement insert(tr, "INSERT INTO BELGESAY (ODTUR,BELGENO) VALUES (:OT,:NO)");
    insert.bind("OT", ODTUR).bind("NO", highest.integer("YENINO"));
    try {
        insert.execute();
    } catch (const data::DbError& e) {
        if (!counterRowTaken(e)) throw;
    }
}

}  // namespace

// A recording that held the row and committed while this one waited makes
// the update fail once; it then runs again on the committed row.
std::int64_t updateLocked(data::Statement& st) {
    for (int round = 1;; ++round) {
        try {
            return st.execute();
        } catch (const data::DbError& e) {
            if (!e.isUpdateConflict() || round == kCounterRounds) throw;
        }
    }
}

int nextDeskReceiptNumber(data::Transaction& tr, int vezno) {
    data::Statement st(tr, "UPDATE VEZNE SET MAKNO=COALESCE(MAKNO,0)+1 WHERE VEZNO=:VZ RETURNING MAKNO");
    st.bind("VZ", vezno);
    if (updateLocked(st) != 1) {
        throw data::DbError("UPDATE VEZNE", "Vezne bulunamadı: " + std::to_string(vezno));
    }
    return st.integer("MAKNO");
}

void passDeskCounter(data::Transaction& tr, int vezno, int makno) {
    data::Statement st(tr, "UPDATE VEZNE SET MAKNO=:MK WHERE VEZNO=:VZ AND COALESCE(MAKNO,0)<:MK");
    st.bind("MK", makno).bind("VZ", vezno);
    updateLocked(st);
}

int receiptUsesInYear(data::Transaction& tr, int year, int makno, int vezno) {
    // The year as a date range, so that an index on the date may serve.
    data::Statement st(tr,
                       "SELECT COUNT(*) SAY FROM TAHSIL"
                       " WHERE TARIH BETWEEN :ILK AND :SON AND MAKNO=:MK AND VEZNO=:VN");
    st.bind("ILK", QDate(year, 1, 1)).bind("SON", QDate(year, 12, 31)).bind("MK", makno).bind("VN", vezno);
    st.one();
    return st.integer("SAY");
}

int nextDocumentNumber(data::Transaction& tr, const QString& ODTUR) {
    data::Statement st(tr, "UPDATE BELGESAY SET BELGENO=BELGENO+1 WHERE ODTUR=:OT RETURNING BELGENO");
    st.bind("OT", ODTUR);
    for (int round = 1; round <= kCounterRounds; ++round) {
        if (updateLocked(st) == 1) return st.integer("BELGENO");
        startDocumentCounter(tr, ODTUR);
    }
    throw data::DbError("UPDATE BELGESAY", "Belge numarası alınamadı: " + ODTUR.toStdString());
}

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
