/*
 * Translates Qt's reachability and transport medium into the application's network types and
 * passes them on, once at the start and again whenever either one changes.
 */
#include "server/core/addresses/ConnectivityWatch.h"

namespace vantelo {

QList<NetworkType> connectivityResults(QNetworkInformation::Reachability reachability,
                                       QNetworkInformation::TransportMedium medium)
{
    using Medium = QNetworkInformation::TransportMedium;
    // Tested before the medium, so a medium still named while disconnected does not count as a
    // connection. Every other reachability, unknown included, goes on to the medium.
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {NetworkType::none};
    switch (medium) {
    case Medium::Ethernet: return {NetworkType::ethernet};
    case Medium::WiFi: return {NetworkType::wifi};
    case Medium::Cellular: return {NetworkType::mobile};
    case Medium::Bluetooth: return {NetworkType::bluetooth};
    case Medium::Unknown: break;
    }
    return {NetworkType::other};
}

void watchConnectivity()
{
    QNetworkInformation* information =
        QNetworkInformation::loadDefaultBackend() ? QNetworkInformation::instance() : nullptr;
    if (!information) {
        reportConnectivity({NetworkType::other});
        return;
    }
    // Reads both values afresh, so a change of either signal reports the current pair.
    const auto report = [information] {
        reportConnectivity(connectivityResults(information->reachability(), information->transportMedium()));
    };
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, information, report);
    QObject::connect(information, &QNetworkInformation::transportMediumChanged, information, report);
    // The signals tell of changes only, so the state at the start has to be reported by hand.
    report();
}

} // namespace vantelo
