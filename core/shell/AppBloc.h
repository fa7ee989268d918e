#pragma once

#include "core/bloc/Bloc.h"

#include <optional>

namespace vantelo {

// Asks the shell to reset its screens and background work after the data they
// rest on was replaced (a library switched or cleared, servers and settings
// received from another device).
struct RestartAppEvent {
    bool autoGoHome = true;
    bool showToast = true;
    std::optional<QString> oldServerId; // the server current before the change
    QString toString() const;
};
using AppEvent = std::variant<RestartAppEvent>;

struct AppInitial {
    QString toString() const { return QStringLiteral("AppInitial"); }
    bool operator==(const AppInitial&) const = default;
};
struct AppRestarted {
    bool autoGoHome = true;
    bool showToast = true;
    std::optional<QString> oldServerId;
    QString toString() const;
    bool operator==(const AppRestarted&) const = default;
};
using AppState = std::variant<AppInitial, AppRestarted>;

// Carries the restart signal: RestartAppEvent in, AppRestarted out. Every
// event is logged at debug level as "AppBloc: " and its printed form.
class AppBloc : public Bloc<AppEvent, AppState> {
    Q_OBJECT
public:
    explicit AppBloc(QObject* parent = nullptr);
};

} // namespace vantelo
