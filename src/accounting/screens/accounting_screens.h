#pragma once
// The accounting subsystem's screens, registered by their system names.

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::accounting {

// "TFRMTHSMUHAKT": the transfer of the summary's batch, opened by the
// collection summary with the values USER, SELECTION and SUMMARY; and the
// accrual transfer "TFRMTHKMUHAKT" with it.
void registerAccountingScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::accounting
