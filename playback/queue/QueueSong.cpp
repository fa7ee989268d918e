/*
 * Converts library songs into the form the player uses, and handles the fields that loaders fill
 * in at run time. The conversion leaves those fields at their defaults, so a song read again needs
 * carryRuntimeFieldsFrom to keep its cover and prepared lyrics.
 */
#include "playback/queue/QueueSong.h"

namespace vantelo {

namespace {

// Takes what follows the last dot of the path, so "a/b.flac" gives "flac". A blank path falls back
// to the suffix, and then to "mp3".
QString extensionOf(const SongEntity& song)
{
    const QString path = song.path.value_or(QString());
    if (path.trimmed().isEmpty())
        return song.suffix.value_or(QStringLiteral("mp3"));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

} // namespace

// Clearing also runs through here with an empty song, so a new runtime field added to this list is
// both carried and cleared.
void QueueSong::carryRuntimeFieldsFrom(const QueueSong& from)
{
    coverUrl = from.coverUrl;
    coverImagePath = from.coverImagePath;
    coverColors = from.coverColors;
    lyricPair = from.lyricPair;
}

void QueueSong::clearRuntimeFields() { carryRuntimeFieldsFrom(QueueSong{}); }

QString QueueSong::toString() const
{
    return QStringLiteral("QueueSong{rowId: %1, title: %2}").arg(rowId.text(), title);
}

QueueSong toQueueSong(const SongEntity& song, bool localFile)
{
    QueueSong q;
    q.serverType = song.serverType;
    q.serverId = song.serverId;
    q.sectionId = song.sectionId;
    q.rowId = RowKey(song.rowId);
    q.itemId = ItemId(song.id);
    q.title = song.title;
    q.artist = song.artists.join(QLatin1Char('/'));
    q.artistIds = song.artistIds.join(QLatin1Char('/'));
    q.album = song.album;
    q.albumId = song.albumId;
    q.duration = std::chrono::seconds(song.duration);
    q.extension = extensionOf(song);
    q.year = song.year.value_or(1970);
    // Only the presence of a value counts, not what it holds.
    q.starred = song.starred.has_value();
    const std::optional<QString> saved = song.localSong ? song.localSong->savedLyrics : std::nullopt;
    // Saved lyrics win over the server's, but blank ones count as none.
    q.lyric = saved && !saved->trimmed().isEmpty() ? saved : song.lyric;
    q.lyricOffset = song.localSong ? song.localSong->lyricOffset.value_or(0) : 0;
    q.size = song.size;
    q.path = song.path.value_or(QString());
    q.cachedFilePath = song.localSong ? song.localSong->cachedFilePath : std::nullopt;
    q.albumGain = song.albumGain;
    q.trackGain = song.trackGain;
    if (song.coverArtId)
        q.coverId = *song.coverArtId;
    else
        q.coverId = song.rowId;
    q.mediaSourceId = song.mediaSourceId;
    q.streamUrl = song.streamUrl;
    q.localFile = localFile;
    return q;
}

int queuedPosition(const QList<QueueSong>& queue, const RowKey& rowId)
{
    for (qsizetype i = 0; i < queue.size(); ++i)
        if (queue.at(i).rowId == rowId)
            return int(i);
    return -1;
}

} // namespace vantelo
