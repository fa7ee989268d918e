#pragma once

#include "core/platform/NetworkInformation.h"

namespace vantelo::test {

// A network whose active kinds and interfaces the test decides.
class FixedNetwork final : public NetworkInformation {
public:
    explicit FixedNetwork(QList<ConnectivityResult> kinds, QList<NetworkInterfaceInfo> interfaces = {})
        : m_kinds(std::move(kinds)), m_interfaces(std::move(interfaces))
    {
    }
    QList<ConnectivityResult> activeKinds() const override { return m_kinds; }
    QList<NetworkInterfaceInfo> interfaces() const override { return m_interfaces; }

private:
    QList<ConnectivityResult> m_kinds;
    QList<NetworkInterfaceInfo> m_interfaces;
};

} // namespace vantelo::test
