#pragma once

#include <QString>
#include <QUrl>

namespace vantelo {

// Where the outside services of the logins live: the Plex account service
// (sign-in and resources) and the QuickConnect directory. They default to the
// services' public addresses and can be pointed elsewhere (tests point them at
// loopback fakes).
class ServiceAddresses {
public:
    // "https://plex.tv/" unless set.
    static QUrl plexAccountService();
    static void setPlexAccountService(const QUrl& url);
    // "https://global.quickconnect.to/" unless set.
    static QUrl quickConnectDirectory();
    static void setQuickConnectDirectory(const QUrl& url);
    // The address of a QuickConnect host the directory names (a site, a
    // control host): "https://" + host + "/", or with the directory's own
    // scheme when the directory was pointed at a plain-http address.
    static QUrl quickConnectHost(const QString& host);
    // Back to the public addresses.
    static void reset();
};

} // namespace vantelo
