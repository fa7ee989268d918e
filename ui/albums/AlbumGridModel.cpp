/*
 * Reads albums page by page into a list model and keeps its rows, flags and rules in step for QML.
 * Services, keyword, filter and sort changes ask for the first page, scrolling and fetchMore for
 * the next, and retry for the failed one; all of them end in loadAlbums. There m_loading,
 * m_reloadPending and m_failedPage decide whether a request runs, is remembered or is dropped.
 * Library events bypass loading and change a single row in place.
 */
#include "ui/albums/AlbumGridModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "library/covers/CoverRequests.h"
#include "library/lists/ListRequests.h"
#include "model/events/AppEvents.h"
#include "model/lists/HasMorePages.h"
#include "server/registry/ServerRegistry.h"
#include "ui/widgets/CoverGridMetrics.h"
#include "ui/widgets/GenreTitle.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongListOpeners.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QJSValue>
#include <chrono>
#include <utility>

namespace vantelo {

namespace {

// The page's texts; QML reads those it shows itself from the catalogue.
const Message kAlbumTitle{"albumListTitle", "专辑", "專輯", "Álbum", "Album"};
const Message kSortMethod{"albumListSortMethod", "排序方式", "排序方式", "Orden", "Sort Method"};
const Message kSearchHint{"albumListSearch", "搜索专辑/歌手", "搜索專輯/歌手", "Buscar álbum/artista",
                          "Search Album/Artist"};
const Message kRetry{"albumListRetry", "加载失败，点击重试", "加載失敗，點擊重試", "Error al cargar, reintentar",
                     "Loading failed, tap to retry"};

// Tiles of at least this width, and the grid's side padding (both sides together).
constexpr double kTileBase = 108;
constexpr double kTvTileBase = 120;
constexpr double kGridSidePadding = 32;
// How close to the end a scroll asks for the next page.
constexpr double kScrollMargin = 50;
constexpr double kTvScrollMargin = 200;

const QString kArtistSeparator = QStringLiteral("/");

} // namespace

AlbumGridModel::AlbumGridModel(QObject* parent) : QAbstractListModel(parent)
{
    // Appending a page does not move the revision, because rowsInserted is not connected: the
    // tiles already shown keep their contents.
    const auto moved = [this] {
        ++m_revision;
        emit revisionChanged();
    };
    connect(this, &QAbstractItemModel::dataChanged, this, moved);
    connect(this, &QAbstractItemModel::modelReset, this, moved);
}

// The subscription's callback uses this object, so it is cancelled before the members go.
AlbumGridModel::~AlbumGridModel() { m_libraryItems.cancel(); }

int AlbumGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_albums.size()); }

QVariant AlbumGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AlbumEntity& album = m_albums[index.row()];
    switch (role) {
    case TitleRole:
        return album.title;
    case SubtitleRole:
        // Album artists come first, and the plain artists stand in only when there are none. Two
        // names "A" and "B" read "A/B".
        return (album.albumArtists.isEmpty() ? album.artists : album.albumArtists).join(kArtistSeparator);
    case SongCountRole:
        return int(album.songCount);
    case CoverRole:
        return m_services ? coverVariant(coverOf(album, m_services->servers())) : QVariant();
    case AlbumIdRole:
        return album.id;
    default:
        return {};
    }
}

QVariantMap AlbumGridModel::tileAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const QModelIndex at = index(row);
    const QHash<int, QByteArray> names = roleNames();
    QVariantMap tile;
    for (const Role role : {TitleRole, SubtitleRole, SongCountRole, CoverRole})
        tile.insert(QString::fromLatin1(names.value(role)), data(at, role));
    return tile;
}

QHash<int, QByteArray> AlbumGridModel::roleNames() const
{
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {SongCountRole, "songCount"},
            {CoverRole, "cover"},
            {AlbumIdRole, "albumId"}};
}

bool AlbumGridModel::canFetchMore(const QModelIndex& parent) const
{
    // The first page is left to componentComplete. m_hasMore starts as true, so without the test
    // for an empty list a view could ask for page 2 before page 1 has arrived. A failed page also
    // stops the fetching until retry() is called.
    return !parent.isValid() && m_complete && m_hasMore && !m_loading && !m_failedPage && !m_albums.isEmpty();
}

void AlbumGridModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        startLogged(loadAlbums(m_page + 1), "album page");
}

void AlbumGridModel::componentComplete()
{
    // From here on setServices loads by itself. Services set earlier only get stored, which avoids
    // reading albums before QML has set the genre and the TV flag.
    m_complete = true;
    emit rulesChanged();
    startLogged(loadAlbums(1), "album page");
}

QObject* AlbumGridModel::services() const { return m_services; }

