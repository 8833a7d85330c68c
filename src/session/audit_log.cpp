/*
 * Writes one IZLEM row stamped with the clock's date and time and the user's names, in a
 * transaction of its own that is committed at once; any exception is caught, so the caller only
 * ever sees true or false.
 */
#include "session/audit_log.h"

namespace mrx::session {

bool IZLKAYIT(data::Database& db, bool enabled, const AuditUser& user, const AuditEntry& entry,
              const Clock& clock) noexcept {
    // With the log off nothing is written and the answer is false, the same as for a failed write.
    if (!enabled) return false;
    try {
        const QDateTime now = clock.now();
        // Locks held by other work are waited on for at most five seconds; after that the insert
        // fails and false is returned.
        data::Transaction tr(db, data::TransactionOptions{.readOnly = false, .lockTimeoutSeconds = 5});
        data::Statement st(tr,
                           "INSERT INTO IZLEM(TARIH,SAAT,USR,ADSOY,ACIK,BOLUM,TUR,KAYNO1,KAYNO2) "
                           "VALUES(:TAR,:SAT,:US,:AD,:ACK,:BOL,:TUR,:KN1,:KN2)");
        // Texts are cut to their columns rather than refused.
        st.bind("TAR", now.date())
            .bind("SAT", now.time())
            .bind("US", user.LUSR.left(10))
            .bind("AD", user.LUSRACK.left(30))
            .bind("ACK", entry.IZLACIK.left(150))
            .bind("BOL", entry.IZLBOLUM.left(10))
            .bind("TUR", entry.IZLTUR.left(1))
            .bind("KN1", entry.IZLKAYNO1)
            .bind("KN2", entry.IZLKAYNO2);
        st.execute();
        tr.commit();
        return true;
    } catch (...) {
        return false;  // the transaction rolls back as it goes
    }
}

}  // namespace mrx::session
