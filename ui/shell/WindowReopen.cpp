#include "ui/shell/WindowReopen.h"

#include <QGuiApplication>
#include <QWindow>

namespace vantelo {

void reopenFirstWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() != Qt::Window)
            continue; // tool windows and popups are not the main window
        if (!window->isVisible())
            window->show();
        window->raise();
        window->requestActivate();
        return;
    }
}

} // namespace vantelo
