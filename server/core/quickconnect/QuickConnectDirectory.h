#pragma once

#include <QString>
#include <QUrl>

namespace vantelo {

// Where QuickConnect requests go: the public directory service unless
// configured otherwise (tests point it at a loopback fake). The sites and
// control hosts that replies name are reached with the directory's scheme.
QUrl quickConnectDirectory();
void setQuickConnectDirectory(const QUrl& directory);

// The request address on `host` ("name" or "name:port"): scheme of the
// directory + "://" + host + "/Serv.php".
QUrl quickConnectServiceUrl(const QString& host);
// The directory's own host (with its port when it has one).
QString quickConnectDirectoryHost();

} // namespace vantelo
