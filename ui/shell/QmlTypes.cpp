/*
 * Registers the C++ side of the QML module once per process.
 */
#include "ui/shell/QmlTypes.h"

#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "ui/settings/LogViewerModel.h"

#include <QQmlEngine>

namespace vantelo {

void registerQmlTypes()
{
    // The initializer of a function static runs on the first call only, so later calls register
    // nothing again.
    static const bool registered = [] {
        const char* uri = "Vantelo";
        qmlRegisterSingletonInstance(uri, 1, 0, "L10n", &Localization::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "Toasts", &ToastCenter::instance());
        qmlRegisterType<LogViewerModel>(uri, 1, 0, "LogViewerModel");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace vantelo
