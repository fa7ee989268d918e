/*
 * Reads songs, albums, artists, genres, folders, search hits and playlists from a Plex server.
 * Each fetch builds query items, awaits an XML reply and has the reader functions turn its
 * elements into records, passing them section and server ids. Listings tied to a library section
 * return empty, without asking for the listing, when no section is selected. Paged results go
 * through plexPageOf(), which reports the page number and size it is handed, whatever window went
 * to the server.
 */
#include "server/plex/PlexApi.h"
#include "server/plex/PlexContainerWindow.h"

#include "model/lists/Sort.h"
#include "server/readers/PlexReaders.h"
#include "server/readers/ReaderSupport.h"
#include "server/records/ServerConfig.h"

#include <QRandomGenerator>
#include <algorithm>

namespace vantelo {

namespace {

const QString kPlexOne = QStringLiteral("1");

// Pages count from 1: page 3 of size 50 starts at item 100.
QueryItems plexPageWindow(qint64 page, qint64 size) { return plexContainerWindow((page - 1) * size, size); }

QueryItems plexSortQuery(const QList<SortCriterion>& sorts)
{
    QueryItems query;
    for (const auto& [name, value] : sortParameters(MusicServerType::plex, sorts))
        query.emplaceBack(name, value);
    return query;
}

// The item flags every detail request asks for.
QueryItems plexDetailFlags(bool refreshes)
{
    QueryItems query;
    for (const char* name : {"includeConcerts", "includeExtras", "includeOnDeck", "includePopularLeaves",
                             "includePreferences", "includeChapters", "includeStations", "includeMarkers",
                             "includeExternalMedia", "asyncAugmentMetadata", "includeRelated", "checkFiles"})
        query.emplaceBack(QString::fromLatin1(name), kPlexOne);
    // Asked for with albums and artists, and left out for single songs.
    if (refreshes) {
        query.emplaceBack(QStringLiteral("asyncRefreshAnalysis"), kPlexOne);
        query.emplaceBack(QStringLiteral("asyncRefreshLocalMediaAgent"), kPlexOne);
    }
    return query;
}

// Favourites are asked for as a userRating of 10. That filter is sent beside a given rating, not
// instead of it, so both can appear under the same name.
void addPlexRatingFilters(QueryItems& query, std::optional<double> rating, bool favoritesOnly)
{
    if (rating)
        query.emplaceBack(QStringLiteral("userRating"), QString::number(readers::truncated(*rating)));
    if (favoritesOnly)
        query.emplaceBack(QStringLiteral("userRating"), QStringLiteral("10"));
}

// Passes over nodes that are no elements. With no element at all it gives a null node, which tests
// false.
XmlNode firstPlexElement(XmlNode parent)
{
    for (XmlNode child : parent.children()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

// The first element of an item reply read with `read`; none when there is none.
template<typename T, typename Read>
std::optional<T> plexItemOf(const XmlReply& reply, Read read)
{
    const XmlNode element = firstPlexElement(reply.root());
    if (!element)
        return std::nullopt;
    return read(element);
}

// Makes a page from a container whose elements have already been read. The total comes from the
// container's totalSize, not from the number of items read, and is 0 when that is missing.
template<typename T>
PagedResult<T> plexPageOf(XmlNode container, ItemsRead<T> read, qint64 page, qint64 pageSize)
{
    PagedResult<T> result;
    // Counted first, because read is moved from on the next line.
    result.unreadable = read.failures.size();
    result.items = readableItems(std::move(read));
    result.total = XmlReplyFields(container).integer("totalSize", 0);
    result.page = page;
    result.pageSize = pageSize;
    return result;
}

// The total is left unset rather than 0, as no listing was asked for. The values go in by position
// and so depend on the member order of PagedResult.
template<typename T>
PagedResult<T> plexEmptyPage(qint64 page, qint64 pageSize)
{
    return PagedResult<T>{{}, std::nullopt, page, pageSize};
}

// The child elements of every hub of `type` in a hubs reply.
template<typename T, typename Read>
QList<T> plexHubItems(XmlNode root, std::string_view type, const char* elementName, Read read)
{
    // Several hubs may have the wanted type; their items are joined in reply order. Read failures
    // are not counted here, unlike in plexPageOf().
    QList<T> items;
    for (XmlNode hub : root.children("Hub")) {
        if (XmlReplyFields(hub).equals("type", type))
            items += readableItems(read(hub, elementName));
    }
    return items;
}

// The folder id of a folder listing entry: the key's text after its last "=".
QString plexFolderIdOf(const QString& key)
{
    // A key ending in "folder?parent=57" gives "57", which fetchFolder() sends back as the parent
    // to open. A key without "=" is used whole.
    const qsizetype equals = key.lastIndexOf(u'=');
    return equals < 0 ? key : key.mid(equals + 1);
}

} // namespace

// Loads the sections before the selection is read, so that a selection made while loading is seen.
// An empty result means that no section is selected.
QCoro::Task<std::optional<QString>> PlexApi::librarySection()
{
    co_await loadPlexSections();
    // Copies: GCC 12 moves from an lvalue named in co_return.
    const std::optional<QString> key = config().selectedSectionKey;
    co_return key;
}

// ---- songs, albums, artists

QCoro::Task<PagedResult<Song>> PlexApi::fetchSongs(SongsQuery query)
{
    const std::optional<QString> section = co_await librarySection();
    if (!section)
        co_return plexEmptyPage<Song>(query.page, query.pageSize);
    QueryItems parameters{{QStringLiteral("type"), QStringLiteral("10")}};
    // A random listing replaces the caller's sorts altogether.
    parameters += plexSortQuery(query.random ? QList<SortCriterion>{SortCriterion{Sort::random, false}} : query.sorts);
    parameters += {{QStringLiteral("includeCollections"), kPlexOne}, {QStringLiteral("includeExternalMedia"), kPlexOne}};
    parameters += plexPageWindow(query.page, query.pageSize);
    // The filters are optional and add up: artist 12 with keyword "rain" sends both artist.id=12
    // and title=rain.
    if (query.artistId)
        parameters.emplaceBack(QStringLiteral("artist.id"), *query.artistId);
    if (query.albumId)
        parameters.emplaceBack(QStringLiteral("album.id"), *query.albumId);
    addPlexRatingFilters(parameters, query.rating, query.favoritesOnly);
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("title"), *query.keyword);
    const XmlReply reply =
        co_await getXml(QStringLiteral("library/sections/") + *section + QStringLiteral("/all"), parameters);
    co_return plexPageOf(reply.root(), readPlexTracks(reply.root(), sectionId(), serverId()), query.page, query.pageSize);
}

QCoro::Task<PagedResult<Album>> PlexApi::fetchAlbums(AlbumsQuery query)
{
    const std::optional<QString> section = co_await librarySection();
    if (!section)
        co_return plexEmptyPage<Album>(query.page, query.pageSize);
    // Size 0 asks for everything; the server would answer it with nothing.
    const int size = query.pageSize == 0 ? 1000 : query.pageSize;
    QueryItems parameters{{QStringLiteral("type"), QStringLiteral("9")}};
    parameters += plexSortQuery(query.sorts);
    parameters += {{QStringLiteral("includeAdvanced"), kPlexOne},
                   {QStringLiteral("includeCollections"), kPlexOne},
                   {QStringLiteral("includeExternalMedia"), kPlexOne}};
    parameters += plexPageWindow(query.page, size);
    addPlexRatingFilters(parameters, std::nullopt, query.favoritesOnly);
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("title"), *query.keyword);
    if (query.artistId)
        parameters.emplaceBack(QStringLiteral("artist.id"), *query.artistId);
    if (query.genreId)
        parameters.emplaceBack(QStringLiteral("genre"), *query.genreId);
    const XmlReply reply =
        co_await getXml(QStringLiteral("library/sections/") + *section + QStringLiteral("/all"), parameters);
    // The page reports the size the caller gave, so a request for everything comes back with
    // pageSize 0 although a window of 1000 was sent.
    co_return plexPageOf(reply.root(), readPlexAlbums(reply.root(), sectionId(), serverId()), query.page, query.pageSize);
}

QCoro::Task<PagedResult<Artist>> PlexApi::fetchArtists(ArtistsQuery query)
{
    const std::optional<QString> section = co_await librarySection();
    if (!section)
        co_return plexEmptyPage<Artist>(query.page, query.pageSize);
    // Unlike songs and albums, artists are asked for without sort parameters, so they come in the
    // server's own order.
    QueryItems parameters{{QStringLiteral("type"), QStringLiteral("8")},
                          {QStringLiteral("includeAdvanced"), kPlexOne},
                          {QStringLiteral("includeCollections"), kPlexOne},
                          {QStringLiteral("includeExternalMedia"), kPlexOne}};
    parameters += plexPageWindow(query.page, query.pageSize);
    addPlexRatingFilters(parameters, query.rating, query.favoritesOnly);
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("title"), *query.keyword);
    const XmlReply reply =
        co_await getXml(QStringLiteral("library/sections/") + *section + QStringLiteral("/all"), parameters);
    co_return plexPageOf(reply.root(), readPlexArtists(reply.root(), sectionId(), serverId()), query.page,
                     query.pageSize);
}

