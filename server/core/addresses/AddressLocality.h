#pragma once

#include <QString>

namespace vantelo {

// True for a host inside a local network: loopback, private IPv4 ranges,
// link-local and unique-local addresses, "localhost" and ".local" names.
// Every other host, public addresses and host names alike, counts as remote.
bool isLocalNetworkHost(const QString& host);

// True for an address that sends in the clear across the internet: the plain
// "http" scheme on a host outside the local network.
bool isPlainRemoteAddress(const QString& url);

} // namespace vantelo
