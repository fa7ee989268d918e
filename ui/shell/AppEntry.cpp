#include "ui/shell/AppEntry.h"

#include "app/context/AppContext.h"
#include "app/startup/Application.h"
#include "core/logging/Log.h"
#include "ui/shell/QmlRootView.h"

#include <QGuiApplication>
#include <QQuickStyle>

namespace vantelo {

int appMain(QGuiApplication& app)
{
    // The Material style unless the environment asks for another.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    AppContext::Options options;
    options.mediaSessionOnSessionBus = true;
    options.systemSecretService = true;
    AppContext context(std::move(options));
    Application application(context, qmlRootViewFactory());
    // Start-up runs on the event loop; the root window appears when it is done.
    QCoro::Task<> startup = application.start();
    const int code = app.exec();
    shutdownLogger();
    return code;
}

} // namespace vantelo
