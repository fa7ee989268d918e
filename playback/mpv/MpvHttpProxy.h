#pragma once

#include <QString>

namespace vantelo {

// The "http-proxy" value for one media address under a proxy rule ("PROXY
// host:port; DIRECT"): "http://host:port" for an http(s) address on another
// machine, "" for files, loopback addresses (the streaming proxy, local
// servers) and a rule without a proxy.
QString mpvHttpProxyFor(const QString& mediaUrl, const QString& proxyRule);

} // namespace vantelo
