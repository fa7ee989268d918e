#pragma once

#include <QString>
#include <Qt>

namespace vantelo {

// The lifecycle state text as the application's lifecycle messages carry it:
// "AppLifecycleState.resumed", ".inactive", ".hidden", ".paused".
QString lifecycleStateText(Qt::ApplicationState state);

} // namespace vantelo
