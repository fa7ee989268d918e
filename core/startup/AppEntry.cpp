#include "core/startup/AppEntry.h"

#include "core/logging/Log.h"
#include "core/startup/Application.h"

#include <QGuiApplication>

namespace vantelo {

int appMain(QGuiApplication& app)
{
    Application application;
    // Start-up runs on the event loop; the root window appears when it is done.
    QCoro::Task<> startup = application.start();
    const int code = app.exec();
    shutdownLogger();
    return code;
}

} // namespace vantelo
