/*
 * Keeps one address of the Plex account service for the whole process; setting it affects the
 * calls of plexAccountService that follow.
 */
#include "server/http/PlexAccountService.h"

namespace vantelo {

namespace {
QUrl& plexAccountAddress()
{
    static QUrl address(QStringLiteral("https://plex.tv/"));
    return address;
}
} // namespace

QUrl plexAccountService() { return plexAccountAddress(); }

void setPlexAccountService(const QUrl& address) { plexAccountAddress() = address; }

} // namespace vantelo
