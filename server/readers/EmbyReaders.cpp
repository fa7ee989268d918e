/*
 * Turns Emby and Jellyfin JSON into the application's records. One set of readers serves both
 * servers, with isEmby choosing the server type and, for albums, the rule for the cover. List
 * readers wrap the single-item readers in lambdas and go through readEmbyItems. The song reader
 * does the most: it also looks into the first media source for file data, embedded lyrics and the
 * index of a lyric stream. Timed lyric replies become LRC text through linesToLrc, apart from the
 * records.
 */
#include "server/readers/EmbyReaders.h"

#include "model/records/SortKeys.h"
#include "server/readers/ReaderSupport.h"

namespace vantelo {

using namespace readers;

namespace {

MusicServerType embyKind(bool isEmby) { return isEmby ? MusicServerType::emby : MusicServerType::jellyfin; }

// "Name" and "Id" of every element of a list of item references, each turned into text.
void embyNamesAndIds(JsonReplyFields& map, std::string_view key, QStringList& names, QStringList& ids)
{
    const auto list = json::optArray(map, key);
    // An absent list leaves both outputs as they were. Otherwise each element is appended to both,
    // so names and ids stay paired by index; the caller must pass lists that are empty.
    if (!list)
        return;
    for (JsonValue element : *list) {
        JsonReplyFields reference = json::asObject(element, key);
        names.append(json::anyText(reference, "Name"));
        ids.append(json::anyText(reference, "Id"));
    }
}

// The tag of the item's own picture, or none when either "ImageTags" or its "Primary" is absent.
// Songs and Emby albums then fall back to another picture, while playlists stay without one.
std::optional<QString> primaryImageTag(JsonReplyFields& map)
{
    auto tags = json::optObject(map, "ImageTags");
    return tags ? json::optText(*tags, "Primary") : std::nullopt;
}

bool isFavourite(JsonReplyFields& map)
{
    auto userData = json::optObject(map, "UserData");
    return userData && json::isTrue(*userData, "IsFavorite");
}

// A tick is 100 nanoseconds, so a run time of 2400000000 ticks is 240 seconds.
qint64 embyDuration(JsonReplyFields& map) { return secondsFromTicks(json::intOr(map, "RunTimeTicks", 0)); }

} // namespace

// Keys are read in the order Emby and Jellyfin write them.
Song embySongFromJson(JsonValue item, const QString& sectionId, const QString& serverId, bool isEmby)
{
    JsonReplyFields map = json::asObject(item, "item");
    Song song = newSong(embyKind(isEmby), serverId, sectionId);
    song.title = json::textOr(map, "Name");
    song.id = json::textOr(map, "Id");
    song.canDelete = json::optBool(map, "CanDelete").value_or(false);
    // Passed on as parsed, without the orNow fallback that albums and playlists use.
    song.createTime = parseLocalDateTime(json::rawText(map, "DateCreated"));
    // This names the entry in a playlist, not the song, so two entries of the same song can be
    // told apart.
    song.removeId = json::optText(map, "PlaylistItemId");
    song.duration = embyDuration(map);
    song.year = json::optInt(map, "ProductionYear");
    // A song without numbers counts as track 1 of disc 1, where the Audio Station reader gives 0.
    song.track = json::intOr(map, "IndexNumber", 1);
    song.discNumber = json::intOr(map, "ParentIndexNumber", 1);
    song.contentType = json::optText(map, "Type");
    song.type = song.contentType.value_or(QString());
    if (auto userData = json::optObject(map, "UserData")) {
        song.playCount = json::intOr(*userData, "PlayCount", 0);
        if (json::isTrue(*userData, "IsFavorite"))
            song.starred = nowLocal();
        // A song marked as played but without a count is taken as played once; a count of 3 stays
        // 3.
        if (song.playCount == 0 && json::isTrue(*userData, "Played"))
            song.playCount = 1;
        song.lastPlayTime = parseLocalDateTime(json::rawText(*userData, "LastPlayedDate"));
    }
    embyNamesAndIds(map, "ArtistItems", song.artists, song.artistIds);
    song.album = json::textOr(map, "Album");
    song.albumId = json::textOr(map, "AlbumId");
    // Taken here to keep the reading order, though it is needed only once the song turns out to
    // have no picture of its own.
    const auto albumImageTag = json::field(map, "AlbumPrimaryImageTag");
    embyNamesAndIds(map, "AlbumArtists", song.albumArtists, song.albumArtistIds);
    const auto tag = primaryImageTag(map);
    // The cover id has two forms: the song's own image tag alone, or the album's id and image tag
    // joined by a comma. Album "7" with tag "ab" gives "7,ab", so code that uses the id must
    // handle both.
    song.coverArtId = tag ? *tag : json::anyText(json::field(map, "AlbumId")) + u',' + json::anyText(albumImageTag);

    std::optional<JsonReplyFields> source;
    // Only the first source counts. The size test must come before value_unsafe(), which does not
    // check that an element was found.
    if (const auto sources = json::optArray(map, "MediaSources"); sources && sources->size() > 0)
        source = json::asObject(sources->at(0).value_unsafe(), "MediaSources");
    QString mediaSourceId;
    if (source) {
        mediaSourceId = json::textOr(*source, "Id");
        song.path = json::optText(*source, "Path");
        song.suffix = json::textOr(*source, "Container");
        song.size = json::intOr(*source, "Size", 0);
        // Rounded up to whole thousands: 320000 gives 320 and 191001 gives 192, so a small rate
        // above zero does not become 0.
        song.bitRate = divideRoundingUp(json::intOr(*source, "Bitrate", 0), 1000);
        // Lyrics come either embedded in a subtitle stream titled "Lyrics" or as an
        // LRC subtitle stream whose index the lyrics request needs.
        std::optional<QString> lyricText;
        std::optional<QString> lyricIndex;
        if (const auto streams = json::optArray(*source, "MediaStreams")) {
            for (JsonValue streamValue : *streams) {
                JsonReplyFields stream = json::asObject(streamValue, "MediaStreams");
                const auto codec = json::optText(stream, "Codec");
                const auto title = json::optText(stream, "Title");
                const auto type = json::optText(stream, "Type");
                const auto index = json::field(stream, "Index");
                // An absent type compares unequal to the text, so a stream without one is skipped
                // as well.
                if (type != QStringLiteral("Subtitle"))
                    continue;
                // The title is tested first, so an LRC stream titled "Lyrics" gives its text and
                // no index. Of several matching streams the last one wins, even when its
                // "Extradata" is absent and clears text found earlier.
                if (title == QStringLiteral("Lyrics"))
                    lyricText = json::optText(stream, "Extradata");
                else if (codec == QStringLiteral("lrc"))
                    lyricIndex = json::anyText(index);
            }
        }
        song.lyric = lyricText;
        // The index travels inside the media source id: source "abc" with lyric stream 3 becomes
        // "abc,3". Without an LRC stream the id stays plain.
        if (lyricIndex)
            mediaSourceId += u',' + *lyricIndex;
    } else {
        song.suffix = QString();
    }
    song.mediaSourceId = mediaSourceId;
    computeSortKeys(song);
    return song;
}

namespace {

// Fills what albums of both servers have in common. The caller still has to set coverArtId, whose
// rule differs between the servers, and then compute the sort keys.
Album embyFamilyAlbum(JsonReplyFields& map, const QString& sectionId, const QString& serverId, MusicServerType kind)
{
    Album album = newAlbum(kind, serverId, sectionId);
    album.id = json::textOr(map, "Id");
    album.title = json::textOr(map, "Name");
    embyNamesAndIds(map, "ArtistItems", album.artists, album.artistIds);
    embyNamesAndIds(map, "AlbumArtists", album.albumArtists, album.albumArtistIds);
    album.year = json::optInt(map, "ProductionYear");
    album.duration = embyDuration(map);
    album.createdTime = orNow(parseLocalDateTime(json::rawText(map, "DateCreated")));
    album.songCount = json::intOr(map, "ChildCount", 0);
    if (isFavourite(map))
        album.starred = nowLocal();
    return album;
}

} // namespace

Album embyAlbumFromJson(JsonValue item, const QString& sectionId, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "item");
    Album album = embyFamilyAlbum(map, sectionId, serverId, MusicServerType::emby);
    const auto tag = primaryImageTag(map);
    // The same two forms as for songs, but the fallback pair comes from the album's
    // "PrimaryImageItemId" and "PrimaryImageTag".
    album.coverArtId =
        tag ? *tag : json::anyText(map, "PrimaryImageItemId") + u',' + json::anyText(map, "PrimaryImageTag");
    computeAlbumSortKeys(album);
    return album;
}

