#pragma once
// One desk action and its raw Firebird baseline, each a callable that the
// benchmark times; statements are counted by the data layer.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "desk/debts/collection_work.h"
#include "desk/recording/recording.h"

namespace mrx::session {
class Session;
}
namespace mrx::data {
class Database;
}

namespace mrx::bench {

struct Action {
    QString name;
    std::function<void()> desk;      // what the program does
    std::function<void()> baseline;  // the same work as Firebird's least: one query, one bulk statement
    std::function<void()> undo{};    // puts the baseline's writes back, not timed
    std::function<void()> prepare{};  // brings the desk to the action (a screen with picked rows), not timed
    double target = 0;                // the most desk time per baseline time aimed at
    std::function<void()> finish{};   // puts the desk's writes back, not timed
};

// A collection screen of record `heavy` with up to `lines` offered rows of
// line vouchers (one accrual line each, no instalments) picked, ready to
// record in full or (half of it) partially.
struct PickedScreen {
    std::unique_ptr<desk::CollectionWork> work;
    desk::RecordingInput input;
};
// The collection screen opened on record `heavy`, its debts loaded; a load
// that stopped is an error.
[[nodiscard]] std::unique_ptr<desk::CollectionWork> openScreen(session::Session& session, int heavy);
// Closes the screen left by an earlier pick first.
void pick(session::Session& session, int heavy, int lines, bool partial, PickedScreen& screen);
// F7 on the screen: the recording (committed).
desk::RecordingResult record(session::Session& session, PickedScreen& screen);
// The screen closed: its work rows deleted and committed.
void closeScreen(session::Session& session, PickedScreen& screen);

// The actions on registry record `heavy` (its open debts) in `session`'s
// database; `raw` is a second connection for the baselines.
[[nodiscard]] std::vector<Action> deskActions(session::Session& session, data::Database& raw, int heavy);

}  // namespace mrx::bench
