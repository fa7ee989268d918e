#pragma once

#include "server/clients/PlayingSession.h"
#include "server/clients/ServerHttpClients.h"
#include "server/records/MusicServerType.h"

#include <QString>
#include <optional>

namespace vantelo {

class ServerConfig;

// The one interface through which screens, state holders and background tasks
// talk to a music server; each server kind has its own client class.
class MusicServerApi {
public:
    MusicServerApi(ServerConfig& config, ServerHttpClients http);
    virtual ~MusicServerApi();
    MusicServerApi(const MusicServerApi&) = delete;
    MusicServerApi& operator=(const MusicServerApi&) = delete;

    virtual MusicServerType serverType() const = 0;

    ServerConfig& config() const { return m_config; }
    const ServerHttpClients& http() const { return m_http; }

    // Whether an access address answered the last line choice. While false,
    // every operation that sends requests answers at once with its empty result.
    bool lineChosen() const { return m_lineChosen; }
    void setLineChosen(bool chosen) { m_lineChosen = chosen; }

    // Index into the record's hosts of the address in use.
    int currentHostIndex = 0;
    // The address requests go to: the host at currentHostIndex (reset to 0
    // when out of range), or "" when the server has no hosts.
    QString baseUrl();

    // "default" for Subsonic, Navidrome and Audio Station; for Emby, Jellyfin
    // and Plex the selected section key, or "default" when none is selected.
    QString currentSectionId() const;

    // Whether the server reports a version of at least 0.56.0.
    bool serverAtLeast0560() const;

    // The playback state last reported to the server.
    std::optional<PlayingSession> lastSession;
    // What to report for the Emby, Jellyfin and Plex playback reports; none
    // when nothing changed enough to report.
    std::optional<PlayingSessionChangedReason> playbackChangeReason(const QString& itemId, bool isPlaying,
                                                                    std::chrono::milliseconds position,
                                                                    bool submission, double speed) const;
    // The same for the Subsonic and Navidrome scrobble reports.
    std::optional<PlayingSessionChangedReason> scrobbleChangeReason(const QString& itemId, bool isPlaying,
                                                                    bool submission) const;

private:
    ServerConfig& m_config;
    ServerHttpClients m_http;
    bool m_lineChosen = false;
};

} // namespace vantelo
