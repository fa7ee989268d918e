#pragma once

#include <QUrl>

namespace vantelo {

// Where the Plex account service lives (sign-in and the account's resources):
// "https://plex.tv/" unless configured otherwise (tests point it at a
// loopback fake). The QuickConnect directory has its own setting
// (server/core/quickconnect/QuickConnectDirectory.h).
QUrl plexAccountService();
void setPlexAccountService(const QUrl& address);

} // namespace vantelo
