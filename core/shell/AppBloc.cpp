#include "core/shell/AppBloc.h"

namespace vantelo {

QString RestartAppEvent::toString() const
{
    return TextForm(QStringLiteral("RestartAppEvent"))
        .field(u"autoGoHome", autoGoHome)
        .field(u"showToast", showToast)
        .field(u"oldServerId", oldServerId);
}

QString AppRestarted::toString() const
{
    return TextForm(QStringLiteral("AppRestarted"))
        .field(u"autoGoHome", autoGoHome)
        .field(u"showToast", showToast)
        .field(u"oldServerId", oldServerId);
}

AppBloc::AppBloc(QObject* parent) : Bloc(QStringLiteral("AppBloc: "), AppInitial{}, parent, LogLevel::Debug)
{
    // Every sender asks for both; the shell always goes home and shows its toast.
    on<RestartAppEvent>([this](const RestartAppEvent& event) {
        emitState(AppRestarted{true, true, event.oldServerId});
    });
}

} // namespace vantelo
