#pragma once

#include <QString>
#include <QUrl>

namespace vantelo {

// Where the public QuickConnect directory lives. The servers' HTTP clients
// carry the address their clients ask (tests point it at a loopback fake).
inline constexpr const char* kPublicQuickConnectDirectory = "https://global.quickconnect.to/";

// The address of a host the directory at `directory` names (a site, a
// control host): "https://" + host + "/", or plain http when the directory
// itself is a plain-http address.
QUrl quickConnectHost(const QUrl& directory, const QString& host);

} // namespace vantelo
