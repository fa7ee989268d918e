#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace vantelo {

// One song of one server, as every server kind's reply is mapped onto it.
// Within one server `id` identifies the song; across servers its row id
// (rowIdFor) does. Fields follow the stored record's order.
struct Song {
    QString serverType;  // kind name: "subsonic", "navidrome", "emby", "jellyfin", "audioStation", "plex"
    QString serverId;    // id of the server configuration the song came from
    QString sectionId;   // library section key; "default" for kinds without sections
    QString id;          // the server's own id of the song
    QString title;
    QString album;
    QStringList artists;       // artist names, in server order
    QStringList albumArtists;  // album artist names
    std::optional<qint64> discNumber;
    std::optional<QString> discSubtitle;
    std::optional<qint64> track;
    std::optional<qint64> year;
    std::optional<QString> coverArtId;  // cover reference; its form depends on the kind
    qint64 size = 0;                    // bytes
    std::optional<QString> contentType; // media type or item kind as the server names it
    std::optional<QString> suffix;      // file extension or container
    std::optional<QDateTime> starred;   // when starred; none means not starred
    qint64 duration = 0;                // whole seconds
    qint64 bitRate = 0;                 // kbit/s
    std::optional<QString> path;        // file path on the server
    qint64 playCount = 0;
    std::optional<QDateTime> createTime;  // when added to the server
    QString albumId;
    QStringList artistIds;       // parallel to artists
    QStringList albumArtistIds;  // parallel to albumArtists
    QString type;                // item kind text; "live-radio" marks an internet radio stream
    std::optional<QDateTime> lastPlayTime;
    std::optional<QString> lyric;  // lyrics delivered with the song (LRC where timed)
    qint64 rating = 0;             // on the server's own scale (Plex: 0 to 10)
    std::optional<QString> titleAlpha;   // sort keys, see computeSortKeys
    std::optional<QString> artistAlpha;
    std::optional<QString> albumAlpha;
    std::optional<QString> removeId;  // the song's entry id in a playlist
    double albumPeak = 0.0;           // replay gain
    double trackPeak = 0.0;
    double albumGain = 0.0;  // dB
    double trackGain = 0.0;  // dB
    bool canDelete = false;
    bool missing = false;  // the server reports the file as missing
    // The media source or file part to stream, optionally followed by
    // ","-separated lyric stream ids (Emby/Jellyfin, Plex).
    std::optional<QString> mediaSourceId;

    bool operator==(const Song&) const = default;
};

// The song's local state, a row of table local_song keyed by the song's row id.
struct LocalSong {
    QString rowId;  // "_id"
    std::optional<QString> cachedFilePath;
    std::optional<QString> recommendDate;  // yyyy-MM-dd
    std::optional<qint64> lastQueueOrder;
    std::optional<qint64> lyricOffset;
    std::optional<QString> savedLyrics;
    std::optional<qint64> lastPlayProgress;

    bool operator==(const LocalSong&) const = default;
};

// The stored form of a song: a Song with its row key and local bookkeeping.
struct SongEntity : Song {
    QString rowId;  // column "_id"; see buildSongModel
    std::optional<LocalSong> localSong;
    std::optional<QString> syncId;    // the synchronisation run that last wrote the row
    std::optional<QString> folderId;  // the server folder the song lies in
    std::optional<QString> streamUrl; // the stream address of an internet radio station

    bool operator==(const SongEntity&) const = default;
};

// The SongEntity of `song` with the given row id, or, when none is given, the
// derived one (kind, "_", server id, "_", song id).
SongEntity buildSongModel(const Song& song, const std::optional<QString>& rowId = std::nullopt);

// A server song made ready for the library: every field copied, the row id
// derived and the sync id set; no local state, folder or stream address.
SongEntity buildSongFromRecord(const Song& song, const std::optional<QString>& syncId = std::nullopt);

// Sets titleAlpha, artistAlpha and albumAlpha of a song read from a server:
// digit runs of the title padded to five characters, artists joined with no
// separator, each converted to pinyin initials and lower-cased.
Song& computeSortKeys(Song& song);
// The same for a song rebuilt from a database row, whose artists are joined with "/".
SongEntity& computeRowSortKeys(SongEntity& song);

// The local_song row of a local state: "_id", "cached_file_path",
// "recommend_date", "last_queue_order", "lyric_offset", "saved_lyrics",
// "last_play_progress" (absent values as null QVariants).
QVariantMap songRowFields(const LocalSong& localSong);

// The selection of the song rows of one server item, for the library store to
// delete when the server no longer has the song.
struct SongRowSelection {
    QString where;
    QVariantList arguments;
};
SongRowSelection songRowsByItemId(const QString& itemId, const QString& serverId,
                                  const std::optional<QString>& sectionId = std::nullopt);

// Log form: "Song{id: …, title: …, album: …}" (server, section, canDelete and missing left out).
QString toString(const Song& song);

} // namespace vantelo
