#pragma once

#include "core/settings/AudioFormat.h"
#include "core/settings/AudioQuality.h"
#include "model/lists/Sort.h"
#include "model/records/RowId.h"
#include "model/records/Song.h"
#include "model/server/CoverType.h"
#include "server/clients/PlayingSession.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace vantelo {

// The arguments of the server operations. Fields a kind does not use are
// ignored by that kind's client.

struct YearRange {
    int from = 0;
    int to = 0;
    bool operator==(const YearRange&) const = default;
};

struct SongsQuery {
    int pageSize = 20;
    int page = 1;
    QList<SortCriterion> sorts; // the first one counts; none means recentAdd descending
    std::optional<QString> albumId;
    std::optional<QString> artistId;
    std::optional<QString> genreId;
    std::optional<YearRange> years;
    std::optional<QString> keyword;
    bool favoritesOnly = false;
    bool random = false;
    std::optional<double> rating;
    std::optional<QString> suffix;
};

struct AlbumsQuery {
    int pageSize = 20;
    int page = 1;
    QList<SortCriterion> sorts;
    std::optional<QString> artistId;
    std::optional<QString> genreId;
    std::optional<YearRange> years;
    std::optional<QString> keyword;
    bool favoritesOnly = false;
};

struct ArtistsQuery {
    int page = 1;
    int pageSize = 20;
    std::optional<QString> genreId;
    std::optional<QString> keyword;
    std::optional<double> rating;
    bool favoritesOnly = false;
};

struct PlaylistSongsQuery {
    QString playlistId;
    int page = 1;
    int pageSize = 20;
    QList<SortCriterion> sorts;
};

struct FolderQuery {
    std::optional<QString> folderId; // none lists the library's root
    int page = 1;
    int pageSize = 20;
    QList<SortCriterion> sorts; // the first one not random counts (Audio Station); none: by title
};

struct SearchQuery {
    QString keyword;
    int page = 1;
    int songCount = 10;
    int albumCount = 10;
    int artistCount = 10;
    int songOffset = 0;
    bool everything = false;
};

// A play report.
struct ScrobbleReport {
    Song song;
    PlayingSessionChangedReason reason = PlayingSessionChangedReason::report;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    bool paused = false;
    double playbackRate = 1.0;
    bool completed = false; // counts as a completed play
    // When the play happened; none lets the server use its own time.
    std::optional<QDateTime> time;
    // Whether this report becomes the last reported session.
    bool remember = true;
};

// What a rating or a favourite mark applies to (the first given id counts
// where a kind rates one item).
struct ItemTarget {
    std::optional<ItemId> songId;
    std::optional<ItemId> albumId;
    std::optional<ItemId> artistId;

    // The first given id (song, album, artist); empty when none is.
    ItemId firstGiven() const { return songId.value_or(albumId.value_or(artistId.value_or(ItemId()))); }
};

// A run of playlist entries: `count` entries from the 0-based `offset`.
struct PlaylistRange {
    qint64 offset = 0;
    qint64 count = 0;
    bool operator==(const PlaylistRange&) const = default;
};

struct PlaylistUpdate {
    QString playlistId;
    std::optional<QString> name;
    std::optional<QString> comment;
    std::optional<bool> isPublic;
    QList<ItemId> itemIdsToAdd;
    QStringList entryIdsToRemove; // the songs' playlist entry ids (`removeId`)
    // Audio Station: the run of entries that `itemIdsToAdd` replaces (the
    // songs kept inside the run go back into it, so the entries removed are
    // the others of the run).
    std::optional<PlaylistRange> replacedRange;
};

struct StreamRequest {
    ItemId itemId; // the song's
    AudioFormat format = AudioFormat::origin;
    std::optional<QString> mediaSourceId;
    AudioQuality quality = AudioQuality::origin;
    // Subsonic-family servers may then pad or cut a transcode to a guessed
    // length; downloads turn it off so a stated length is exact.
    bool estimateContentLength = true;
};

struct CoverArtRequest {
    ItemId itemId; // the song's, album's, artist's or playlist's, by `type`
    std::optional<QString> albumTitle;
    QStringList artistNames;
    std::optional<QString> coverId;
    std::optional<int> size;
    CoverType type = CoverType::song;
};

// The request that tests whether an access address answers.
struct HostCheckRequest {
    QString path;
    QList<QPair<QString, QString>> query;
    bool operator==(const HostCheckRequest&) const = default;
};

} // namespace vantelo
