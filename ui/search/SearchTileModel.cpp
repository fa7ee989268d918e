/*
 * Serves one strip of found albums or artists to a view and lengthens it page by page.
 * showFirstPage replaces the contents; after that showTile or the view's own fetchMore starts
 * loadNextPage, which awaits a page and appends it. The section given at construction selects
 * which of the two lists is counted, shown and opened. m_loading allows one request at a time for
 * a result, and m_generation lets a request that outlived its result be dropped. Without services
 * the tiles have no covers, and paging and opening do nothing.
 */
#include "ui/search/SearchTileModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "library/artists/ArtistRouteArgs.h"
#include "library/covers/CoverRequests.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongListOpeners.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

namespace {

// Tiles from the end of those read at which the next page is asked for.
constexpr int kPrefetchTiles = 10;

} // namespace

SearchTileModel::SearchTileModel(SearchSection section, QObject* parent) : QAbstractListModel(parent), m_section(section)
{
}

void SearchTileModel::setServices(SongsPageServices* services)
{
    m_services = services;
}

void SearchTileModel::showFirstPage(const QString& keyword, const LibrarySearchPage& page)
{
    // A request still awaiting a page of the earlier result compares its saved number with this
    // one and gives up; otherwise its tiles would land in the new strip.
    ++m_generation;
    beginResetModel();
    m_keyword = keyword;
    m_albums = page.albums;
    m_artists = page.artists;
    m_hasMore = m_section == SearchSection::albums ? page.moreAlbums : page.moreArtists;
    // The page handed in counts as page 1.
    m_nextPage = 2;
    // A request overtaken by this result leaves the flag alone when it returns, so it is cleared
    // here; otherwise the new strip could never page.
    m_loading = false;
    endResetModel();
    emit countChanged();
}

int SearchTileModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a tile has no children.
    if (parent.isValid())
        return 0;
    return int(m_section == SearchSection::albums ? m_albums.size() : m_artists.size());
}

QVariant SearchTileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    if (m_section == SearchSection::albums) {
        const AlbumEntity& album = m_albums.at(row);
        switch (role) {
        case TitleRole: return album.title;
        case SubtitleRole: return album.artists.join(QLatin1Char('/'));
        // The services are held by a QPointer, which turns null when they are destroyed; the tile
        // then keeps its texts and loses only its cover.
        case CoverRole: return m_services ? coverVariant(coverOf(album, m_services->servers())) : QVariant();
        default: return {};
        }
    }
    const ArtistEntity& artist = m_artists.at(row);
    switch (role) {
    case TitleRole: return artist.name;
    case SubtitleRole: return QString();
    case CoverRole: return m_services ? coverVariant(coverOf(artist, m_services->servers())) : QVariant();
    default: return {};
    }
}

QHash<int, QByteArray> SearchTileModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {CoverRole, "cover"}};
}

bool SearchTileModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore && !m_loading;
}

void SearchTileModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        startLogged(loadNextPage(), "search strip page");
}

void SearchTileModel::showTile(int row)
{
    // With 30 tiles, row 20 is the first to ask for more; with 10 or fewer, row 0 already does.
    // Calls while a page is on its way end in canFetchMore.
    if (row >= rowCount() - kPrefetchTiles)
        fetchMore({});
}

QCoro::Task<> SearchTileModel::loadNextPage()
{
    // Tested again because this method is public and can be awaited without going through
    // fetchMore.
    if (!m_services || !m_hasMore || m_loading)
        co_return;
    MusicServerApi* client = currentServerEntry(m_services->servers());
    if (!client)
        co_return;
    // Set before the wait, so that a second call made meanwhile returns early instead of reading
    // the same page twice.
    m_loading = true;
    const quint64 generation = m_generation;
    LibrarySearchPage page;
    try {
        page = co_await guarded(m_lifetime.guard(), searchLibraryPage(*client, m_services->database(), m_keyword,
                                                                      m_section, m_nextPage));
    } catch (const OwnerGone&) {
        // The model no longer exists, so no member may be touched. This handler must stay ahead of
        // the general one, which reads m_generation.
        co_return;
    } catch (...) {
        // A failure of an outdated request is not logged and must not clear m_loading, which now
        // belongs to the newer result.
        if (generation != m_generation)
            co_return;
        // The strip keeps its tiles; the next scroll to its end asks again.
        logError(QStringLiteral("search strip error: ") + errorText(std::current_exception()));
        m_loading = false;
        co_return;
    }
    if (generation != m_generation)
        co_return;
    m_loading = false;
    const bool albums = m_section == SearchSection::albums;
    const int added = int(albums ? page.albums.size() : page.artists.size());
    m_hasMore = albums ? page.moreAlbums : page.moreArtists;
    ++m_nextPage;
    // Inserting no rows would give a range whose last row lies before its first, which
    // beginInsertRows does not accept.
    if (added == 0)
        co_return;
    // Announced before the lists grow, because rowCount() reads them: 30 tiles and 20 new ones
    // give rows 30 to 49.
    beginInsertRows({}, rowCount(), rowCount() + added - 1);
    if (albums)
        m_albums.append(std::move(page.albums));
    else
        m_artists.append(std::move(page.artists));
    endInsertRows();
    emit countChanged();
}

void SearchTileModel::open(int row) const
{
    if (!m_services || !m_services->shell() || row < 0 || row >= rowCount())
        return;
    AppRouter& router = m_services->shell()->router;
    if (m_section == SearchSection::albums) {
        pushSongList(router, albumPageInfo(m_albums.at(row)));
        return;
    }
    // Arguments without a value are left out of the query rather than sent empty.
    QVariantMap query;
    for (const auto& [key, value] : artistRouteArgs(m_artists.at(row)))
        if (value)
            query.insert(key, *value);
    router.pushNamed(QStringLiteral("artistInfo"), {}, query);
}

} // namespace vantelo
