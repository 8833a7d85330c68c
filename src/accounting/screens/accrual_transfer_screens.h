#pragma once
// The accrual transfer screen, registered by its system name.

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::accounting {

// "TFRMTHKMUHAKT", opened by the accrual summary's "Muhasebeye Aktar" with
// USER, SELECTION and SUMMARY; its Tag is 1 after a committed transfer.
void registerAccrualTransferScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::accounting
