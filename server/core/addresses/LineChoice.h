#pragma once

#include "server/core/addresses/AccessLineRace.h"
#include "server/http/HttpError.h"
#include "server/records/HostInfo.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace vantelo {

class MusicServerApi;
class ServerConfig;

// A line that is only used when no other line answers: an address the server
// side supplied (QuickConnect, Plex connections) that would travel in the
// clear outside the local network.
bool isFallbackLine(const HostInfo& host);

// Whether the record's client is on such a line right now, so screens can
// warn that the connection is not encrypted.
bool plainRemoteLineInUse(const ServerConfig& config);

// Picks the address `client` sends to and returns it; nothing when there is
// none. On a cellular network a backup line marked cellular-preferred is taken
// without a test; otherwise the line in use is tested again when a line was
// chosen before, and failing that every line is raced (AccessLineRace.h).
// Updates currentHostIndex and lineChosen and tells the device record's
// host-change listener. A server with a single address is never tested.
QCoro::Task<std::optional<QString>> choosePreferredLine(MusicServerApi& client);
// The same with another host check (`check` tests one address).
QCoro::Task<std::optional<QString>> choosePreferredLine(MusicServerApi& client, AccessLineCheck check);

// After a request of `client` failed with `failure`: a network failure on a
// server with several addresses picks a line again; any other failure, or no
// line answering, is thrown on.
QCoro::Task<> chooseLineAfterFailure(MusicServerApi& client, HttpError failure);

// The client kind's host check: GET the address followed by the kind's check
// path, with its query, authentication headers and request extras (so a 401
// renews the session and the check is repeated); only status 200 counts as
// an answer.
AccessLineCheck hostCheckOf(MusicServerApi& client);

// Makes `host` the address in use after checking it with the client's ping
// (no check when it is already in use) and stores `hosts` as the new order.
// False, changing nothing, when `host` is not in `hosts` or does not answer.
QCoro::Task<bool> switchAccessAddress(MusicServerApi& client, QList<HostInfo> hosts, HostInfo host);

// Stores a reordered host list without changing the address in use (only its
// index moves); false, changing nothing, when that address is not in `hosts`.
bool replaceServerHosts(MusicServerApi& client, const QList<HostInfo>& hosts);

} // namespace vantelo
