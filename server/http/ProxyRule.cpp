/*
 * Turns the network settings into a rule text and the rule text into Qt proxies. The factory runs
 * this path anew for each query from Qt and keeps no result, so it holds no state besides the
 * function that supplies the rule.
 */
#include "server/http/ProxyRule.h"

#include "core/settings/NetworkSettings.h"

namespace vantelo {

QString currentProxyRule(SectionHolder<NetworkSettings>& network)
{
    if (!network.isLoaded())
        return QStringLiteral("DIRECT");
    const NetworkSettings& settings = network.get();
    return proxyRuleFor(settings.enableProxy, settings.proxyAddress);
}

QList<QNetworkProxy> proxiesForRule(const QString& rule)
{
    QList<QNetworkProxy> proxies;
    // Parts that are neither form, or whose address does not parse, are skipped without affecting
    // the others.
    for (const QString& part : rule.split(u';', Qt::SkipEmptyParts)) {
        const QString entry = part.trimmed();
        if (entry.compare(QStringLiteral("DIRECT"), Qt::CaseInsensitive) == 0) {
            proxies << QNetworkProxy(QNetworkProxy::NoProxy);
        } else if (entry.startsWith(QStringLiteral("PROXY "), Qt::CaseInsensitive)) {
            const QString address = entry.mid(6).trimmed();
            // The last colon separates the port, since an IPv6 host has colons of its own:
            // "[::1]:8080" gives port 8080 and, without brackets, host "::1". With no colon the
            // index is -1, which the check below refuses.
            const qsizetype colon = address.lastIndexOf(u':');
            bool validPort = false;
            const int port = address.mid(colon + 1).toInt(&validPort);
            QString host = address.left(colon);
            // Qt connects to "::1" but not to "[::1]".
            if (host.startsWith(u'[') && host.endsWith(u']'))
                host = host.mid(1, host.size() - 2);
            if (colon > 0 && validPort && !host.isEmpty())
                proxies << QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
        }
    }
    // Qt expects at least one entry from a proxy factory, so an empty or unusable rule means a
    // direct connection.
    if (proxies.isEmpty())
        proxies << QNetworkProxy(QNetworkProxy::NoProxy);
    return proxies;
}

ProxyRuleFactory::ProxyRuleFactory(std::function<QString()> currentRule) : m_currentRule(std::move(currentRule)) {}

QList<QNetworkProxy> ProxyRuleFactory::queryProxy(const QNetworkProxyQuery&)
{
    return proxiesForRule(m_currentRule ? m_currentRule() : QStringLiteral("DIRECT"));
}

} // namespace vantelo
