#pragma once
// Pieces of SQL and codes the ticket room's files share.

#include <QString>

namespace mrx::tickets {

// A range (BLTTHK aliased T) is open while no line of revenue type "8" with
// a voucher names it. NOT EXISTS, so that a line without ILGNO hides nothing.
inline constexpr const char* kRangeOpen =
    "NOT EXISTS(SELECT 1 FROM THKTHS L WHERE L.TUR='8' AND L.ILGNO=T.HARNO AND L.THSFISNO<>0)";

inline const QString kCancelledKind = QStringLiteral("İ");

}  // namespace mrx::tickets
