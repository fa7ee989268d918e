/*
 * Answers a media browser's item requests (lists, single items, playlists, lyrics) from the
 * in-memory library, in a Jellyfin or an Emby flavour chosen by the server's m_jellyfinIds. An
 * object is bound to one request: the constructor turns the query into a map with lower-case keys,
 * and the list methods read their filters, sort keys and page window from it. They collect
 * pointers into the library, sort them and pass them to pageOf(), which has the JSON written for
 * the requested window. Ids are translated at the edges, by wireId() on the way out and
 * libraryId() on the way in.
 */
#include "fakes/FakeMediaBrowserItems.h"

#include "fakes/JsonText.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace vantelo::test {

namespace {

using Json = nlohmann::ordered_json;

// A tick is 100 nanoseconds. The type has to be 64 bits wide: a song of 215 seconds is 2150000000
// ticks, more than a 32-bit int holds.
constexpr qint64 kTicksPerSecond = 10'000'000;

FakeReply jsonText(const QByteArray& body, int status = 200) { return FakeReply::json(body, status); }

// Gives -1, 0 or 1 using nothing but operator<, so it serves strings, numbers and dates alike. The
// 0 for equal values is what lets a sort move on to its next key.
template<typename T>
int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Songs that were never played count as 0 and so come before those played since 1970 in ascending
// order.
qint64 stamp(const std::optional<QDateTime>& time) { return time ? time->toMSecsSinceEpoch() : 0; }

// Joins texts that are already valid JSON; nothing is escaped here. An empty list gives "[]".
QByteArray listText(const QList<QByteArray>& items)
{
    QByteArray text = "[";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            text += ',';
        text += items[i];
    }
    return text + ']';
}

} // namespace

FakeMediaBrowserItems::FakeMediaBrowserItems(FakeMediaBrowserServer& server, const RecordedRequest& request, QString user)
    : m_server(server), m_library(server.m_library), m_request(request), m_user(std::move(user))
{
    // Keys are stored in lower case because clients may spell them in different ways ("ParentId",
    // "parentId"). If a key comes twice, the later value replaces the earlier one.
    for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded))
        m_params.insert(key.toLower(), value);
    // Has to follow the loop, since param() reads the map filled there.
    m_fields = param(QStringLiteral("fields")).split(u',', Qt::SkipEmptyParts);
}

