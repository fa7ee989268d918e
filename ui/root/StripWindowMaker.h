#pragma once

#include "ui/statusbar/StatusBarLyricsController.h"

#include <QQmlEngine>
#include <memory>

class QWindow;

namespace vantelo {

// The Linux stand-in for the menu-bar item: a frameless, always-on-top tool
// window that never takes the focus (a click on the application button
// would otherwise always hide the application), at the top right of the
// screen on X11, showing the strip.
class StripWindowMaker {
public:
    StripWindowMaker();
    ~StripWindowMaker();

    std::unique_ptr<QWindow> make(StatusBarControlStrip& strip, double width, double height);

private:
    // Made on the first window: the application's screens need nothing of it.
    std::unique_ptr<QQmlEngine> m_engine;
};

// The status item factory of the running program: windows of one shared
// StripWindowMaker.
StatusBarLyricsController::StatusItemFactory stripWindowFactory();

} // namespace vantelo
