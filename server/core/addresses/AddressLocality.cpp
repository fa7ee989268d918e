/*
 * Sorts hosts into local and remote by their text alone, without a name lookup. The plain-address
 * test builds on it by adding the scheme.
 */
#include "server/core/addresses/AddressLocality.h"

#include <QHostAddress>
#include <QUrl>
#include <array>

namespace vantelo {

namespace {

bool isPrivateIPv4(const QHostAddress& address)
{
    static const std::array<std::pair<QHostAddress, int>, 3> ranges = {{
        {QHostAddress(QStringLiteral("10.0.0.0")), 8},
        {QHostAddress(QStringLiteral("172.16.0.0")), 12},
        {QHostAddress(QStringLiteral("192.168.0.0")), 16},
    }};
    for (const auto& [network, prefix] : ranges) {
        if (address.isInSubnet(network, prefix))
            return true;
    }
    return false;
}

} // namespace

bool isLocalNetworkHost(const QString& host)
{
    // An IPv6 host may come in its URL form: "[::1]" becomes "::1", which QHostAddress can parse.
    QString bare = host;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    QHostAddress address;
    if (!address.setAddress(bare)) {
        const QString name = bare.toLower();
        return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".local"));
    }
    bool mapped = false;
    const QHostAddress v4(address.toIPv4Address(&mapped));
    if (mapped)
        address = v4;
    return address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast()
        || address.isSiteLocal() || (address.protocol() == QAbstractSocket::IPv4Protocol && isPrivateIPv4(address));
}

bool isPlainRemoteAddress(const QString& url)
{
    const QUrl parsed(url);
    return parsed.scheme() == QLatin1String("http") && !isLocalNetworkHost(parsed.host());
}

} // namespace vantelo
