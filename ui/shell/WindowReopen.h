#pragma once

namespace vantelo {

// The window-reopen steps: the application's first main window is shown
// if hidden, raised and activated. Nothing happens without one.
void reopenFirstWindow();

} // namespace vantelo
