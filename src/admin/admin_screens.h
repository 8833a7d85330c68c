#pragma once
// The definitions screens under their system names: the general
// definitions (TFRMGENTAN), the desks (TFRMVEZTAN) and the receipt layout
// (TFRMFORMTAN), each made on first use and kept for the rest of the run.

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::admin {

void registerAdminScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::admin
