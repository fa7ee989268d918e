#pragma once

#include "FakeHttpServer.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace vantelo::test {

// Scripted replies of the QuickConnect service, for tests that need a reply
// FakeQuickConnectService does not give by itself (queue them with
// interceptNext("/Serv.php", ...)). Hosts are taken as given, so tests keep
// every address on loopback.
struct QuickConnectAnswer {
    QString lanHost = QStringLiteral("127.0.0.1");
    std::optional<int> port;           // "service"."port"; absent: the NAS default
    QString wanHost = QStringLiteral("127.0.0.2");
    std::optional<QString> relayHost;  // "relay_ip"
    std::optional<int> relayPort;      // "relay_port"
    QString controlHost;               // "env"."control_host"
    std::optional<int> errorNumber = 0; // "errno"; absent when none
};

// A connected NAS ("ds_state" "CONNECTED").
FakeReply quickConnectConnected(const QuickConnectAnswer& answer);
// Not connected here: the NAS is served by `site`.
FakeReply quickConnectElsewhere(const QString& site);
// A refused tunnel: "errno" and "errinfo".
FakeReply quickConnectRefusal(int errorNumber, const QString& info);

} // namespace vantelo::test