// ---- single items

QCoro::Task<XmlReply> PlexApi::getItem(QString itemId, bool refreshes)
{
    const QueryItems flags = plexDetailFlags(refreshes);
    co_return co_await getXml(QStringLiteral("library/metadata/") + itemId, flags);
}

QCoro::Task<std::optional<Album>> PlexApi::fetchAlbum(QString albumId)
{
    const XmlReply reply = co_await getItem(albumId, true);
    // A reply without any element gives no album, rather than one with empty fields.
    co_return plexItemOf<Album>(reply, [&](XmlNode element) {
        return plexAlbumFromElement(element, sectionId(), serverId());
    });
}

QCoro::Task<std::optional<Song>> PlexApi::fetchSong(QString songId)
{
    const XmlReply reply = co_await getItem(songId, false);
    co_return plexItemOf<Song>(reply, [&](XmlNode element) {
        return plexTrackFromElement(element, sectionId(), serverId());
    });
}

QCoro::Task<std::optional<Artist>> PlexApi::fetchArtist(QString artistId)
{
    const XmlReply reply = co_await getItem(artistId, true);
    co_return plexItemOf<Artist>(reply, [&](XmlNode element) {
        // Similar artists come with the same reply: the Related element holds hubs, and those of
        // type "artist" are read. Without that element the list ends up empty, since a null
        // pugixml node has no children.
        Artist artist = plexArtistFromElement(element, sectionId(), serverId());
        std::vector<Artist> related;
        const auto readHub = [&](XmlNode hub, const char* name) {
            return readPlexArtists(hub, sectionId(), serverId(), name);
        };
        for (const Artist& one : plexHubItems<Artist>(element.child("Related"), "artist", "Directory", readHub))
            related.push_back(one);
        artist.similarArtists = std::move(related);
        return artist;
    });
}

