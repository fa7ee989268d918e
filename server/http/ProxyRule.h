#pragma once

#include "core/settings/NetworkSettings.h"

#include <QNetworkProxyFactory>
#include <QString>
#include <functional>
#include <optional>

namespace vantelo {

// The proxies a rule text stands for, in order: "PROXY host:port" is an HTTP
// proxy, "DIRECT" no proxy.
QList<QNetworkProxy> proxiesForRule(const QString& rule);

// The proxy part of the network settings.
struct ProxySettings {
    bool enabled = false;
    std::optional<QString> address;
};

// The rule of the network settings in force now, for every connection the
// application opens; "DIRECT" until a source is installed.
QString currentProxyRule();
// Where currentProxyRule reads the network settings (start-up installs the
// "network" settings section); none resets it.
void setProxySettingsSource(std::function<ProxySettings()> source);

// Asks `currentRule` for the rule at every connection the client opens, so a
// change of the network settings applies to the next connection.
class ProxyRuleFactory : public QNetworkProxyFactory {
public:
    explicit ProxyRuleFactory(std::function<QString()> currentRule);
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    std::function<QString()> m_currentRule;
};

} // namespace vantelo
