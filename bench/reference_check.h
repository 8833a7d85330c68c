#pragma once
// The fast writes checked against the straightforward ones: the same desk
// work run once with rows sent together and once, on a copy of the
// database, one plain statement per row; what each wrote is listed and the
// lists must be equal.

#include <QStringList>

namespace mrx::session {
class Session;
}

namespace mrx::bench {

// The debt load of record `heavy` (its work rows with their surcharges),
// then a full and a partial recording of 50 picked rows (the picked rows,
// the TAHSIL rows and the stamped accrual lines), every row as text.
[[nodiscard]] QStringList deskWrites(session::Session& session, int heavy);

// The lines where the two lists differ.
[[nodiscard]] QStringList differences(const QStringList& fast, const QStringList& reference);

}  // namespace mrx::bench
