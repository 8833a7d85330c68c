#pragma once
// Rows another desk holds: a statement that meets them waits; when that
// desk commits, Firebird ends the wait with an update conflict. In a read
// committed transaction the statement run again works on what the other
// desk left, so a write guarded by its own condition (IRSNO still open, a
// line still unpaid) decides on the rows as they now are.

#include "data/database.h"

namespace mrx::data {

// Runs `run` up to `attempts` times while it ends in an update conflict;
// other failures, and the last conflict, pass on at once.
template <typename Run>
auto afterOtherDesks(Run run, int attempts = 3) {
    for (int attempt = 1;; ++attempt) {
        try {
            return run();
        } catch (const DbError& e) {
            if (!e.isUpdateConflict() || attempt >= attempts) throw;
        }
    }
}

}  // namespace mrx::data
