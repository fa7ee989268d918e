/*
 * Puts a device's own IPv4 addresses in order by giving each a rank and sorting the highest first.
 * The sort is stable, so addresses of equal rank keep the order the caller gave.
 */
#include "server/core/addresses/LocalAddressRanking.h"

#include <QNetworkInterface>
#include <algorithm>

namespace vantelo {

namespace {

int rankOf(const QString& address, const std::optional<QString>& preferred)
{
    if (preferred && address == *preferred)
        return 10;
    return address.endsWith(QLatin1String(".1")) ? 0 : 1;
}

QStringList sortedByRank(QStringList addresses, const std::optional<QString>& preferred)
{
    std::stable_sort(addresses.begin(), addresses.end(), [&](const QString& a, const QString& b) {
        return rankOf(a, preferred) > rankOf(b, preferred);
    });
    return addresses;
}

} // namespace

QStringList orderLocalAddresses(const QStringList& addresses, const std::optional<QString>& preferred)
{
    if (!preferred)
        return sortedByRank(addresses, std::nullopt);
    if (addresses.isEmpty())
        return {*preferred};
    // With a preferred address the list is also freed of duplicates; without one, repeats stay.
    QStringList distinct{*preferred};
    for (const QString& address : addresses) {
        if (!distinct.contains(address))
            distinct.append(address);
    }
    const bool preferredLooksLikeGateway = preferred->endsWith(QLatin1String(".1"));
    // A preferred address ending ".1" is ranked like the others: 0. Otherwise, with .5 preferred,
    // [.1, .7, .5] becomes [.5, .1, .7], ranks 10, 0, 1, and is returned as [.5, .7, .1].
    return sortedByRank(distinct, preferredLooksLikeGateway ? std::nullopt : preferred);
}

bool isIPv4Address(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol;
}

QStringList deviceIPv4Addresses()
{
    QStringList result;
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
            if (isIPv4Address(entry.ip()))
                result.append(entry.ip().toString());
        }
    }
    return result;
}

} // namespace vantelo
