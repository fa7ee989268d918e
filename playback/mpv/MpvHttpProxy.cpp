/*
 * Decides from a media address and a proxy rule which proxy mpv should use, with an empty string
 * meaning a direct connection.
 */
#include "playback/mpv/MpvHttpProxy.h"

#include "server/http/ProxyRule.h"

#include <QHostAddress>
#include <QUrl>

namespace vantelo {

QString mpvHttpProxyFor(const QString& mediaUrl, const QString& proxyRule)
{
    const QUrl url(mediaUrl);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
        return QString();
    const QList<QNetworkProxy> proxies = proxiesForRule(proxyRule);
    const QNetworkProxy& first = proxies.first();
    if (first.type() != QNetworkProxy::HttpProxy)
        return QString();
    const QString proxyHost = first.hostName().contains(u':') ? u'[' + first.hostName() + u']' : first.hostName();
    return QStringLiteral("http://%1:%2").arg(proxyHost).arg(first.port());
}

} // namespace vantelo
