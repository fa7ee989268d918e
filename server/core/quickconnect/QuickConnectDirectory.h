#pragma once

#include <QString>
#include <QUrl>

namespace vantelo {

// Where the QuickConnect directory lives: "https://global.quickconnect.to/"
// unless configured otherwise (tests point it at a loopback fake).
QUrl quickConnectDirectory();
void setQuickConnectDirectory(const QUrl& address);
void resetQuickConnectDirectory();

// The address of a host the directory names (a site, a control host):
// "https://" + host + "/", or plain http when the directory itself was
// pointed at a plain-http address.
QUrl quickConnectHost(const QString& host);

} // namespace vantelo