// No window is sent to the server; page and pageSize only go back into the result.
QCoro::Task<PagedResult<Song>> PlexApi::fetchAlbumSongs(QString albumId, int pageSize, int page)
{
    const QueryItems query{{QStringLiteral("excludeAllLeaves"), kPlexOne}};
    const XmlReply reply =
        co_await getXml(QStringLiteral("library/metadata/") + albumId + QStringLiteral("/children"), query);
    co_return plexPageOf(reply.root(), readPlexTracks(reply.root(), sectionId(), serverId()), page, pageSize);
}

// ---- genres, folders, search

QCoro::Task<QList<Genre>> PlexApi::fetchGenres()
{
    // Takes the stored selection as it is, without loading the sections first as librarySection()
    // does.
    const std::optional<QString> section = config().selectedSectionKey;
    if (!section)
        co_return QList<Genre>();
    const QueryItems query{{QStringLiteral("type"), QStringLiteral("9")}};
    const XmlReply reply =
        co_await getXml(QStringLiteral("library/sections/") + *section + QStringLiteral("/genre"), query);
    QList<Genre> genres;
    for (XmlNode element : reply.root().children()) {
        if (element.type() != pugi::node_element)
            continue;
        XmlReplyFields f(element);
        genres.append(newGenre(f.textOr("key"), f.textOr("title"), sectionId(), readers::kindText(serverType())));
    }
    co_return genres;
}