Album jellyfinAlbumFromJson(JsonValue item, const QString& sectionId, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "item");
    Album album = embyFamilyAlbum(map, sectionId, serverId, MusicServerType::jellyfin);
    // The cover goes by the album's own id. It is demanded here although embyFamilyAlbum read it
    // leniently, so a Jellyfin album needs an "Id" where an Emby album does not.
    album.coverArtId = json::requiredText(map, "Id");
    computeAlbumSortKeys(album);
    return album;
}

Artist embyArtistFromJson(JsonValue item, const QString& sectionId, const QString& serverId, bool isEmby)
{
    JsonReplyFields map = json::asObject(item, "item");
    Artist artist = newArtist(embyKind(isEmby), serverId, sectionId);
    const auto name = json::optText(map, "Name");
    artist.indexType = indexLetter(name);
    artist.itemId = json::textOr(map, "Id");
    artist.name = json::requiredText(map, "Name");
    artist.biography = json::optText(map, "Overview");
    artist.albumCount = json::intOr(map, "AlbumCount", 0);
    artist.songCount = json::intOr(map, "SongCount", 0);
    artist.playCount = 0;
    if (isFavourite(map))
        artist.starred = nowLocal();
    return artist;
}

Playlist embyPlaylistOf(JsonValue item, const QString& owner, const QString& sectionId, const QString& serverId,
                        bool isEmby)
{
    JsonReplyFields map = json::asObject(item, "item");
    Playlist playlist = newPlaylist(embyKind(isEmby), serverId, sectionId);
    playlist.owner = owner;
    playlist.duration = embyDuration(map);
    playlist.itemId = json::textOr(map, "Id");
    playlist.name = json::textOr(map, "Name");
    playlist.coverArtId = primaryImageTag(map);
    playlist.songCount = json::intOr(map, "ChildCount", 0);
    playlist.createTime = orNow(parseLocalDateTime(json::rawText(map, "DateCreated")));
    playlist.updateTime = orNow(parseLocalDateTime(json::rawText(map, "DateLastSaved")));
    playlist.isPublic = false;
    return playlist;
}

