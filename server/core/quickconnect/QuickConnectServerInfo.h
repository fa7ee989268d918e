#pragma once

#include "core/settings/SettingsJson.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

// What a QuickConnect server-information (or tunnel) reply tells about a
// Synology NAS. Addresses have the form scheme + "://" + host + ":" + port +
// "/" (IPv6 hosts in brackets); the empty text is an address the reply did
// not give.
struct QuickConnectServerInfo {
    QString lanUrl;
    QString wanUrl;
    std::optional<QString> ipv6Url;
    std::optional<QString> relayUrl;
    QString controlHost;
    // Another QuickConnect site to ask, when the reply names one instead of a
    // connected server.
    std::optional<QString> site;

    // Secure forms of the addresses that leave the local network (the NAS's
    // secure port, and the relay port over TLS). They are tried before the
    // plain forms, which travel in the clear.
    std::optional<QString> wanHttpsUrl;
    std::optional<QString> ipv6HttpsUrl;
    std::optional<QString> relayHttpsUrl;
};

// Reads a decoded reply. Only a connected reply ("server", "service" and
// "env" present, "ds_state" "CONNECTED") fills in addresses and the control
// host; otherwise only the first entry of "sites" can set `site`. A relay
// without a port gives no relay address. A connected reply without the
// external address or a network interface, or any present value of the
// wrong type, throws.
QuickConnectServerInfo quickConnectServerInfoFromJson(const Json& reply);

// The addresses to add to the server's hosts, in this order: LAN, WAN,
// IPv6, relay, each secure form right before its plain form. The LAN and
// WAN entries are listed even when empty.
QStringList quickConnectCandidateUrls(const QuickConnectServerInfo& info);

} // namespace vantelo
