#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

// One album of one server. Within one server `id` identifies the album.
struct Album {
    QString serverType;  // kind name, as for songs
    QString serverId;    // id of the server configuration
    QString sectionId;   // library section key; "default" without sections
    QString id;          // the server's id of the album
    QString title;
    QStringList artists;
    QStringList albumArtists;
    std::optional<qint64> year;
    std::optional<QString> coverArtId;  // cover reference; its form depends on the kind
    double rating = 0.0;
    std::optional<QDateTime> starred;  // none means not starred
    qint64 duration = 0;               // whole seconds
    std::optional<QDateTime> createdTime;
    QStringList artistIds;       // parallel to artists
    QStringList albumArtistIds;  // parallel to albumArtists
    qint64 songCount = 0;
    std::optional<QString> titleAlpha;  // sort keys, see computeAlbumSortKeys
    std::optional<QString> artistAlpha;

    bool operator==(const Album&) const = default;
};

// The stored form of an album (table album).
struct AlbumEntity : Album {
    QString rowId;  // derived as kind, "_", server id, "_", id when not given
    std::optional<QString> cachedCoverArtPath;  // column "cached_cover_art_path"
    std::optional<QString> cachedCoverArtMd5;   // column "cached_cover_art_md5"
    std::optional<QString> syncId;              // column "sync_id"

    bool operator==(const AlbumEntity&) const = default;
};

// The AlbumEntity of `album` with the given row id, or the derived one.
AlbumEntity buildAlbumEntity(const Album& album, const std::optional<QString>& rowId = std::nullopt);

// titleAlpha: pinyin initials of the title, lower-cased (digit runs are not
// padded, unlike song titles); artistAlpha: the same of the artists joined with
// no separator.
Album& computeAlbumSortKeys(Album& album);

// Log forms: "Album{id: …, title: …, …}" and, for the stored form,
// "Album{type: …, serverId: …, itemId: …, title: …, artist: …}".
QString toString(const Album& album);
QString toString(const AlbumEntity& album);

} // namespace vantelo
