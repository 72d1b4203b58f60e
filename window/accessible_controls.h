// What assistive technologies see of the window's controls: every key hot spot, every soft-menu
// label and the shift controls are push buttons with a press action that clicks them, and the
// display's lines are read as text.
#pragma once

namespace window {

// Hands the window's controls their accessible interfaces from now on; calling it again does
// nothing. Costs nothing until an assistive technology asks.
void InstallAccessibleControls();

} // namespace window
