#pragma once

class QGuiApplication;

namespace vantelo {

// The application library's entry point, called by the host once it has
// created the Qt application object. Runs the event loop and returns its exit code.
int appMain(QGuiApplication& app);

} // namespace vantelo