void AlbumGridModel::setServices(QObject* services)
{
    auto* typed = qobject_cast<SongsPageServices*>(services);
    if (typed == m_services)
        return;
    // Cancelled first, so that events from the previous services' bus no longer reach these rows.
    m_libraryItems.cancel();
    m_services = typed;
    if (typed)
        m_libraryItems = typed->bus().eventsOfType<LibraryItemsUpdatedEvent>().listen(
            this, [this](const LibraryItemsUpdatedEvent& event) { replaceAlbum(event); });
    emit servicesChanged();
    emit rulesChanged();
    // Services handed over after QML completed the page: their albums now.
    if (m_complete && typed)
        reloadFromFirstPage();
}

void AlbumGridModel::setGenre(const QVariant& value)
{
    // A route's extra object arrives from QML as a script value.
    const QVariant genre = value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    if (genre == m_genre)
        return;
    m_genre = genre;
    emit genreChanged();
    emit rulesChanged();
}

void AlbumGridModel::setTv(bool tv)
{
    if (tv == m_tv)
        return;
    m_tv = tv;
    emit tvChanged();
}

void AlbumGridModel::setKeyword(const QString& keyword)
{
    if (keyword == m_keyword)
        return;
    m_keyword = keyword;
    emit keywordChanged();
    // The wait counts from the last change: keys typed at 0, 200 and 400 ms lead to a read at 900
    // ms. The keyword is taken when the load starts, not captured here.
    m_search.start(std::chrono::milliseconds(kSearchDelayMilliseconds), this, [this] { reloadFromFirstPage(); });
}

std::optional<QString> AlbumGridModel::genreId() const
{
    // Only an invalid or null value means "no genre". A map without an "id" yields an empty
    // string, which still counts as a genre page.
    if (!m_genre.isValid() || m_genre.isNull())
        return std::nullopt;
    return m_genre.toMap().value(QStringLiteral("id")).toString();
}

QString AlbumGridModel::title() const
{
    if (!genreId())
        return kAlbumTitle.text();
    return genreTitle(m_genre.toMap().value(QStringLiteral("name")).toString());
}

AlbumPageInput AlbumGridModel::input() const
{
    AlbumPageInput input;
    if (m_services)
        input.server = songListRuleInput(m_services->servers(), QStringLiteral("album"));
    input.genre = genreId().has_value();
    return input;
}

bool AlbumGridModel::searchShown() const { return !m_tv && albumSearchShown(input()); }
bool AlbumGridModel::filterShown() const { return !m_tv && albumFilterShown(input()); }
bool AlbumGridModel::sortShown() const { return !m_tv && !genreId(); }

void AlbumGridModel::refreshRules() { emit rulesChanged(); }

void AlbumGridModel::setFilter(std::optional<ListFilter> filter)
{
    // A filter of type `none` is stored as no filter, so loadAlbums can add m_filter to the
    // request without looking at its type.
    if (filter && filter->type == FilterType::none)
        filter.reset();
    m_filter = std::move(filter);
    emit filterChanged();
    reloadFromFirstPage();
}

SortType AlbumGridModel::albumSortType() const
{
    return m_services ? m_services->settings().sortType.get().albumSortType : SortType::addTimeDesc;
}

void AlbumGridModel::setAlbumSortType(SortType type)
{
    if (!m_services || albumSortType() == type)
        return;
    SectionHolder<SortTypeSettings>& sorts = m_services->settings().sortType;
    // The whole record is copied and written back with one field changed, so the other sort orders
    // it holds are kept.
    SortTypeSettings record = sorts.get();
    record.albumSortType = type;
    sorts.set(record);
    saveSection(sorts);
    emit sortTypeChanged();
    reloadFromFirstPage();
}

void AlbumGridModel::reloadFromFirstPage() { startLogged(loadAlbums(1), "album page"); }

