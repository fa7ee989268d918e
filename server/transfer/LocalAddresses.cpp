/*
 * Gathers the device's local IPv4 addresses and puts them in the order in which they are offered.
 * collectNetworkState filters the interfaces, notes the first Wi-Fi address and hands both to
 * orderLocalAddresses, which depends only on its arguments. The noted address is also in the
 * gathered list, so a device with a local Wi-Fi address ends up with just that one.
 */
#include "server/transfer/LocalAddresses.h"

#include "core/logging/Log.h"
#include "core/platform/NetworkInformation.h"
#include "server/transfer/PairingText.h"

#include <algorithm>

namespace vantelo {

QStringList orderLocalAddresses(const std::optional<QString>& wifiAddress, const QStringList& interfaceAddresses)
{
    QStringList ordered;
    std::optional<QString> preferred;
    if (!wifiAddress) {
        ordered = interfaceAddresses;
    } else if (interfaceAddresses.contains(*wifiAddress)) {
        return {*wifiAddress};
    } else {
        ordered << *wifiAddress;
        for (const QString& address : interfaceAddresses) {
            if (!ordered.contains(address))
                ordered << address;
        }
        // A Wi-Fi address ending in ".5" with interface addresses ending in ".1" and ".7" scores
        // 10, 0 and 1, so the order becomes ".5", ".7", ".1".
        if (!wifiAddress->endsWith(QLatin1String(".1")))
            preferred = wifiAddress;
    }
    const auto score = [&](const QString& address) {
        if (preferred && address == *preferred)
            return 10;
        return address.endsWith(QLatin1String(".1")) ? 0 : 1;
    };
    // Equal scores keep their interface order, which a plain sort would not promise.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const QString& a, const QString& b) { return score(a) > score(b); });
    return ordered;
}

QStringList collectNetworkState(const NetworkInformation& network)
{
    std::optional<QString> wifi;
    QStringList addresses;
    for (const NetworkInterfaceInfo& iface : network.interfaces()) {
        for (const QHostAddress& address : iface.addresses) {
            if (!isLocalTransferAddress(address))
                continue;
            if (iface.kind == ConnectivityResult::wifi && !wifi)
                wifi = address.toString();
            addresses << address.toString();
        }
    }
    const QStringList ordered = orderLocalAddresses(wifi, addresses);
    logInfo(QStringLiteral("Network state: [") + ordered.join(QStringLiteral(", ")) + QLatin1Char(']'));
    return ordered;
}

} // namespace vantelo
