/*
 * Turns an album into the column names and values of its table row and back, and makes copies that
 * carry another sync id. On the way out, lists and dates become text, and case-folded copies are
 * added for searching. On the way in, plain columns are read first, because the row key and the
 * sort keys are then formed from the filled album. The folded copies are not read back, since a
 * later write derives them again.
 */
#include "store/db/AlbumRows.h"

#include "model/records/ModelDates.h"
#include "model/records/RowId.h"
#include "store/db/SearchKey.h"

namespace vantelo {

using namespace RowEncoding;

RowValues albumToRow(const AlbumEntity& album)
{
    // Names and values pair up by position: the 25 names here must stay in the same order as the
    // 25 values below, so a new column goes at the same place in both.
    static const QStringList columns = {
        "_id",          "server_type",     "server_id",  "section_id",           "item_id",
        "title",        "artist",          "album_artist", "year",               "cover_art_id",
        "rating",       "starred",         "duration",   "create_time",          "artist_id",
        "album_artist_id", "song_count",   "cached_cover_art_path", "cached_cover_art_md5", "title_alpha",
        "artist_alpha", "sync_id",         "title_fold", "artist_fold",          "album_artist_fold",
    };
    // Both texts are formed once and used twice, so each folded copy matches the column it is
    // searched for. An album without album artists gets null in both album_artist and
    // album_artist_fold.
    const QString artist = slashList(album.artists);
    const QVariant albumArtist = slashListOrNull(album.albumArtists);
    return {columns,
            {album.rowId,
             album.serverType,
             album.serverId,
             album.sectionId,
             album.id,
             album.title,
             artist,
             albumArtist,
             orNull(album.year),
             album.coverArtId.value_or(QString()),
             album.rating,
             dateTimeOrNull(album.starred),
             album.duration,
             album.createdTime ? iso8601Text(*album.createdTime) : QString(),
             slashList(album.artistIds),
             slashListOrNull(album.albumArtistIds),
             album.songCount,
             orNull(album.cachedCoverArtPath),
             orNull(album.cachedCoverArtMd5),
             orNull(album.titleAlpha),
             orNull(album.artistAlpha),
             orNull(album.syncId),
             foldForSearch(album.title),
             foldForSearch(artist),
             albumArtist.isNull() ? QVariant() : QVariant(foldForSearch(albumArtist.toString()))}};
}

AlbumEntity albumFromRow(const RowReader& row)
{
    AlbumEntity album;
    album.id = row.requiredText(QStringLiteral("item_id"));
    album.serverType = row.requiredText(QStringLiteral("server_type"));
    album.serverId = row.requiredText(QStringLiteral("server_id"));
    album.sectionId = row.requiredText(QStringLiteral("section_id"));
    album.title = row.requiredText(QStringLiteral("title"));
    // An empty cover id is read as no cover id, so callers need to test only the optional.
    const QString coverArtId = row.requiredText(QStringLiteral("cover_art_id"));
    if (!coverArtId.isEmpty())
        album.coverArtId = coverArtId;
    album.duration = row.requiredInt(QStringLiteral("duration"));
    album.songCount = row.requiredInt(QStringLiteral("song_count"));
    album.year = row.optionalInt(QStringLiteral("year"));
    album.cachedCoverArtPath = row.optionalText(QStringLiteral("cached_cover_art_path"));
    album.cachedCoverArtMd5 = row.optionalText(QStringLiteral("cached_cover_art_md5"));
    album.syncId = row.optionalText(QStringLiteral("sync_id"));
    album.artists = row.slashList(QStringLiteral("artist"));
    album.albumArtists = row.slashList(QStringLiteral("album_artist"));
    album.artistIds = row.slashList(QStringLiteral("artist_id"));
    album.albumArtistIds = row.slashList(QStringLiteral("album_artist_id"));
    album.rating = row.realOr(QStringLiteral("rating"), 0.0);
    album.starred = row.dateTime(QStringLiteral("starred"));
    // The fallback differs from read to read, and saving the album again would store it as its
    // creation time.
    album.createdTime = row.dateTime(QStringLiteral("create_time")).value_or(nowLocal());
    // Needs the server type, server id and item id set above, as they form the key when the row
    // has none.
    album.rowId = row.optionalText(QStringLiteral("_id")).value_or(rowIdFor(album.serverType, album.serverId, album.id));
    // title_alpha and artist_alpha are written but not read here; the keys are computed from the
    // album once its other fields are filled.
    computeAlbumSortKeys(album);
    return album;
}

AlbumEntity copyAlbumWithSyncId(const AlbumEntity& album, const std::optional<QString>& syncId)
{
    AlbumEntity copy = buildAlbumEntity(album);
    // Replaces the sync id even when none is given, so by default the copy has no sync id.
    copy.syncId = syncId;
    return copy;
}

} // namespace vantelo
