#pragma once
// The shell's own screens under their system names: the system settings
// (TFRMSYSTEM), the login (TFRMPSSWD), the password change (TFRMPASDEG), the
// desk choice (TFRMVEZ), the about box (TFRMABOUT) and the version window
// (TFRMVERBILGI). The settings, the login, the password change and the desk
// choice are made once on the main form and shown again after.
//
// What they are opened with and what they give back:
//   TFRMSYSTEM    the Tag (1 after a failed connection, 2 from the main
//                 form); 1 when saved, 0 when left
//   TFRMPSSWD     "USR" the last user's name; the login result
//                 (kLoginAccepted or kLoginQuit); an accepted user is logged
//                 into the session
//   TFRMPASDEG    "USR" the login name; 1 when the password was changed
//   TFRMVEZ       "VEZNO" the current desk; the desk then chosen
//   TFRMABOUT     nothing
//   TFRMVERBILGI  "VER" the version shown; 1 when the updater was started

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::app {

void registerShellScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::app
