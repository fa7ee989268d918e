#include "core/startup/AppEntry.h"

#include "core/logging/Log.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

namespace vantelo {

int appMain(QGuiApplication& app)
{
    initLogger(false);
    logInfo(QStringLiteral("初始化应用中..."));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantelo/ui/shell/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        logError(QStringLiteral("加载主窗口失败"));
        return 1;
    }
    const int code = app.exec();
    shutdownLogger();
    return code;
}

} // namespace vantelo
