/*
 * Builds the stored form of an album, fills its sort keys and writes its log texts. The sort keys
 * are not computed by buildAlbumEntity, which copies whatever the album holds.
 */
#include "model/records/Album.h"

#include "model/records/ModelText.h"
#include "model/records/RowId.h"
#include "model/records/SortKeys.h"

namespace vantelo {

AlbumEntity buildAlbumEntity(const Album& album, const std::optional<QString>& rowId)
{
    AlbumEntity entity;
    // Assigns just the Album part; the cached cover fields and syncId stay empty.
    static_cast<Album&>(entity) = album;
    // A given row id wins even when it is an empty text.
    entity.rowId = rowId ? *rowId : rowIdFor(album.serverType, album.serverId, album.id);
    return entity;
}

Album& computeAlbumSortKeys(Album& album)
{
    album.titleAlpha = sortKey(album.title);
    album.artistAlpha = sortKey(album.artists.join(QString()));
    return album;
}

QString toString(const Album& album)
{
    modeltext::FieldList fields(QStringLiteral("Album{"));
    fields.add("id", album.id)
        .add("title", album.title)
        .add("artists", album.artists)
        .add("year", album.year)
        .add("coverArtId", album.coverArtId)
        .add("duration", album.duration)
        .add("createdTime", album.createdTime)
        .add("artistIds", album.artistIds)
        .add("songCount", album.songCount);
    return fields.close(QStringLiteral("}"));
}

// The overload is chosen by static type: an AlbumEntity passed as a const Album& prints the other
// form.
QString toString(const AlbumEntity& album)
{
    modeltext::FieldList fields(QStringLiteral("Album{"));
    fields.add("type", album.serverType)
        .add("serverId", album.serverId)
        .add("itemId", album.id)
        .add("title", album.title)
        .add("artist", album.artists);
    return fields.close(QStringLiteral("}"));
}

} // namespace vantelo