// Works on a bare request, without the map of an instance. It keeps scanning after a match so that
// the last duplicate wins, as in the constructor.
QString FakeMediaBrowserItems::queryValue(const RecordedRequest& request, const QString& key)
{
    QString found;
    for (const auto& [name, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            found = value;
    }
    return found;
}

// The key must be given in lower case, as the constructor stores it; "ParentId" would find
// nothing. A missing parameter gives an empty string, which the filters take as not set.
QString FakeMediaBrowserItems::param(const QString& key) const { return m_params.value(key); }

bool FakeMediaBrowserItems::wantsField(const char* field) const
{
    return m_fields.contains(QLatin1String(field), Qt::CaseInsensitive);
}

// The id is computed from the name, so there is no table to keep: filters compute it again for
// each album and compare. The Jellyfin form is the full 32 hex digits; the other is "g" and the
// first 6.
QString FakeMediaBrowserItems::genreId(const QString& genre) const
{
    const QByteArray hash = QCryptographicHash::hash(genre.toUtf8(), QCryptographicHash::Md5).toHex();
    return m_server.m_jellyfinIds ? QString::fromLatin1(hash) : QStringLiteral("g") + QString::fromLatin1(hash.left(6));
}

// ---- item JSON

QByteArray FakeMediaBrowserItems::namedList(const QList<std::pair<QString, QString>>& references) const
{
    QList<QByteArray> items;
    for (const auto& [name, id] : references)
        items.append(JsonObjectText().text("Name", name).text("Id", id).done());
    return listText(items);
}

// Optional fields appear when the request named them in "fields". `entryId` is given for songs
// listed as playlist entries and tells two entries of the same song apart.
QByteArray FakeMediaBrowserItems::songJson(const FakeSubsonicSong& song, const QString& entryId) const
{
    const FakeSubsonicAlbum* album = std::as_const(m_library).album(song.albumId);
    const FakeSubsonicArtist* artist = m_library.artistOfSong(song);
    const QString songId = m_server.wireId(song.id);
    // A song without a known artist gets empty lists instead of a failed lookup. The same list
    // serves as "ArtistItems" and "AlbumArtists" below.
    const QList<std::pair<QString, QString>> artists =
        artist ? QList<std::pair<QString, QString>>{{artist->name, m_server.wireId(artist->id)}}
               : QList<std::pair<QString, QString>>();
    JsonObjectText item;
    item.text("Name", song.title).text("Id", songId);
    if (wantsField("CanDelete"))
        item.boolean("CanDelete", true);
    if (wantsField("DateCreated"))
        item.date("DateCreated", song.created);
    if (!entryId.isEmpty())
        item.text("PlaylistItemId", entryId);
    item.number("RunTimeTicks", qint64(song.duration) * kTicksPerSecond);
    // An unknown year is left out of the object, not sent as 0.
    if (album && album->year)
        item.number("ProductionYear", *album->year);
    item.number("IndexNumber", song.track).number("ParentIndexNumber", song.discNumber);
    item.text("Type", QStringLiteral("Audio"));
    JsonObjectText userData;
    // The library stores the time a song was starred; having one at all makes it a favourite.
    // "Played" follows from the count, while the date below depends on song.played alone.
    userData.number("PlayCount", song.playCount).boolean("IsFavorite", song.starred.has_value());
    userData.boolean("Played", song.playCount > 0);
    if (song.played)
        userData.date("LastPlayedDate", *song.played);
    item.raw("UserData", userData.done());
    item.raw("ArtistItems", namedList(artists));
    item.text("Album", album ? album->name : QString());
    item.text("AlbumId", album ? m_server.wireId(album->id) : QString());
    item.text("AlbumPrimaryImageTag", QStringLiteral("tag-") + song.albumId);
    item.raw("AlbumArtists", namedList(artists));
    item.raw("ImageTags", "{}");
    if (wantsField("SortName"))
        item.text("SortName", song.title.toLower());
    if (wantsField("MediaSources")) {
        // In the Jellyfin flavour the source shares the song's id; in the other a song "s1" gets
        // "mediasource_s1".
        const QString sourceId = m_server.m_jellyfinIds ? songId : QStringLiteral("mediasource_") + songId;
        QList<QByteArray> streams = {JsonObjectText()
                                         .text("Codec", song.suffix)
                                         .text("Type", QStringLiteral("Audio"))
                                         .number("Index", 0)
                                         .done()};
        // Outside the Jellyfin flavour, lyrics show up as a subtitle stream at index 1, after the
        // audio stream at 0. Songs without lyrics list the audio stream alone.
        if (!m_server.m_jellyfinIds && !song.lyrics.isEmpty())
            streams.append(JsonObjectText()
                               .text("Codec", QStringLiteral("lrc"))
                               .text("Type", QStringLiteral("Subtitle"))
                               .number("Index", 1)
                               .done());
        // The size is the real length of the audio bytes held in memory. The bit rate is
        // multiplied by 1000, so 320 is sent as 320000.
        const QByteArray source = JsonObjectText()
                                      .text("Id", sourceId)
                                      .text("Path", QStringLiteral("/music/") + song.id + u'.' + song.suffix)
                                      .text("Container", song.suffix)
                                      .number("Size", song.audio.size())
                                      .number("Bitrate", qint64(song.bitRate) * 1000)
                                      .raw("MediaStreams", listText(streams))
                                      .done();
        item.raw("MediaSources", listText({source}));
    }
    item.text("MediaType", QStringLiteral("Audio"));
    return item.done();
}

QByteArray FakeMediaBrowserItems::albumJson(const FakeSubsonicAlbum& album) const
{
    const FakeSubsonicArtist* artist = std::as_const(m_library).artist(album.artistId);
    const QList<std::pair<QString, QString>> artists =
        artist ? QList<std::pair<QString, QString>>{{artist->name, m_server.wireId(artist->id)}}
               : QList<std::pair<QString, QString>>();
    // Running time and child count come from the songs, so they follow changes to the library:
    // songs of 180 and 200 seconds make 380 seconds, sent as 3800000000 ticks.
    const QList<const FakeSubsonicSong*> songs = m_library.songsOfAlbum(album.id);
    qint64 seconds = 0;
    for (const FakeSubsonicSong* song : songs)
        seconds += song->duration;
    JsonObjectText item;
    item.text("Id", m_server.wireId(album.id)).text("Name", album.name);
    if (wantsField("SortName"))
        item.text("SortName", album.name.toLower());
    item.raw("ArtistItems", namedList(artists)).raw("AlbumArtists", namedList(artists));
    if (album.year)
        item.number("ProductionYear", *album.year);
    item.number("RunTimeTicks", seconds * kTicksPerSecond);
    if (wantsField("DateCreated"))
        item.date("DateCreated", album.created);
    if (wantsField("ChildCount"))
        item.number("ChildCount", songs.size());
    item.raw("UserData", JsonObjectText().boolean("IsFavorite", album.starred.has_value()).done());
    item.raw("ImageTags", JsonObjectText().text("Primary", QStringLiteral("tag-") + album.id).done());
    item.text("Type", QStringLiteral("MusicAlbum")).boolean("IsFolder", true);
    return item.done();
}

QByteArray FakeMediaBrowserItems::artistJson(const FakeSubsonicArtist& artist) const
{
    JsonObjectText item;
    item.text("Name", artist.name).text("Id", m_server.wireId(artist.id));
    // Without a biography the member is missing, so a client can tell that there is none.
    if (!artist.biography.isEmpty())
        item.text("Overview", artist.biography);
    if (wantsField("SortName"))
        item.text("SortName", artist.name.toLower());
    item.raw("UserData", JsonObjectText().boolean("IsFavorite", artist.starred.has_value()).done());
    item.text("Type", QStringLiteral("MusicArtist"));
    return item.done();
}

QByteArray FakeMediaBrowserItems::playlistJson(const FakeSubsonicPlaylist& playlist) const
{
    qint64 seconds = 0;
    // A song listed twice counts twice. An entry whose song is no longer in the library adds no
    // time, though "ChildCount" below still counts it.
    for (const QString& id : playlist.entries) {
        if (const FakeSubsonicSong* song = std::as_const(m_library).song(id))
            seconds += song->duration;
    }
    JsonObjectText item;
    item.number("RunTimeTicks", seconds * kTicksPerSecond);
    item.text("Id", m_server.wireId(playlist.id)).text("Name", playlist.name);
    item.raw("ImageTags", "{}");
    if (wantsField("ChildCount"))
        item.number("ChildCount", playlist.entries.size());
    if (wantsField("DateCreated"))
        item.date("DateCreated", playlist.created);
    if (wantsField("CanDelete"))
        item.boolean("CanDelete", true);
    item.text("Type", QStringLiteral("Playlist")).text("MediaType", QStringLiteral("Audio"));
    item.boolean("IsFolder", true);
    return item.done();
}

// The id goes out as it is, without wireId(), because itemList() compares a parent id directly
// with folderId and looks for the "dir-" prefix.
QByteArray FakeMediaBrowserItems::folderJson(const FakeSubsonicFolder& folder) const
{
    return JsonObjectText()
        .text("Name", folder.name)
        .text("Id", folder.id)
        .text("Type", QStringLiteral("Folder"))
        .boolean("IsFolder", true)
        .done();
}

// ---- pages

FakeReply FakeMediaBrowserItems::page(const QList<QByteArray>& all) const
{
    // Text that is not a number reads as 0, and negative values are raised to 0.
    const qsizetype start = std::max<qsizetype>(0, param(QStringLiteral("startindex")).toLongLong());
    const QString limitText = param(QStringLiteral("limit"));
    // No limit means everything, whereas a limit of 0 gives an empty window that still carries the
    // total.
    const qsizetype limit = limitText.isEmpty() ? all.size() : std::max<qsizetype>(0, limitText.toLongLong());
    const QList<QByteArray> window = start >= all.size() ? QList<QByteArray>() : all.mid(start, limit);
    QByteArray body = "{\"Items\":" + listText(window);
    // The total counts the whole list, not the window: of 5 items, start 3 and limit 10 return two
    // and report 5.
    body += ",\"TotalRecordCount\":" + QByteArray::number(all.size());
    body += ",\"StartIndex\":" + QByteArray::number(start) + '}';
    return jsonText(body);
}

// Takes pointers and calls `write` for the items inside the window, so a page of 100 from 50000
// songs builds 100 texts. The window rules and the envelope have to stay the same as in page().
template<typename T, typename Write>
FakeReply FakeMediaBrowserItems::pageOf(const QList<const T*>& all, Write write) const
{
    const qsizetype start = std::max<qsizetype>(0, param(QStringLiteral("startindex")).toLongLong());
    const QString limitText = param(QStringLiteral("limit"));
    const qsizetype limit = limitText.isEmpty() ? all.size() : std::max<qsizetype>(0, limitText.toLongLong());
    QList<QByteArray> window;
    for (qsizetype i = start; i < all.size() && i < start + limit; ++i)
        window.append(write(*all[i]));
    QByteArray body = "{\"Items\":" + listText(window);
    body += ",\"TotalRecordCount\":" + QByteArray::number(all.size());
    body += ",\"StartIndex\":" + QByteArray::number(start) + '}';
    return jsonText(body);
}

// An empty search term matches every name, so callers need no test of their own.
bool FakeMediaBrowserItems::matchesText(const QString& name) const
{
    const QString term = param(QStringLiteral("searchterm"));
    return term.isEmpty() || name.contains(term, Qt::CaseInsensitive);
}

FakeReply FakeMediaBrowserItems::viewList() const
{
    QList<QByteArray> items;
    for (const FakeMediaBrowserView& view : m_server.m_views) {
        JsonObjectText item;
        item.text("Name", view.name).text("Id", view.id);
        // A view without a collection type leaves the member out instead of sending an empty
        // string.
        if (!view.collectionType.isEmpty())
            item.text("CollectionType", view.collectionType);
        items.append(item.text("Type", QStringLiteral("CollectionFolder")).done());
    }
    return page(items);
}

// Applies the request's filters to one album's songs or to the whole library. A parent that is not
// an album does not narrow the result: all songs are then candidates, and itemList() clears the
// list for such parents. The pointers lead into m_library.songs and hold until that list changes.
QList<const FakeSubsonicSong*> FakeMediaBrowserItems::matchingSongs(const QString& parentId)
{
    const QString albumId = parentId.isEmpty() ? QString() : m_server.libraryId(parentId);
    const bool byAlbum = !albumId.isEmpty() && std::as_const(m_library).album(albumId);
    const QString artistIds = param(QStringLiteral("artistids"));
    const QString genreIds = param(QStringLiteral("genreids"));
    const QString favourite = param(QStringLiteral("isfavorite"));
    const QStringList years = param(QStringLiteral("years")).split(u',', Qt::SkipEmptyParts);
    QList<const FakeSubsonicSong*> found;
    // The lambda is called on the spot so that the list can be const whichever way it is filled.
    const QList<const FakeSubsonicSong*> candidates = byAlbum ? m_library.songsOfAlbum(albumId) : [&] {
        QList<const FakeSubsonicSong*> all;
        all.reserve(m_library.songs.size());
        for (const FakeSubsonicSong& song : m_library.songs)
            all.append(&song);
        return all;
    }();
    const bool byText = !param(QStringLiteral("searchterm")).isEmpty();
    // Artist, genre and year are checked on the album, which costs a lookup per song; without
    // these filters the loop skips it.
    const bool byAlbumFields = !artistIds.isEmpty() || !genreIds.isEmpty() || !years.isEmpty();
    for (const FakeSubsonicSong* song : candidates) {
        if (byText && !matchesText(song->title))
            continue;
        // No parameter means no filter. "true" keeps starred songs; any other value, such as
        // "false", keeps those not starred.
        if (!favourite.isEmpty() && song->starred.has_value() != (favourite == QStringLiteral("true")))
            continue;
        if (!byAlbumFields) {
            found.append(song);
            continue;
        }
        // Values within one parameter are alternatives, while different parameters must all match:
        // years "1999,2001" with a genre keeps songs of that genre from either year. A song
        // without a known album fails each of these filters.
        const FakeSubsonicAlbum* album = std::as_const(m_library).album(song->albumId);
        if (!artistIds.isEmpty() && !(album && artistIds.split(u',').contains(m_server.wireId(album->artistId))))
            continue;
        if (!genreIds.isEmpty() && !(album && genreIds.split(u',').contains(genreId(album->genre))))
            continue;
        if (!years.isEmpty() && !(album && album->year && years.contains(QString::number(*album->year))))
            continue;
        found.append(song);
    }
    return found;
}

namespace {

using SongOrder = std::function<int(const FakeSubsonicLibrary&, const FakeSubsonicSong&, const FakeSubsonicSong&)>;

// Maps lower-case sort keys to comparisons that return a negative number, 0 or a positive number.
// Direction is not handled here; itemList() applies it to the result. A new key must be entered in
// lower case, since sortKeys() converts the request's names.
const std::map<QString, SongOrder>& songOrders()
{
    using L = const FakeSubsonicLibrary&;
    using S = const FakeSubsonicSong&;
    // Static, so the lambdas in the table can use it without a capture.
    static const auto albumName = [](L library, S song) {
        const FakeSubsonicAlbum* album = library.album(song.albumId);
        return album ? album->name : QString();
    };
    // A missing album or year counts as 0 and comes first in ascending order.
    static const auto year = [](L library, S song) {
        const FakeSubsonicAlbum* album = library.album(song.albumId);
        return album ? album->year.value_or(0) : 0;
    };
    static const std::map<QString, SongOrder> orders = {
        // Case-insensitive without copies: every page request sorts the whole library.
        {QStringLiteral("sortname"), [](L, S a, S b) { return a.title.compare(b.title, Qt::CaseInsensitive); }},
        {QStringLiteral("name"), [](L, S a, S b) { return compareValues(a.title, b.title); }},
        {QStringLiteral("datecreated"), [](L, S a, S b) { return compareValues(a.created, b.created); }},
        {QStringLiteral("album"),
         [](L library, S a, S b) { return compareValues(albumName(library, a), albumName(library, b)); }},
        {QStringLiteral("artist"),
         [](L library, S a, S b) {
             // A song without an artist compares as an empty name, ahead of all the named ones.
             const FakeSubsonicArtist* x = library.artistOfSong(a);
             const FakeSubsonicArtist* y = library.artistOfSong(b);
             return compareValues(x ? x->name : QString(), y ? y->name : QString());
         }},
        {QStringLiteral("premieredate"), [](L library, S a, S b) { return compareValues(year(library, a), year(library, b)); }},
        {QStringLiteral("productionyear"), [](L library, S a, S b) { return compareValues(year(library, a), year(library, b)); }},
        {QStringLiteral("dateplayed"), [](L, S a, S b) { return compareValues(stamp(a.played), stamp(b.played)); }},
        {QStringLiteral("playcount"), [](L, S a, S b) { return compareValues(a.playCount, b.playCount); }},
        {QStringLiteral("communityrating"), [](L, S a, S b) { return compareValues(a.userRating, b.userRating); }},
        {QStringLiteral("parentindexnumber"), [](L, S a, S b) { return compareValues(a.discNumber, b.discNumber); }},
        {QStringLiteral("indexnumber"), [](L, S a, S b) { return compareValues(a.track, b.track); }},
    };
    return orders;
}

// The sort keys of a request that the fake knows, in order; "Random" shuffles.
QStringList sortKeys(const QString& sortBy)
{
    // Names without a comparison stay in this list; itemList() drops them when it looks them up.
    // "Album, SortName" becomes "album" and "sortname".
    QStringList keys;
    for (const QString& key : sortBy.split(u',', Qt::SkipEmptyParts))
        keys.append(key.trimmed().toLower());
    return keys;
}

} // namespace

// The branches are tried in order and the first that fits answers: a playlist's entries, albums,
// playlists, browsing by folder, then songs. A request for several types thus gets just one kind,
// with albums ahead of playlists and songs.
FakeReply FakeMediaBrowserItems::itemList()
{
    const QString parentId = param(QStringLiteral("parentid"));
    const QStringList types = param(QStringLiteral("includeitemtypes")).split(u',', Qt::SkipEmptyParts);
    const QStringList keys = sortKeys(param(QStringLiteral("sortby")));
    // Testing the prefix accepts both "Desc" and "Descending". The one direction holds for all
    // sort keys.
    const bool descending = param(QStringLiteral("sortorder")).startsWith(QStringLiteral("Desc"), Qt::CaseInsensitive);
    const bool isView = std::any_of(m_server.m_views.begin(), m_server.m_views.end(),
                                    [&](const FakeMediaBrowserView& view) { return view.id == parentId; });
    // Without a type filter, a playlist as parent means its entries in playlist order.
    if (!parentId.isEmpty() && m_library.playlist(m_server.libraryId(parentId)) && types.isEmpty())
        return playlistEntries(m_server.libraryId(parentId));

    if (types.contains(QStringLiteral("MusicAlbum"), Qt::CaseInsensitive)) {
        QList<const FakeSubsonicAlbum*> albums = matchingAlbums();
        // The first key that differs decides. Descending turns the comparison round instead of
        // reversing the list, and equal albums return false both ways, as std::stable_sort
        // requires, so ties keep the library's order in either direction.
        const auto order = [&](const FakeSubsonicAlbum* a, const FakeSubsonicAlbum* b) {
            for (const QString& key : keys) {
                int c = 0;
                if (key == QStringLiteral("sortname") || key == QStringLiteral("name"))
                    c = compareValues(a->name.toLower(), b->name.toLower());
                else if (key == QStringLiteral("datecreated"))
                    c = compareValues(a->created, b->created);
                else if (key == QStringLiteral("productionyear") || key == QStringLiteral("premieredate"))
                    c = compareValues(a->year.value_or(0), b->year.value_or(0));
                if (c)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        };
        std::stable_sort(albums.begin(), albums.end(), order);
        // Comes after the sort, so "random" overrides the other keys wherever it stands in the
        // list.
        if (keys.contains(QStringLiteral("random")))
            std::shuffle(albums.begin(), albums.end(), *QRandomGenerator::global());
        return pageOf(albums, [this](const FakeSubsonicAlbum& album) { return albumJson(album); });
    }
    // Playlists are sorted by name whatever "SortBy" says; the search term is the one filter
    // applied.
    if (types.contains(QStringLiteral("Playlist"), Qt::CaseInsensitive)) {
        QList<const FakeSubsonicPlaylist*> playlists;
        for (const FakeSubsonicPlaylist& playlist : m_library.playlists) {
            if (matchesText(playlist.name))
                playlists.append(&playlist);
        }
        std::stable_sort(playlists.begin(), playlists.end(), [](const auto* a, const auto* b) {
            return a->name.toLower() < b->name.toLower();
        });
        return pageOf(playlists, [this](const FakeSubsonicPlaylist& playlist) { return playlistJson(playlist); });
    }
    // Folder ids are recognised by their "dir-" prefix. With a type filter this step is skipped,
    // so asking for audio below a view lists its songs and not its folders.
    if (types.isEmpty() && (isView || parentId.startsWith(QStringLiteral("dir-")))) {
        // Browsing: a library's folders, then a folder's songs.
        QList<QByteArray> entries;
        if (isView) {
            for (const FakeSubsonicFolder& folder : m_library.folders)
                entries.append(folderJson(folder));
        } else {
            for (const FakeSubsonicSong& song : m_library.songs) {
                if (song.folderId == parentId)
                    entries.append(songJson(song));
            }
        }
        return page(entries);
    }
    // Types this fake does not list, such as films, get an empty page with a total of 0 and not an
    // error.
    if (!types.isEmpty() && !types.contains(QStringLiteral("Audio"), Qt::CaseInsensitive))
        return page({});

    // A view stands for the whole library, so its id is not passed on as a parent.
    QList<const FakeSubsonicSong*> songs = matchingSongs(isView ? QString() : parentId);
    // matchingSongs() falls back to all songs when the parent is not an album. Without this, an
    // unknown id or an artist's id would list the entire library.
    if (!parentId.isEmpty() && !isView && !std::as_const(m_library).album(m_server.libraryId(parentId)))
        songs.clear();
    QList<SongOrder> orders;
    for (const QString& key : keys) {
        const auto found = songOrders().find(key);
        // Skips names without a comparison, "random" among them. If none is left, the songs keep
        // the library's order.
        if (found != songOrders().end())
            orders.append(found->second);
    }
    if (!orders.isEmpty()) {
        const FakeSubsonicLibrary& library = m_library;
        const auto sort = [&](QList<const FakeSubsonicSong*>& list) {
            std::stable_sort(list.begin(), list.end(), [&](const FakeSubsonicSong* a, const FakeSubsonicSong* b) {
                for (const SongOrder& order : orders) {
                    if (const int c = order(library, *a, *b))
                        return descending ? c > 0 : c < 0;
                }
                return false;
            });
        };
        // The whole library comes from the kept order; a filtered part is small enough to sort.
        if (songs.size() == m_library.songs.size())
            songs = m_server.songOrder(keys.join(u',') + (descending ? QStringLiteral("|desc") : QStringLiteral("|asc")), sort);
        else
            sort(songs);
    }
    // `songs` is a list of its own: shuffling detaches it from shared data, so an order kept by
    // the server is not disturbed.
    if (keys.contains(QStringLiteral("random")))
        std::shuffle(songs.begin(), songs.end(), *QRandomGenerator::global());
    return pageOf(songs, [this](const FakeSubsonicSong& song) { return songJson(song); });
}

// Uses the same parameters as matchingSongs(), read from the album itself, so a starred song does
// not make its album a favourite. Albums without a year fail a year filter. The result is in
// library order until itemList() sorts it.
QList<const FakeSubsonicAlbum*> FakeMediaBrowserItems::matchingAlbums()
{
    const QString artistIds = param(QStringLiteral("artistids"));
    const QString genreIds = param(QStringLiteral("genreids"));
    const QString favourite = param(QStringLiteral("isfavorite"));
    const QStringList years = param(QStringLiteral("years")).split(u',', Qt::SkipEmptyParts);
    QList<const FakeSubsonicAlbum*> found;
    for (const FakeSubsonicAlbum& album : m_library.albums) {
        if (!matchesText(album.name))
            continue;
        if (!favourite.isEmpty() && album.starred.has_value() != (favourite == QStringLiteral("true")))
            continue;
        if (!artistIds.isEmpty() && !artistIds.split(u',').contains(m_server.wireId(album.artistId)))
            continue;
        if (!genreIds.isEmpty() && !genreIds.split(u',').contains(genreId(album.genre)))
            continue;
        if (!years.isEmpty() && !(album.year && years.contains(QString::number(*album.year))))
            continue;
        found.append(&album);
    }
    return found;
}

FakeReply FakeMediaBrowserItems::singleItem(const QString& wireId)
{
    // A single item comes with every field.
    m_fields = {QStringLiteral("DateCreated"), QStringLiteral("SortName"), QStringLiteral("MediaSources"),
                QStringLiteral("ChildCount"), QStringLiteral("CanDelete")};
    // The id alone doesn't say what it names, so the kinds are tried in turn and the first hit
    // answers. Genre and folder ids are not looked up and end in the 404.
    const QString id = m_server.libraryId(wireId);
    if (const FakeSubsonicSong* song = std::as_const(m_library).song(id))
        return jsonText(songJson(*song));
    if (const FakeSubsonicAlbum* album = std::as_const(m_library).album(id))
        return jsonText(albumJson(*album));
    if (const FakeSubsonicArtist* artist = std::as_const(m_library).artist(id))
        return jsonText(artistJson(*artist));
    if (const FakeSubsonicPlaylist* playlist = m_library.playlist(id))
        return jsonText(playlistJson(*playlist));
    return FakeReply::statusOnly(404);
}

// Filters by name, favourite and genre, then sorts by name without regard to case; sort parameters
// are not read here.
FakeReply FakeMediaBrowserItems::artistList()
{
    const QString favourite = param(QStringLiteral("isfavorite"));
    const QString genreIds = param(QStringLiteral("genreids"));
    QList<const FakeSubsonicArtist*> artists;
    for (const FakeSubsonicArtist& artist : m_library.artists) {
        if (!matchesText(artist.name))
            continue;
        if (!favourite.isEmpty() && artist.starred.has_value() != (favourite == QStringLiteral("true")))
            continue;
        if (!genreIds.isEmpty()) {
            // Artists carry no genre of their own, so one album in a requested genre is enough. An
            // artist without albums is dropped, because none_of is true for an empty list.
            const auto albums = m_library.albumsOfArtist(artist.id);
            if (std::none_of(albums.begin(), albums.end(), [&](const FakeSubsonicAlbum* album) {
                    return genreIds.split(u',').contains(genreId(album->genre));
                }))
                continue;
        }
        artists.append(&artist);
    }
    std::stable_sort(artists.begin(), artists.end(),
                     [](const auto* a, const auto* b) { return a->name.toLower() < b->name.toLower(); });
    return pageOf(artists, [this](const FakeSubsonicArtist& artist) { return artistJson(artist); });
}

FakeReply FakeMediaBrowserItems::genreList()
{
    // Genres exist just as names on albums, so the list is gathered from there, without empty
    // names and duplicates. The sort is case-sensitive: "Zydeco" comes before "ambient".
    QStringList names;
    for (const FakeSubsonicAlbum& album : m_library.albums) {
        if (!album.genre.isEmpty() && !names.contains(album.genre))
            names.append(album.genre);
    }
    std::sort(names.begin(), names.end());
    QList<QByteArray> items;
    for (const QString& name : names)
        items.append(
            JsonObjectText().text("Name", name).text("Id", genreId(name)).text("Type", QStringLiteral("MusicGenre")).done());
    return page(items);
}

FakeReply FakeMediaBrowserItems::playlistEntries(const QString& playlistId)
{
    const FakeSubsonicPlaylist* playlist = m_library.playlist(playlistId);
    if (!playlist)
        return FakeReply::statusOnly(404);
    // Runs parallel to playlist->entries, so the index must count skipped songs too. Were it to
    // count written items instead, every entry after a missing song would get its neighbour's id.
    // Past the end, value() gives an empty id and songJson() leaves the member out.
    const QStringList entryIds = m_server.entryIdsOf(playlistId);
    QList<QByteArray> items;
    for (qsizetype i = 0; i < playlist->entries.size(); ++i) {
        if (const FakeSubsonicSong* song = std::as_const(m_library).song(playlist->entries[i]))
            items.append(songJson(*song, entryIds.value(i)));
    }
    // The finished texts are shuffled, so every entry id stays with its song. Other sort keys are
    // ignored and the playlist's own order stands.
    if (sortKeys(param(QStringLiteral("sortby"))).contains(QStringLiteral("random")))
        std::shuffle(items.begin(), items.end(), *QRandomGenerator::global());
    return page(items);
}

// Takes the library's id, unlike similarArtists(), which translates a wire id itself. Similar
// means the other songs of the same album, so the only song of an album gets an empty page, while
// an unknown song gets 404.
FakeReply FakeMediaBrowserItems::similarSongs(const QString& songId)
{
    const FakeSubsonicSong* song = std::as_const(m_library).song(songId);
    if (!song)
        return FakeReply::statusOnly(404);
    QList<const FakeSubsonicSong*> similar;
    for (const FakeSubsonicSong* other : m_library.songsOfAlbum(song->albumId)) {
        if (other->id != songId)
            similar.append(other);
    }
    return pageOf(similar, [this](const FakeSubsonicSong& one) { return songJson(one); });
}

FakeReply FakeMediaBrowserItems::similarArtists(const QString& wireArtistId)
{
    const FakeSubsonicArtist* artist = std::as_const(m_library).artist(m_server.libraryId(wireArtistId));
    if (!artist)
        return FakeReply::statusOnly(404);
    QList<const FakeSubsonicArtist*> similar;
    // Keeps the order stored with the artist and skips ids that the library does not know.
    for (const QString& id : artist->similarArtistIds) {
        if (const FakeSubsonicArtist* other = std::as_const(m_library).artist(id))
            similar.append(other);
    }
    return pageOf(similar, [this](const FakeSubsonicArtist& one) { return artistJson(one); });
}

// ---- lyrics: one line a second from 0

FakeReply FakeMediaBrowserItems::jellyfinLyrics(const FakeSubsonicSong& song) const
{
    if (song.lyrics.isEmpty())
        return FakeReply::statusOnly(404);
    Json lines = Json::array();
    qint64 second = 0;
    // Blank lines are kept and take up their second too. Three lines start at 0, 10000000 and
    // 20000000 ticks.
    for (const QString& line : song.lyrics.split(u'\n'))
        lines.push_back({{"Text", line.toStdString()}, {"Start", second++ * kTicksPerSecond}});
    return FakeMusicServer::jsonReply(Json{{"Metadata", Json::object()}, {"Lyrics", lines}});
}

// The counterpart of jellyfinLyrics() for the subtitle stream that songJson() lists. It has no 404
// for empty lyrics: splitting an empty text yields one empty line, and so one event.
FakeReply FakeMediaBrowserItems::embyTrackEvents(const FakeSubsonicSong& song) const
{
    Json events = Json::array();
    qint64 second = 0;
    for (const QString& line : song.lyrics.split(u'\n')) {
        // An event ends where the next one starts: the third line has id "2" and runs from
        // 20000000 to 30000000 ticks.
        events.push_back({{"Id", std::to_string(second)},
                          {"Text", line.toStdString()},
                          {"StartPositionTicks", second * kTicksPerSecond},
                          {"EndPositionTicks", (second + 1) * kTicksPerSecond}});
        ++second;
    }
    return FakeMusicServer::jsonReply(Json{{"TrackEvents", events}});
}

} // namespace vantelo::test
