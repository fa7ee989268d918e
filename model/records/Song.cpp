/*
 * Builds song entities from plain songs, fills their sort keys and prepares the pieces for reading
 * and writing song rows. Entities start in buildSongModel, which settles the row id; sort keys are
 * not computed there, so a caller that needs them calls one of the compute functions, which change
 * the song in place and return it.
 */
#include "model/records/Song.h"

#include "model/records/ModelText.h"
#include "model/records/RowId.h"
#include "model/records/SortKeys.h"

namespace vantelo {

SongEntity buildSongModel(const Song& song, const std::optional<QString>& rowId)
{
    SongEntity entity;
    // Assigns only the Song part; the entity's own fields keep their defaults until set
    // separately.
    static_cast<Song&>(entity) = song;
    // A given row id is used as it stands, even an empty one; only an absent one is derived.
    entity.rowId = rowId ? *rowId : rowIdFor(song.serverType, song.serverId, song.id);
    return entity;
}

SongEntity buildSongFromRecord(const Song& song, const std::optional<QString>& syncId)
{
    SongEntity entity = buildSongModel(song);
    entity.syncId = syncId;
    return entity;
}

namespace {

// The separator decides the text behind the artist key: artists "A" and "B" are passed to sortKey
// as "AB" for computeSortKeys and as "A/B" for computeRowSortKeys. Run it again after changing
// title, artists or album, or the keys go stale.
void setSortKeys(Song& song, const QString& artistSeparator)
{
    song.titleAlpha = sortKey(padNumbers(song.title));
    song.artistAlpha = sortKey(song.artists.join(artistSeparator));
    song.albumAlpha = sortKey(song.album);
}

} // namespace

Song& computeSortKeys(Song& song)
{
    setSortKeys(song, QString());
    return song;
}

SongEntity& computeRowSortKeys(SongEntity& song)
{
    setSortKeys(song, QStringLiteral("/"));
    return song;
}

namespace {

// An absent value becomes an invalid QVariant, so songRowFields still lists its column instead of
// leaving it out.
template <typename T>
QVariant nullableVariant(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

QVariantMap songRowFields(const LocalSong& localSong)
{
    return {
        {QStringLiteral("_id"), localSong.rowId},
        {QStringLiteral("cached_file_path"), nullableVariant(localSong.cachedFilePath)},
        {QStringLiteral("recommend_date"), nullableVariant(localSong.recommendDate)},
        {QStringLiteral("last_queue_order"), nullableVariant(localSong.lastQueueOrder)},
        {QStringLiteral("lyric_offset"), nullableVariant(localSong.lyricOffset)},
        {QStringLiteral("saved_lyrics"), nullableVariant(localSong.savedLyrics)},
        {QStringLiteral("last_play_progress"), nullableVariant(localSong.lastPlayProgress)},
    };
}

SongRowSelection songRowsByItemId(const QString& itemId, const QString& serverId,
                                  const std::optional<QString>& sectionId)
{
    // The arguments bind by position, so their order must follow the question marks: server id
    // first, although the parameters start with the item id. The blank at the end keeps the
    // section clause apart when it is appended.
    SongRowSelection selection{QStringLiteral("server_id = ? and item_id = ? "), {serverId, itemId}};
    if (sectionId) {
        selection.where += QStringLiteral("and section_id = ?");
        selection.arguments << *sectionId;
    }
    return selection;
}

// Fields print in the order of the add calls.
QString toString(const Song& song)
{
    modeltext::FieldList fields(QStringLiteral("Song{"));
    fields.add("id", song.id)
        .add("title", song.title)
        .add("album", song.album)
        .add("artists", song.artists)
        .add("albumArtists", song.albumArtists)
        .add("discNumber", song.discNumber)
        .add("discSubtitle", song.discSubtitle)
        .add("track", song.track)
        .add("year", song.year)
        .add("coverArtId", song.coverArtId)
        .add("size", song.size)
        .add("contentType", song.contentType)
        .add("suffix", song.suffix)
        .add("starred", song.starred)
        .add("duration", song.duration)
        .add("bitRate", song.bitRate)
        .add("path", song.path)
        .add("playCount", song.playCount)
        .add("createTime", song.createTime)
        .add("albumId", song.albumId)
        .add("artistIds", song.artistIds)
        .add("albumArtistIds", song.albumArtistIds)
        .add("type", song.type)
        .add("lastPlayTime", song.lastPlayTime)
        .add("lyric", song.lyric)
        .add("rating", song.rating)
        .add("titleAlpha", song.titleAlpha)
        .add("artistAlpha", song.artistAlpha)
        .add("albumAlpha", song.albumAlpha)
        .add("removeId", song.removeId)
        .add("albumPeak", song.albumPeak)
        .add("trackPeak", song.trackPeak)
        .add("albumGain", song.albumGain)
        .add("trackGain", song.trackGain)
        .add("mediaSourceId", song.mediaSourceId);
    return fields.close(QStringLiteral("}"));
}

} // namespace vantelo
