// Menu animation while the program runs: menus open at once instead of
// sliding or fading in. The setting the program found is remembered at start-up
// and put back at exit.
#pragma once

namespace zqt {

// Start-up: remembers whether menus are animated and switches menu animation
// and fading off for this program. Exit: puts the remembered state back.
void SwitchOffMenuAnimation();
void RestoreMenuAnimation();

}  // namespace zqt
