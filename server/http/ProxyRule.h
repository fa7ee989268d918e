#pragma once

#include "core/settings/NetworkSettings.h"
#include "core/settings/SectionHolder.h"

#include <QNetworkProxyFactory>
#include <QString>
#include <functional>
#include <optional>

namespace vantelo {

// The proxies a rule text stands for, in order: "PROXY host:port" is an HTTP
// proxy, "DIRECT" no proxy.
QList<QNetworkProxy> proxiesForRule(const QString& rule);

// The rule of the network settings in force now (proxyRuleFor of the
// "network" section), for every connection the application opens; "DIRECT"
// while the settings are not loaded.
QString currentProxyRule(SectionHolder<NetworkSettings>& network);

// Asks `currentRule` (none: direct) for the rule at every connection the client opens, so a
// change of the network settings applies to the next connection.
class ProxyRuleFactory : public QNetworkProxyFactory {
public:
    explicit ProxyRuleFactory(std::function<QString()> currentRule);
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    std::function<QString()> m_currentRule;
};

} // namespace vantelo
