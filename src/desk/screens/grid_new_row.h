#pragma once
// The keys of the screens' lists, as the kit gives them (ui/grid_keys.h).

#include "ui/grid_keys.h"

namespace mrx::desk {

using ui::onNewRow;
using ui::onRowKey;

}  // namespace mrx::desk