// Lists one level of the folder tree, with songs and folders in the same list. Without a folder id
// no parent is sent, which asks for the section's top level.
QCoro::Task<PagedResult<FolderEntry>> PlexApi::fetchFolder(FolderQuery query)
{
    const std::optional<QString> section = config().selectedSectionKey;
    if (!section)
        co_return plexEmptyPage<FolderEntry>(query.page, query.pageSize);
    QueryItems parameters{{QStringLiteral("includeAdvanced"), kPlexOne},
                          {QStringLiteral("includeCollections"), kPlexOne},
                          {QStringLiteral("includeExternalMedia"), kPlexOne}};
    parameters += plexPageWindow(query.page, query.pageSize);
    if (query.folderId)
        parameters.emplaceBack(QStringLiteral("parent"), *query.folderId);
    const XmlReply reply =
        co_await getXml(QStringLiteral("library/sections/") + *section + QStringLiteral("/folder"), parameters);
    ItemsRead<FolderEntry> read = readEachItem<FolderEntry>(
        reply.root().children(),
        [&](XmlNode element) -> FolderEntry {
            // An entry of type "track" is read as a song; whatever else comes is taken as a folder
            // and gets only an id, a name and the server type.
            XmlReplyFields f(element);
            if (f.equals("type", "track"))
                return plexTrackFromElement(element, sectionId(), serverId());
            ServerFolder folder;
            folder.serverType = readers::kindText(serverType());
            folder.id = plexFolderIdOf(f.textOr("key"));
            folder.name = f.textOr("title");
            return folder;
        },
        [](XmlNode element) { return XmlReplyFields(element).textOr("key"); });
    co_return plexPageOf(reply.root(), std::move(read), query.page, query.pageSize);
}

// One request covers all three kinds. The reply groups its hits in hubs, so the same tree is
// walked three times, once for each kind.
QCoro::Task<SearchResult> PlexApi::fetchSearch(SearchQuery query)
{
    const QueryItems parameters{{QStringLiteral("query"), query.keyword},
                                {QStringLiteral("searchTypes"), QStringLiteral("artist,album,track")},
                                {QStringLiteral("limit"), QStringLiteral("100")},
                                {QStringLiteral("includeExternalMedia"), kPlexOne},
                                {QStringLiteral("includeCollections"), kPlexOne}};
    const XmlReply reply = co_await getXml(QStringLiteral("hubs/search"), parameters);
    const XmlNode root = reply.root();
    const QString section = sectionId();
    const QString server = serverId();
    SearchResult result;
    result.songs = plexHubItems<Song>(root, "track", "Track", [&](XmlNode hub, const char* name) {
        return readPlexTracks(hub, section, server, name);
    });
    // Albums and artists both come as Directory elements, so the hub's type has to tell them
    // apart.
    result.albums = plexHubItems<Album>(root, "album", "Directory", [&](XmlNode hub, const char* name) {
        return readPlexAlbums(hub, section, server, name);
    });
    result.artists = plexHubItems<Artist>(root, "artist", "Directory", [&](XmlNode hub, const char* name) {
        return readPlexArtists(hub, section, server, name);
    });
    co_return result;
}

