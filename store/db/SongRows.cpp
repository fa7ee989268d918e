/*
 * Turns songs and their local state into database rows and back, and builds the select that joins
 * the two tables. Writing goes by position: a list of columns and a list of values run side by
 * side, so a column added or moved in one must change in the other too. Reading goes by column
 * name, so there the order of the row's columns does not matter. One joined row carries both
 * records: songFromRow reads the song from it and hands the same row to localSongFromRow.
 */
#include "store/db/SongRows.h"

#include "model/records/RowId.h"
#include "store/db/SearchKey.h"

#include <QFileInfo>

namespace vantelo {

using namespace RowEncoding;

namespace {

// Appends one fold column per searched column, in the order of `searched`. The folded values at
// the end of songToRow must follow that same order.
QStringList withFoldColumns(const QStringList& columns, const QStringList& searched)
{
    QStringList all = columns;
    for (const QString& column : searched)
        all << foldColumn(column);
    return all;
}

// NULL stays NULL, so a song without album artists gets no search copy instead of the fold of an
// empty text.
QVariant foldOrNull(const QVariant& value)
{
    return value.isNull() ? QVariant() : QVariant(foldForSearch(value.toString()));
}

} // namespace

const QStringList& songColumns()
{
    // songToRow lists its first 42 values in exactly this order. Swapping two names here without
    // swapping the values there would store each value under the other's column.
    static const QStringList columns = {
        "_id",          "server_type",   "server_id",      "section_id",   "item_id",      "title",
        "album",        "artist",        "album_artist",   "disc_number",  "disc_subtitle", "track",
        "year",         "cover_art_id",  "size",           "content_type", "suffix",       "starred",
        "duration",     "bit_rate",      "path",           "play_count",   "create_time",  "album_id",
        "artist_id",    "album_artist_id", "type",         "last_play_time", "lyric",      "rating",
        "title_alpha",  "artist_alpha",  "album_alpha",    "sync_id",      "album_peak",   "track_peak",
        "album_gain",   "track_gain",    "folder_id",      "can_delete",   "missing",      "media_source_id",
    };
    return columns;
}

// Optional fields go through the orNull helpers and become NULL when unset; the others are bound
// as they are. The row does not include the song's local state.
RowValues songToRow(const SongEntity& song)
{
    // Built on the first call and shared by the later ones: 42 table columns and 4 fold columns
    // make 46, the number of values below.
    static const QStringList columns = withFoldColumns(songColumns(), kSongSearchColumns);
    // Both artist texts are joined once and used twice, so the search copies at the end are folded
    // from the very text stored in the plain columns.
    const QString artist = slashList(song.artists);
    const QVariant albumArtist = slashListOrNull(song.albumArtists);
    QVariantList values{
        song.rowId,
        song.serverType,
        song.serverId,
        song.sectionId,
        song.id,
        song.title,
        song.album,
        artist,
        albumArtist,
        orNull(song.discNumber),
        orNull(song.discSubtitle),
        orNull(song.track),
        orNull(song.year),
        orNull(song.coverArtId),
        song.size,
        orNull(song.contentType),
        orNull(song.suffix),
        dateTimeOrNull(song.starred),
        song.duration,
        song.bitRate,
        orNull(song.path),
        song.playCount,
        dateTimeOrNull(song.createTime),
        song.albumId,
        slashList(song.artistIds),
        slashListOrNull(song.albumArtistIds),
        song.type,
        dateTimeOrNull(song.lastPlayTime),
        orNull(song.lyric),
        song.rating,
        orNull(song.titleAlpha),
        orNull(song.artistAlpha),
        orNull(song.albumAlpha),
        orNull(song.syncId),
        song.albumPeak,
        song.trackPeak,
        song.albumGain,
        song.trackGain,
        orNull(song.folderId),
        flag(song.canDelete),
        flag(song.missing),
        orNull(song.mediaSourceId),
        foldForSearch(song.title),
        foldForSearch(song.album),
        foldForSearch(artist),
        foldOrNull(albumArtist),
    };
    return {columns, std::move(values)};
}

RowValues songRowWithLocalState(const SongEntity& song)
{
    RowValues row = songToRow(song);
    // The row has its own column list (Qt's lists copy on write), so appending here leaves the
    // static list inside songToRow unchanged.
    row.columns << QStringLiteral("cached_file_path") << QStringLiteral("recommend_date");
    // Both values are appended even without a local state, as NULL, which keeps the lists equally
    // long: 48 columns and 48 values.
    row.values << (song.localSong ? orNull(song.localSong->cachedFilePath) : QVariant())
               << (song.localSong ? orNull(song.localSong->recommendDate) : QVariant());
    return row;
}

// Fields are filled in groups by how strictly their column is read: required ones first, then
// optional ones, then those with a default. The derived parts (row id, local state, sort keys)
// come last because they build on what was read before.
SongEntity songFromRow(const RowReader& row)
{
    SongEntity song;
    song.serverType = row.requiredText(QStringLiteral("server_type"));
    song.serverId = row.requiredText(QStringLiteral("server_id"));
    song.sectionId = row.requiredText(QStringLiteral("section_id"));
    song.id = row.requiredText(QStringLiteral("item_id"));
    song.title = row.requiredText(QStringLiteral("title"));
    song.album = row.requiredText(QStringLiteral("album"));
    song.albumId = row.requiredText(QStringLiteral("album_id"));
    song.type = row.requiredText(QStringLiteral("type"));
    song.discSubtitle = row.optionalText(QStringLiteral("disc_subtitle"));
    song.coverArtId = row.optionalText(QStringLiteral("cover_art_id"));
    song.contentType = row.optionalText(QStringLiteral("content_type"));
    song.suffix = row.optionalText(QStringLiteral("suffix"));
    song.path = row.optionalText(QStringLiteral("path"));
    song.lyric = row.optionalText(QStringLiteral("lyric"));
    // This column is not in songColumns(), so songToRow does not write it; it has a value only
    // when the row being read brings one.
    song.removeId = row.optionalText(QStringLiteral("remove_id"));
    song.syncId = row.optionalText(QStringLiteral("sync_id"));
    song.folderId = row.optionalText(QStringLiteral("folder_id"));
    song.mediaSourceId = row.optionalText(QStringLiteral("media_source_id"));
    song.size = row.requiredInt(QStringLiteral("size"));
    song.duration = row.requiredInt(QStringLiteral("duration"));
    song.bitRate = row.requiredInt(QStringLiteral("bit_rate"));
    song.playCount = row.requiredInt(QStringLiteral("play_count"));
    song.discNumber = row.optionalInt(QStringLiteral("disc_number"));
    song.track = row.optionalInt(QStringLiteral("track"));
    song.year = row.optionalInt(QStringLiteral("year"));
    // Rating, peaks and gains fall back to zero, so for these the entity cannot tell an unset
    // column from a stored zero.
    song.rating = row.intOr(QStringLiteral("rating"), 0);
    song.albumPeak = row.realOr(QStringLiteral("album_peak"), 0.0);
    song.trackPeak = row.realOr(QStringLiteral("track_peak"), 0.0);
    song.albumGain = row.realOr(QStringLiteral("album_gain"), 0.0);
    song.trackGain = row.realOr(QStringLiteral("track_gain"), 0.0);
    song.canDelete = row.isOne(QStringLiteral("can_delete"));
    song.missing = row.isOne(QStringLiteral("missing"));
    song.starred = row.dateTime(QStringLiteral("starred"));
    song.createTime = row.dateTime(QStringLiteral("create_time"));
    song.lastPlayTime = row.dateTime(QStringLiteral("last_play_time"));
    song.artists = row.slashList(QStringLiteral("artist"));
    song.albumArtists = row.slashList(QStringLiteral("album_artist"));
    song.artistIds = row.slashList(QStringLiteral("artist_id"));
    song.albumArtistIds = row.slashList(QStringLiteral("album_artist_id"));
    // value_or evaluates its argument even when "_id" is present, so the server type, server id
    // and item id must already be set here.
    song.rowId = row.optionalText(QStringLiteral("_id")).value_or(rowIdFor(song.serverType, song.serverId, song.id));
    // Set for every song read here, even when the left join found no local_song row; its optional
    // fields are then empty. Code that wants to know whether a file is cached must therefore test
    // cachedFilePath, not just localSong.
    song.localSong = localSongFromRow(row);
    computeRowSortKeys(song);
    return song;
}

const QStringList& localSongTableColumns()
{
    static const QStringList columns = {"_id",          "cached_file_path", "recommend_date",    "last_queue_order",
                                        "lyric_offset", "saved_lyrics",     "last_play_progress"};
    return columns;
}

// Values are matched to localSongTableColumns() by position, so both lists must change together.
// Everything but the key may be NULL.
RowValues localSongToRow(const LocalSong& localSong)
{
    return {localSongTableColumns(),
            {localSong.rowId, orNull(localSong.cachedFilePath), orNull(localSong.recommendDate),
             orNull(localSong.lastQueueOrder), orNull(localSong.lyricOffset), orNull(localSong.savedLyrics),
             orNull(localSong.lastPlayProgress)}};
}

// The "_id" of a joined row comes from the song table, since the select takes no key from
// local_song. That is how a local state without a stored row still gets its song's key.
LocalSong localSongFromRow(const RowReader& row)
{
    LocalSong local;
    local.rowId = row.requiredText(QStringLiteral("_id"));
    local.cachedFilePath = row.optionalText(QStringLiteral("cached_file_path"));
    local.recommendDate = row.optionalText(QStringLiteral("recommend_date"));
    local.lastQueueOrder = row.optionalInt(QStringLiteral("last_queue_order"));
    local.lyricOffset = row.optionalInt(QStringLiteral("lyric_offset"));
    local.savedLyrics = row.optionalText(QStringLiteral("saved_lyrics"));
    // The joined select does not fetch this column, so a song loaded through it has no play
    // progress here; a row taken from local_song itself does.
    local.lastPlayProgress = row.optionalInt(QStringLiteral("last_play_progress"));
    return local;
}

// For the alias "b" the text starts "b.cached_file_path,b.recommend_date". The key is left out
// because "a.*" already supplies an "_id".
QString localSongColumns(const QString& alias)
{
    QStringList columns;
    for (const char* column : {"cached_file_path", "recommend_date", "last_queue_order", "lyric_offset", "saved_lyrics"})
        columns << alias + QLatin1Char('.') + QLatin1String(column);
    return columns.join(QLatin1Char(','));
}

QString joinedSongSelect()
{
    static const QString text = joinedSongSelect(QStringLiteral("song a"));
    return text;
}

// `songTable` must give the song table the alias "a", which both the column list and the join
// condition use. The left join keeps songs without a local_song row, with NULL in the "b" columns.
// The text goes into the SQL as it stands, so it has to be SQL written by the caller, not a value.
QString joinedSongSelect(const QString& songTable)
{
    return QStringLiteral("select a.*, ") + localSongColumns(QStringLiteral("b")) + QStringLiteral(" from ") + songTable
           + QStringLiteral(" left join local_song b on a._id = b._id");
}

// Asks the file system on each call, so the answer follows a cached file that was deleted after
// the song was loaded. The entity's own `missing` flag plays no part.
bool isSongMissingLocally(const SongEntity& song)
{
    if (!song.localSong || !song.localSong->cachedFilePath)
        return true;
    return !QFileInfo::exists(*song.localSong->cachedFilePath);
}

} // namespace vantelo
