#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <optional>

namespace vantelo {

// The platform's connectivity kinds.
enum class ConnectivityResult { bluetooth, wifi, ethernet, mobile, none, vpn, other };

// One network interface with its addresses.
struct NetworkInterfaceInfo {
    QString name;
    QList<QHostAddress> addresses;
    ConnectivityResult kind = ConnectivityResult::other;
};

// Connectivity and the list of network interfaces.
class NetworkInformation : public QObject {
    Q_OBJECT
public:
    // The kinds active now; [none] when nothing is connected.
    virtual QList<ConnectivityResult> activeKinds() const = 0;
    // Interfaces that are up, loopback excluded.
    virtual QList<NetworkInterfaceInfo> interfaces() const = 0;
    // Change notices begin here. They may need a system service, so the
    // application asks only once its window is on screen; a change before
    // that is reported when they begin.
    virtual void watchChanges() {}

signals:
    void connectivityChanged(const QList<ConnectivityResult>& kinds);
};

// From the system's interfaces (kinds) and Qt's network information backend
// (change notices), when the system offers one.
class QtNetworkInformation final : public NetworkInformation {
    Q_OBJECT
public:
    QList<ConnectivityResult> activeKinds() const override;
    QList<NetworkInterfaceInfo> interfaces() const override;
    void watchChanges() override;

private:
    bool m_watching = false;
    // The kinds last handed out, to report a change missed before watching.
    mutable std::optional<QList<ConnectivityResult>> m_lastKinds;
};

} // namespace vantelo
