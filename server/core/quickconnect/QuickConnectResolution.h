#pragma once

#include "server/core/quickconnect/QuickConnectServerInfo.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace vantelo {

class MusicServerApi;

// How many times one resolution follows a reply that names another site.
inline constexpr int kMaxQuickConnectSites = 5;

// Asks the QuickConnect service at `host` (the directory by default) where
// the NAS `qcId` is: follows a reply that names another site (at most
// kMaxQuickConnectSites times), and asks for a relay tunnel when the reply
// knows no relay (falling back to the first reply when the tunnel is
// refused). Nothing on any failure, which is logged ("failed to get audio
// station info: ...").
QCoro::Task<std::optional<QuickConnectServerInfo>> quickConnectResolve(MusicServerApi& client, QString qcId,
                                                                       std::optional<QString> host = std::nullopt);

// Asks `controlHost` to open a relay tunnel for `qcId`. Nothing when it is
// refused ("errno" above 0) or fails.
QCoro::Task<std::optional<QuickConnectServerInfo>> requestQuickConnectTunnel(MusicServerApi& client, QString qcId,
                                                                             QString controlHost);

// Refreshes the server's QuickConnect addresses (when its user has a
// QuickConnect id; a reply that gives none keeps the earlier ones) and
// chooses a line among all of its addresses. True when a
// line was chosen; false, without a choice, when the server has fewer than
// two addresses.
QCoro::Task<bool> resolveQuickConnectHosts(MusicServerApi& client);

} // namespace vantelo
