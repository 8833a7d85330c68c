#pragma once
// A desk's write in the main transaction, which may hold other work of the
// screen: the write runs behind a savepoint of its own and is committed
// (retaining) whole, or taken back whole with the words of its refusal or
// failure. Rows another desk held and committed while this one waited make
// the write start over on the rows as they now are.

#include <QString>

#include <string>

#include "data/conflicts.h"
#include "data/db_trouble.h"
#include "session/session.h"

namespace mrx::session {

struct SavedWrite {
    bool done = false;
    QString message;  // the refusal or the failure; empty when done
};

// Runs `write` (which may throw a `Refusal` carrying `message`) behind the
// savepoint `name` of the session's main transaction; `failureWords` stand
// for a database failure the cashier cannot name.
template <typename Refusal, typename Write>
SavedWrite writeBehindSavepoint(Session& session, const std::string& name, const QString& failureWords,
                                Write&& write) {
    SavedWrite out;
    data::Transaction* tr = nullptr;
    bool held = false;
    try {
        tr = &session.IBTransaction1();
        data::executeImmediate(*tr, "SAVEPOINT " + name);
        held = true;
        data::afterOtherDesks([&] {
            try {
                write(*tr);
            } catch (const data::DbError&) {
                data::executeImmediate(*tr, "ROLLBACK TO SAVEPOINT " + name);
                throw;
            }
        });
        tr->commitRetaining();
        out.done = true;
    } catch (const Refusal& r) {
        out.message = r.message;
    } catch (const data::DbError& e) {
        out.message = data::troubleText(e, failureWords);
    }
    if (!out.done && held) {
        try {
            data::executeImmediate(*tr, "ROLLBACK TO SAVEPOINT " + name);
            data::executeImmediate(*tr, "RELEASE SAVEPOINT " + name + " ONLY");
        } catch (const data::DbError&) {
            // A connection that is gone took the write with it.
        }
    }
    return out;
}

}  // namespace mrx::session