// ---- playlists

QCoro::Task<PagedResult<Playlist>> PlexApi::fetchPlaylists(int pageSize)
{
    // A size of 0 or less sends no window and so sets no limit. Any other size asks for the first
    // slice only, which is why the page number is fixed at 1.
    QueryItems parameters{{QStringLiteral("playlistType"), QStringLiteral("audio")}};
    if (pageSize > 0)
        parameters += plexContainerWindow(0, pageSize);
    const XmlReply reply = co_await getXml(QStringLiteral("playlists"), parameters);
    // Without current credentials the owner handed to the reader is empty. Playlists also get the
    // default section id, not that of the selected section.
    const QString owner = currentCredentials(config()) ? currentCredentials(config())->username : QString();
    co_return plexPageOf(reply.root(), readPlexPlaylists(reply.root(), readers::defaultSectionId(), serverId(), owner), 1,
                     pageSize);
}

QCoro::Task<std::optional<Playlist>> PlexApi::fetchPlaylist(QString playlistId)
{
    const XmlReply reply = co_await getXml(QStringLiteral("playlists/") + playlistId);
    const XmlNode element = reply.root().child("Playlist");
    if (!element)
        co_return std::nullopt;
    const QString owner = currentCredentials(config()) ? currentCredentials(config())->username : QString();
    co_return plexPlaylistOf(element, readers::defaultSectionId(), serverId(), owner);
}

// A random order is made here, not by the server: a window is taken at a random place and then
// shuffled. Its songs are therefore neighbours in the playlist, and two calls can return the same
// song.
QCoro::Task<PagedResult<Song>> PlexApi::fetchPlaylistSongs(PlaylistSongsQuery query)
{
    const bool random = std::any_of(query.sorts.begin(), query.sorts.end(),
                                    [](const SortCriterion& sort) { return sort.sort == Sort::random; });
    // Worked out in 64 bits. Page 2 of size 100 starts at entry 100.
    qint64 start = qint64(query.page - 1) * query.pageSize;
    if (random) {
        const std::optional<Playlist> playlist = co_await fetchPlaylist(query.playlistId);
        if (!playlist || playlist->songCount == 0)
            co_return plexEmptyPage<Song>(query.page, query.pageSize);
        // With 500 songs and a size of 100, spare is 400 and bounded() gives 0 to 399, so the
        // window is full wherever it starts. When the playlist fits into one page, start keeps the
        // value worked out from the page number.
        const qint64 spare = playlist->songCount - query.pageSize;
        if (spare > 0)
            start = QRandomGenerator::global()->bounded(spare);
    }
    QueryItems parameters{{QStringLiteral("type"), QStringLiteral("track")}};
    parameters += plexContainerWindow(start, query.pageSize);
    const XmlReply reply =
        co_await getXml(QStringLiteral("playlists/") + query.playlistId + QStringLiteral("/items"), parameters);
    // A playlist entry is removed by its own id, not the song's.
    ItemsRead<Song> read = readXmlItems<Song>(
        reply.root(), "Track",
        [&](XmlNode element) {
            // The same song can be in a playlist twice, and only the entry id tells the two apart.
            Song song = plexTrackFromElement(element, sectionId(), serverId());
            if (const auto entry = XmlReplyFields(element).text("playlistItemID"))
                song.removeId = *entry;
            return song;
        },
        "ratingKey");
    PagedResult<Song> page = plexPageOf(reply.root(), std::move(read), query.page, query.pageSize);
    // Only the songs of this window change places; the total and the page fields stay as they are.
    if (random)
        std::shuffle(page.items.begin(), page.items.end(), *QRandomGenerator::global());
    co_return page;
}

} // namespace vantelo
