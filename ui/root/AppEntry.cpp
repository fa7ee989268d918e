#include "ui/root/AppEntry.h"

#include "app/context/AppContext.h"
#include "app/startup/Application.h"
#include "core/logging/Log.h"
#include "ui/root/QmlRootView.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QQuickStyle>
#include <QQuickWindow>

namespace vantelo {

bool prefersSoftwareScene(const QProcessEnvironment& environment, const QString& deviceFolder)
{
    for (const char* name : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND"}) {
        if (!environment.value(QString::fromLatin1(name)).isEmpty())
            return false;
    }
    const QString forced = environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"));
    if (!forced.isEmpty() && forced != QLatin1String("0") && forced.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
        return true;
    const QStringList devices = QDir(deviceFolder).entryList({QStringLiteral("card*"), QStringLiteral("renderD*")},
                                                             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return devices.isEmpty();
}

int appMain(QGuiApplication& app)
{
    if (prefersSoftwareScene(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev/dri")))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The Material style unless the environment asks for another.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    AppContext::Options options;
    options.mediaSessionOnSessionBus = true;
    options.systemSecretService = true;
    options.deferMediaEngine = true;
    // Headless runs (tests, the end-to-end run) pick the engine's output
    // driver, "null" above all; no list in the interface offers it.
    if (const QString output = qEnvironmentVariable("VANTELO_AUDIO_OUTPUT"); !output.isEmpty())
        options.mediaEngineOptions.emplace_back(QStringLiteral("ao"), output);
    AppContext context(std::move(options));
    Application application(context, qmlRootViewFactory());
    // Start-up runs on the event loop; the root window appears when it is done.
    QCoro::Task<> startup = application.start();
    const int code = app.exec();
    shutdownLogger();
    return code;
}

} // namespace vantelo
