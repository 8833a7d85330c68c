#pragma once
// The identity query in the demo: the service login of the definitions and
// three persons whose identity numbers and dates of birth the simulated
// query program (src/tools/mrx_nvi_sim.cpp) knows.

#include "data/database.h"

namespace mrx::sample::demo {

// Runs in the demo's transaction, after the registry is written.
void writeIdentityExamples(data::Transaction& tr);

}  // namespace mrx::sample::demo