namespace {

template <typename T, typename Reader>
ItemsRead<T> readEmbyItems(JsonValue items, Reader reader)
{
    return readJsonItems<T>(items, "Items", reader, {"Id"});
}

} // namespace

ItemsRead<Song> readEmbySongs(JsonValue items, const QString& sectionId, const QString& serverId, bool isEmby)
{
    return readEmbyItems<Song>(items, [&](JsonValue v) { return embySongFromJson(v, sectionId, serverId, isEmby); });
}

ItemsRead<Album> readEmbyAlbums(JsonValue items, const QString& sectionId, const QString& serverId, bool isEmby)
{
    return readEmbyItems<Album>(items, [&](JsonValue v) {
        // Albums are the one kind with a reader for each server; the other kinds pass isEmby on.
        return isEmby ? embyAlbumFromJson(v, sectionId, serverId) : jellyfinAlbumFromJson(v, sectionId, serverId);
    });
}

ItemsRead<Artist> readEmbyArtists(JsonValue items, const QString& sectionId, const QString& serverId, bool isEmby)
{
    return readEmbyItems<Artist>(items,
                                [&](JsonValue v) { return embyArtistFromJson(v, sectionId, serverId, isEmby); });
}

ItemsRead<Playlist> readEmbyPlaylists(JsonValue items, const QString& owner, const QString& sectionId,
                                      const QString& serverId, bool isEmby)
{
    return readEmbyItems<Playlist>(
        items, [&](JsonValue v) { return embyPlaylistOf(v, owner, sectionId, serverId, isEmby); });
}

MSSection sectionFromEmbyView(JsonValue view)
{
    JsonReplyFields map = json::asObject(view, "view");
    MSSection section;
    section.key = json::textOr(map, "Id");
    section.type = json::textOr(map, "CollectionType");
    section.title = json::textOr(map, "Name");
    section.refreshing = false;
    // The time of this reading, so it moves on whenever the views are read again.
    section.scannedAt = nowLocal();
    return section;
}

namespace {

// Writes ticks as minutes, seconds and milliseconds, with 10000 ticks to the millisecond. For
// example, 754560000 ticks are 75456 ms, which splits into 1 minute, 15 seconds and 456 ms:
// "01:15.456". Ticks must not be negative, as the remainders would be negative too; linesToLrc
// sees to that.
QString ticksAsLrcTime(qint64 ticks)
{
    const qint64 ms = ticks / 10000;
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms / 1000) % 60;
    return QStringLiteral("%1:%2.%3")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Serves both lyric replies, which differ in the name of the list and the key of the start time
// but share "Text" and the tick unit. A start of 0 is valid and gives "[00:00.000] " before the
// text; a line without a start goes out as bare text. Line order is kept as sent, and an empty
// list gives an empty string.
QString linesToLrc(JsonValue list, std::string_view listName, std::string_view startKey)
{
    QStringList lines;
    for (JsonValue entry : json::asArray(list, listName)) {
        JsonReplyFields map = json::asObject(entry, listName);
        const std::optional<qint64> start = json::optInt(map, startKey);
        const QString text = json::textOr(map, "Text");
        // A negative start is no time a line can have: the line keeps its text alone.
        lines.append(start && *start >= 0 ? u'[' + ticksAsLrcTime(*start) + QStringLiteral("] ") + text : text);
    }
    return lines.join(u'\n');
}

} // namespace

QString trackEventsToLrc(JsonValue events) { return linesToLrc(events, "TrackEvents", "StartPositionTicks"); }

QString lyricLinesToLrc(JsonValue lines) { return linesToLrc(lines, "Lyrics", "Start"); }

} // namespace vantelo
