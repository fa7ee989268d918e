#pragma once

#include "server/core/addresses/NetworkType.h"

#include <QNetworkInformation>

namespace vantelo {

// What the platform's network information says, as connectivity results:
// no connection, or the one kind of connection in use (of unknown kind when
// the platform cannot tell).
QList<NetworkType> connectivityResults(QNetworkInformation::Reachability reachability,
                                       QNetworkInformation::TransportMedium medium);

// Reports the platform's connectivity now and at every change (see
// reportConnectivity). Where the platform offers no network information, one
// connection of unknown kind is reported, so the application does not take
// itself for offline.
void watchConnectivity();

} // namespace vantelo
