/*
 * Hands back the lists given at construction, whatever the machine's real network is, and notes
 * whether anyone asked to watch for changes.
 */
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
    // Only sets the flag that `watching()` reports; the lists stay as constructed, so no change
    // ever follows.
    void watchChanges() override { m_watching = true; }
    bool watching() const { return m_watching; }

private:
    bool m_watching = false;
    QList<ConnectivityResult> m_kinds;
    QList<NetworkInterfaceInfo> m_interfaces;
};

} // namespace vantelo::test
