#pragma once
// The audit log IZLEM: who did what, written when the definitions switch IZL
// is "E". Each entry goes in its own short transaction, so that it never
// commits or rolls back work that is not its own; a failing write is silent
// and never blocks the caller.

#include <QString>

#include "common/clock.h"
#include "data/database.h"

namespace mrx::session {

struct AuditEntry {
    QString IZLACIK;   // readable summary, up to 150 characters
    QString IZLBOLUM;  // area: "TAHSİLAT", "İPTAL", ...
    QString IZLTUR;    // "Y" new, "D" change, "S" deletion or cancellation
    int IZLKAYNO1 = 0;
    int IZLKAYNO2 = 0;
};

struct AuditUser {
    QString LUSR;     // login name
    QString LUSRACK;  // full name
};

// Writes one IZLEM row when `enabled`; returns whether a row was written.
bool IZLKAYIT(data::Database& db, bool enabled, const AuditUser& user, const AuditEntry& entry,
              const Clock& clock = programClock()) noexcept;

}  // namespace mrx::session
