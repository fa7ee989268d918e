#pragma once

#include "model/lyrics/LrcText.h"
#include "model/records/RowId.h"
#include "model/records/Song.h"
#include "playback/events/PlaybackEnums.h"

#include <QList>
#include <QString>
#include <optional>

namespace vantelo {

// One song of the play queue as the player uses it. `rowId` is the library
// row key (what the local state and the database look-ups use), `itemId` the
// server's id of the song.
struct QueueSong {
    QString serverType;
    QString serverId;
    QString sectionId;
    RowKey rowId;
    ItemId itemId;
    QString title;
    QString artist;    // artists joined with "/"
    QString artistIds; // joined with "/"
    QString album;
    QString albumId;
    // Filled by the cover and lyrics loaders while the song is current, and
    // carried over when the song is read again from the library.
    std::optional<QString> coverUrl;
    std::optional<QString> coverImagePath;
    QList<quint32> coverColors;
    bool suggested = false;
    PlaybackDuration duration{0};
    QString extension;
    qint64 year = 1970;
    bool starred = false;
    std::optional<QString> lyric; // LRC text: the server's, or the saved lyrics
    std::optional<LyricPair> lyricPair; // runtime: `lyric` made ready for display
    qint64 lyricOffset = 0; // ms added to the position; positive shows lines earlier
    qint64 size = 0;
    QString path;
    std::optional<QString> cachedFilePath;
    double albumGain = 0.0;
    double trackGain = 0.0;
    QString coverId;
    std::optional<QString> mediaSourceId;
    std::optional<QString> streamUrl; // internet radio
    bool localFile = false;

    bool isRadioStation() const { return streamUrl.has_value() && !streamUrl->isEmpty(); }
    // Keeps the runtime fields of `from` (cover and loaded lyrics).
    void carryRuntimeFieldsFrom(const QueueSong& from);
    void clearRuntimeFields();

    // "QueueSong{rowId: …, title: …}"
    QString toString() const;
    bool operator==(const QueueSong&) const = default;
};

// The queue song of a stored song, with its local state when attached.
QueueSong toQueueSong(const SongEntity& song, bool localFile = false);

// The position in `queue` of the first song made from the library row
// `rowId`; -1 when the queue holds none.
int queuedPosition(const QList<QueueSong>& queue, const RowKey& rowId);

} // namespace vantelo