QCoro::Task<> AlbumGridModel::loadAlbums(qint64 page)
{
    if (!m_services)
        co_return;
    MusicServerApi* client = currentServerEntry(m_services->servers());
    if (!client)
        co_return;
    // A next page asked for during a load is dropped, since scrolling can ask again. Only a first
    // page is remembered, and several such requests collapse into one reload.
    if (m_loading) {
        // Asked again meanwhile: the first page with the inputs of then, once this load ends.
        if (page == 1)
            m_reloadPending = true;
        co_return;
    }
    m_reloadPending = false;
    // Changed before setLoading, because loadFailed has no signal of its own and is reread on
    // loadingChanged.
    m_failedPage.reset();
    setLoading(true);

    AlbumsRequest request;
    request.page = page;
    request.pageSize = kPageSize;
    request.sorts = {albumSortType()};
    // A genre page ignores the filter, the keyword and the stored order: it is sorted by name and
    // read with forceRemote.
    if (const std::optional<QString> genre = genreId()) {
        request.filters = {{FilterType::genre, *genre}};
        request.sorts = {SortType::nameAsc};
        request.forceRemote = true;
    } else if (!m_tv) {
        if (m_filter)
            request.filters << *m_filter;
        // Trimming only decides whether there is a keyword. Blanks alone are skipped, while " abc
        // " is sent with its spaces.
        if (!m_keyword.trimmed().isEmpty())
            request.filters << ListFilter{FilterType::keyword, m_keyword};
    }

    PagedResult<AlbumEntity> result;
    try {
        result = co_await guarded(m_lifetime.guard(),
                                  albumsExt(*client, m_services->database(), std::move(request)));
    } catch (const OwnerGone&) {
        // The model is gone at this point, so no member may be touched, not even to clear the
        // loading flag.
        co_return;
    } catch (...) {
        // The rows stay; the page offers a retry.
        logError(QStringLiteral("album page error: ") + errorText(std::current_exception()));
        // Set before setLoading, whose signal makes QML reread loadFailed. The page number is kept
        // so that retry() asks for the same page: after a failed page 3, the rows of pages 1 and 2
        // stay and page 3 is read again.
        m_failedPage = page;
        setLoading(false);
        if (std::exchange(m_reloadPending, false))
            reloadFromFirstPage();
        co_return;
    }
    // The flag must be cleared before the pending reload starts. With it still set, loadAlbums
    // would only mark the reload as pending again and return, and nothing would be left to run it.
    setLoading(false);
    if (std::exchange(m_reloadPending, false)) {
        // Outdated by newer inputs: their first page replaces it.
        reloadFromFirstPage();
        co_return;
    }
    // Counted before the items are moved out of the result, as both the inserted range and
    // hasMorePages need the number.
    const qint64 received = result.items.size();
    if (page <= 1) {
        beginResetModel();
        m_albums = std::move(result.items);
        endResetModel();
    } else if (received > 0) {
        // The last row is inclusive: 100 rows shown and 40 received give 100 to 139. An empty page
        // skips this branch, since its range would end before it begins.
        beginInsertRows({}, int(m_albums.size()), int(m_albums.size() + received - 1));
        m_albums.append(std::move(result.items));
        endInsertRows();
    }
    m_hasMore = hasMorePages(page, kPageSize, result.total, received);
    // Advances only after a successful load, so m_page + 1 is the next page to ask for even after
    // a failure.
    m_page = page;
    emit countChanged();
    // Emitted a second time because hasMore shares this signal and changed only after
    // setLoading(false) had sent it.
    emit loadingChanged();
}

void AlbumGridModel::setLoading(bool loading)
{
    m_loading = loading;
    emit loadingChanged();
}

QVariantMap AlbumGridModel::gridMetrics(double width) const
{
    // The padding is taken off first: a body 400 wide leaves 368 for the tiles and the gaps
    // between them.
    const CoverGridMetrics metrics = coverGridMetrics(width - kGridSidePadding, m_tv ? kTvTileBase : kTileBase);
    return {{QStringLiteral("columns"), metrics.columns}, {QStringLiteral("tileWidth"), metrics.tileWidth}};
}

void AlbumGridModel::scrolled(double contentY, double maxContentY)
{
    const double margin = m_tv ? kTvScrollMargin : kScrollMargin;
    // With an end at 1000 the next page is asked for from 950 on, or from 800 on TV. A failed page
    // blocks this, otherwise each scroll step would repeat the failing request.
    if (m_hasMore && !m_loading && !m_failedPage && contentY + margin >= maxContentY)
        startLogged(loadAlbums(m_page + 1), "album page");
}

void AlbumGridModel::retry()
{
    if (const std::optional<qint64> page = m_failedPage)
        startLogged(loadAlbums(*page), "album page");
}

QString AlbumGridModel::locationOf(int row) const
{
    if (row < 0 || row >= m_albums.size())
        return {};
    return songListLocation(albumPageInfo(m_albums[row]));
}

void AlbumGridModel::setSearchFocused(bool focused)
{
    if (m_services)
        m_services->suspendHotkeys(focused);
}

void AlbumGridModel::replaceAlbum(const LibraryItemsUpdatedEvent& event)
{
    if (!event.album)
        return;
    // Only the first row with the same id is updated, and an album not loaded here is ignored. The
    // row keeps its position even if the new fields would sort or filter it differently, until the
    // next load of the first page.
    for (int row = 0; row < m_albums.size(); ++row) {
        if (m_albums[row].id != event.album->id)
            continue;
        // The stored row keeps its key and cached cover; the album's fields follow the event.
        static_cast<Album&>(m_albums[row]) = *event.album;
        // Without a role list this stands for all roles, and it also moves the revision through
        // the constructor's connection.
        emit dataChanged(index(row), index(row));
        return;
    }
}

} // namespace vantelo
