#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vantelo {

// One playlist of one server.
struct Playlist {
    QString type;       // kind name: "subsonic", "navidrome", "jellyfin", "emby", "audioStation", "plex"
    QString serverId;   // id of the server configuration
    QString sectionId;  // library section key; "default" for kinds without sections
    QString itemId;     // the server's id of the playlist
    QString name;
    std::optional<QString> coverArtId;  // cover reference; its form depends on the kind
    qint64 songCount = 0;
    qint64 duration = 0;            // whole seconds, except Plex: milliseconds as the server gives them
    std::optional<QString> rules;   // smart-playlist rules as JSON text (Navidrome only)
    bool isPublic = true;
    std::optional<QString> comment;
    QString owner;  // user name of the owner
    QDateTime createTime;
    QDateTime updateTime;

    bool operator==(const Playlist&) const = default;
};

// The order of the playlist list: the user's custom order index first (a
// playlist without one counts as 0; smaller first), then newer playlists
// first. Negative when `a` goes before `b`.
qint64 comparePlaylists(const Playlist& a, std::optional<qint64> orderOfA, const Playlist& b,
                        std::optional<qint64> orderOfB);

// Log form: "Playlist(type: …, serverId: …, itemId: …, name: …)".
QString toString(const Playlist& playlist);

} // namespace vantelo
