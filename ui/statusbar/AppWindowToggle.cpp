/*
 * Goes by the application being active, not by the window being visible, so a window covered by
 * another application is raised, not hidden.
 */
#include "ui/statusbar/AppWindowToggle.h"

#include <QWindow>

namespace vantelo {

void toggleAppWindow(QWindow* mainWindow, bool applicationActive)
{
    if (!mainWindow)
        return;
    if (applicationActive) {
        mainWindow->hide();
        return;
    }
    if (!mainWindow->isVisible())
        mainWindow->show();
    mainWindow->raise();
    mainWindow->requestActivate();
}

} // namespace vantelo
