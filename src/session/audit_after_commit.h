#pragma once
// The audit row of a change already committed. The change stands whatever
// becomes of its row; when the log is on and the row could not be written,
// the screen says so after its own text, as the recording of a collection
// does.

#include <QString>

#include "session/audit_log.h"
#include "session/session.h"

namespace mrx::session {

inline constexpr const char* kAuditNotWritten = "DİKKAT! İzleme kaydı yazılamadı.";

// Writes the row; empty when it was written or the log is off, else
// kAuditNotWritten.
[[nodiscard]] inline QString auditAfterCommit(Session& session, const AuditEntry& entry) {
    if (session.IZLKAYIT(entry) || session.definitions.IZL != QLatin1String("E")) return {};
    return QString::fromUtf8(kAuditNotWritten);
}

// `text` with the audit trouble on a line of its own after it.
[[nodiscard]] inline QString withAuditTrouble(const QString& text, const QString& trouble) {
    return trouble.isEmpty() ? text : text + QLatin1Char('\n') + trouble;
}

}  // namespace mrx::session
