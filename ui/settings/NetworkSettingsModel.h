#pragma once

#include "core/async/Lifetime.h"
#include "ui/settings/SettingsPageModel.h"

#include <QCoroTask>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class HttpClient;

// Behind NetworkSettingsPage: the "network" section's proxy switch and
// address, and a check of the server in use through a typed address. The
// check asks the proxy alone: the rule's direct fallback would let a dead
// proxy pass and be saved. A passed check stores the typed address; a failed
// one leaves the section as it was and shows the error (credentials taken
// out: Subsonic addresses carry tokens).
class NetworkSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enableProxy READ enableProxy NOTIFY changed)
    Q_PROPERTY(QString proxyAddress READ proxyAddress NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    // The address of the server in use, "Unknown" without one.
    Q_PROPERTY(QString checkAddress READ checkAddress NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)
public:
    explicit NetworkSettingsModel(QObject* parent = nullptr);
    ~NetworkSettingsModel() override;

    bool enableProxy() const;
    QString proxyAddress() const;
    bool checking() const { return m_checking; }
    QString checkAddress() const;
    bool canCheck() const;

    Q_INVOKABLE void setEnableProxy(bool enabled);
    // Stores `address` as "proxyAddress", with "Save Success" when asked.
    Q_INVOKABLE void saveNetworkPage(const QString& address, bool showToast = true);
    Q_INVOKABLE void checkConnection(const QString& address);

    QCoro::Task<> checkingConnection(QString address);

signals:
    void checkingChanged();

private:
    QString serverAddress() const;
    void setChecking(bool checking);

    bool m_checking = false;
    // The page's own client; each check gets a new one for its address.
    std::shared_ptr<HttpClient> m_client;
    Lifetime m_lifetime;
};

// The first entry of a proxy rule alone: "PROXY a:1" of "PROXY a:1; DIRECT".
QString proxyAloneRule(const QString& rule);

} // namespace vantelo
