#pragma once

class QWindow;

namespace vantelo {

// The strip's application button: hides the main window while the
// application is active, else brings it back (also after it was closed),
// raises and activates it. Nothing without a window.
void toggleAppWindow(QWindow* mainWindow, bool applicationActive);

} // namespace vantelo
