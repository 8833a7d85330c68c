#pragma once
// The restructuring lists timed beside the raw Firebird cost of the same
// grouped rows: the list of restructurings with "Tümü" in both boxes, and
// the list of the older restructurings marked "Tk".

#include <vector>

#include "bench_actions.h"

namespace mrx::bench {

[[nodiscard]] std::vector<Action> restructuringActions(session::Session& session, data::Database& raw);

}  // namespace mrx::bench
