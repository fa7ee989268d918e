/*
 * Keeps the two service addresses in one process-wide record that getters copy from and setters
 * overwrite. A change is seen by the next call, while QUrl values handed out before stay as they
 * were.
 */
#include "server/http/ServiceAddresses.h"

namespace vantelo {

namespace {

const QUrl kPlexAccountService(QStringLiteral("https://plex.tv/"));
const QUrl kQuickConnectDirectory(QStringLiteral("https://global.quickconnect.to/"));

struct Addresses {
    QUrl plex = kPlexAccountService;
    QUrl quickConnect = kQuickConnectDirectory;
};

Addresses& addresses()
{
    static Addresses current;
    return current;
}

} // namespace

QUrl ServiceAddresses::plexAccountService() { return addresses().plex; }

void ServiceAddresses::setPlexAccountService(const QUrl& url) { addresses().plex = url; }

QUrl ServiceAddresses::quickConnectDirectory() { return addresses().quickConnect; }

void ServiceAddresses::setQuickConnectDirectory(const QUrl& url) { addresses().quickConnect = url; }

QUrl ServiceAddresses::quickConnectHost(const QString& host)
{
    // A directory on "http" puts "http" before the host, while any other scheme, an empty one
    // included, falls back to "https".
    const QString scheme = addresses().quickConnect.scheme() == QStringLiteral("http") ? QStringLiteral("http")
                                                                                       : QStringLiteral("https");
    return QUrl(scheme + QStringLiteral("://") + host + u'/');
}

void ServiceAddresses::reset() { addresses() = Addresses{}; }

} // namespace vantelo
