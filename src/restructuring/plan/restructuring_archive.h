#pragma once
// The archive of restructured debts (ESTHK) and what reads and writes it
// for the restructuring's own lines: archiving the set at the save,
// bringing it back at a deletion or cancellation, and the locked reading
// of a restructuring's instalment lines both start from.

#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "restructuring/plan/debt_set.h"
#include "restructuring/plan/restructuring_actions.h"
#include "session/audit_log.h"

namespace mrx::restructuring {

// Each line of the set into ESTHK under restructuring `yfisno`, read again
// as the row stands (every column of it), with its header's date, kind, type
// and dispatch number; Refused (kDebtsChanged) when a line is not there.
void archiveLines(data::Transaction& tr, const RestructuringKey& key, int yfisno, const std::vector<DebtLine>& lines);

// K1: the archived lines of key.YFISNO back into THKTHS as they were, every
// column. An accrual whose header still exists (of either kind) gets the
// archived sum added to its TUTAR; a header is inserted (DUZ the user's
// name, ACIK `description`, its old IRSNO while that dispatch exists, else
// 0) only when none is left. Returns the lines brought back.
int restoreArchive(data::Transaction& tr, const RestructuringKey& key, const Actor& actor, const QString& description);

// The instalment lines of a restructuring, locked against other desks
// until the transaction ends.
struct InstalmentState {
    int lines = 0;
    int unpaid = 0;
    Money paid;  // Σ(TUTAR + KDV) of the paid lines
};
[[nodiscard]] InstalmentState lockInstalments(data::Transaction& tr, const RestructuringKey& key);

// The restructuring accrual's date and amount (for the audit text).
struct AccrualFacts {
    QDate TARIH;
    Money TUTAR;
};
[[nodiscard]] AccrualFacts accrualFacts(data::Transaction& tr, const RestructuringKey& key);

// Audit entries of section "6111".
[[nodiscard]] session::AuditEntry saveAuditEntry(const QString& name, const RestructuringKey& key, const QDate& date,
                                                 Money anaborc, Money ytutar);
[[nodiscard]] session::AuditEntry removalAuditEntry(bool cancelling, const QString& name, const RestructuringKey& key,
                                                    const AccrualFacts& facts);

}  // namespace mrx::restructuring
