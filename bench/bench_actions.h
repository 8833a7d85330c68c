#pragma once
// One desk action and its raw Firebird baseline, each a callable that the
// benchmark times; statements are counted by the data layer.

#include <QString>

#include <functional>
#include <vector>

namespace mrx::app {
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
};

// The actions on registry record `heavy` (its open debts) in `session`'s
// database; `raw` is a second connection for the baselines.
[[nodiscard]] std::vector<Action> deskActions(app::Session& session, data::Database& raw, int heavy);

}  // namespace mrx::bench
