/*
 * Serves the artist list to a view page by page, with the length taken from the letter counts, so
 * scrolling and letter jumps work before the rows are read. Reads begin in reload(), which raises
 * m_load and runs loadFirstPage(), and in data(), which asks requestPage() for a page that is
 * missing or stale. Both kinds of read carry the load number they began with and drop their answer
 * once m_load has moved on. Filter, search and mode changes end in reload(), while bus events
 * patch one artist in place or reload softly. The setters for services and mode load only after
 * start() has succeeded.
 */
#include "ui/artists/ArtistListModel.h"

#include "core/async/StartLogged.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "library/covers/CoverRequests.h"
#include "library/lists/ArtistIndexPages.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/artists/ArtistPageRoute.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QTimer>
#include <chrono>
#include <limits>

namespace vantelo {

namespace {

const Message kArtists{"artistsTitle", "歌手列表", "歌手列表", "Artistas", "Artists"};
const Message kAlbumArtist{"artistsAlbumArtistTitle", "专辑艺术家", "專輯藝術家", "Artista del álbum", "Album Artist"};
// Read by the page's controls (L10n.texts).
const Message kSearch{"artistsSearch", "搜索", "搜索", "Buscar", "Search"};
const Message kClearSearch{"artistsClearSearch", "清除", "清除", "Borrar", "Clear"};
const Message kFilter{"artistsFilter", "筛选", "篩選", "Filtrar", "Filter"};
const Message kIndex{"artistsIndex", "字母索引", "字母索引", "Índice alfabético", "Alphabet Index"};

constexpr auto kSearchDelay = std::chrono::milliseconds(500);
constexpr auto kMenuDelay = std::chrono::milliseconds(200);

// Pages count from 1: with 100 rows to a page, row 99 is on page 1, row 100 on page 2 and row 250
// on page 3.
qint64 pageOf(int row) { return row / ArtistListModel::kPageSize + 1; }

// The "personalization" section once loaded; none before (the grid then stays off).
SectionHolder<OtherSettings>* personalizationOf(const SongsPageServices* services)
{
    if (!services)
        return nullptr;
    SectionHolder<OtherSettings>& holder = services->settings().holder<OtherSettings>();
    return holder.isLoaded() ? &holder : nullptr;
}

} // namespace

ArtistListModel::ArtistListModel(QObject* parent) : QAbstractListModel(parent) {}

ArtistListModel::~ArtistListModel()
{
    // Both listeners capture this, so they are cancelled before the members they use are
    // destroyed.
    m_itemsUpdated.cancel();
    m_songsDeleted.cancel();
}

SongsPageServices* ArtistListModel::services() const { return m_services; }

void ArtistListModel::setServices(SongsPageServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
    // The layout and the filter control are read through the services, so their bindings must be
    // evaluated again as well.
    emit gridChanged();
    emit filterChanged();
    if (m_started)
        reload();
}

void ArtistListModel::setAlbumArtist(bool albumArtist)
{
    if (albumArtist == m_albumArtist)
        return;
    m_albumArtist = albumArtist;
    emit albumArtistChanged();
    // Before start() the first load is left to start(), so setting properties early does not cause
    // a load of its own.
    if (m_started)
        reload();
}

QString ArtistListModel::title() const { return (m_albumArtist ? kAlbumArtist : kArtists).text(); }

MusicServerApi* ArtistListModel::server() const
{
    return m_services ? currentServerEntry(m_services->servers()) : nullptr;
}

void ArtistListModel::start()
{
    // Without services m_started stays false, so a later call can still start the model; after a
    // success further calls do nothing and the bus is listened to once.
    if (m_started || !m_services)
        return;
    m_started = true;
    AppEventBus& bus = m_services->bus();
    m_itemsUpdated = bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(
        this, [this](const LibraryItemsUpdatedEvent& event) { replaceArtist(event); });
    // Deleted songs may take artists with them: read again behind the rows shown.
    m_songsDeleted =
        bus.eventsOfType<SongsDeletedEvent>().listen(this, [this](const SongsDeletedEvent&) { reload(false); });
    reload();
}

int ArtistListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, being a row, has no children. The cast fits because
    // m_rowCount is capped at the largest int wherever it is set.
    return parent.isValid() ? 0 : int(m_rowCount);
}

const ArtistEntity* ArtistListModel::entryAt(int row) const
{
    // Null when the row is outside the list, its page is not in, or the page came back shorter
    // than the letter counts promised. Row 250 is looked up on page 3 at offset 50. The pointer
    // leads into m_pages, so it must not be kept across a change of that hash.
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    const auto found = m_pages.constFind(pageOf(row));
    if (found == m_pages.cend())
        return nullptr;
    const int offset = row % kPageSize;
    return offset < found->rows.size() ? &found->rows.at(offset) : nullptr;
}

std::optional<ArtistEntity> ArtistListModel::artistAt(int row) const
{
    const ArtistEntity* artist = entryAt(row);
    return artist ? std::optional<ArtistEntity>(*artist) : std::nullopt;
}

QVariant ArtistListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Reading a row, whatever the role, is what gets its page loaded. The request runs later, so
    // this call still answers with what is there now.
    const qint64 page = pageOf(index.row());
    const auto found = m_pages.constFind(page);
    // A page read for an older load is shown until the newest one's arrives.
    if (found == m_pages.cend() || found->load != m_load)
        requestPage(page);
    const ArtistEntity* artist = entryAt(index.row());
    if (!artist) {
        // A placeholder answers with the same types as a real row, so bindings to text, number and
        // flag stay valid; its cover is an invalid variant.
        switch (role) {
        case NameRole:
        case ItemIdRole:
            return QString();
        case SongCountRole:
            return 0;
        case StarredRole:
        case LoadedRole:
            return false;
        default:
            return {};
        }
    }
    switch (role) {
    case NameRole:
        return artist->name;
    case SongCountRole:
        return artist->songCount.value_or(0);
    case StarredRole:
        return artist->starred.has_value();
    case CoverRole:
        return m_services ? coverVariant(coverOf(*artist, m_services->servers())) : QVariant();
    case ItemIdRole:
        return artist->itemId;
    case LoadedRole:
        return true;
    default:
        return {};
    }
}

QHash<int, QByteArray> ArtistListModel::roleNames() const
{
    return {{NameRole, "name"},     {SongCountRole, "songCount"}, {StarredRole, "starred"},
            {CoverRole, "cover"},   {ItemIdRole, "itemId"},       {LoadedRole, "loaded"}};
}

QStringList ArtistListModel::letters() const
{
    QStringList letters;
    for (const ArtistLetterCount& letter : m_letters)
        letters << letter.letter;
    return letters;
}

int ArtistListModel::letterPosition(int letterIndex) const
{
    if (letterIndex < 0 || letterIndex >= m_letters.size())
        return 0;
    // A letter starts where the counts before it end: with counts of 30, 5 and 50, letter 2 starts
    // at row 35.
    qint64 position = 0;
    for (int i = 0; i < letterIndex; ++i)
        position += m_letters.at(i).count;
    // An empty letter at the end would start one past the last row, so the result is capped: in a
    // list of 85 rows, 85 becomes 84. In an empty list it is 0.
    return int(std::min<qint64>(position, std::max<qint64>(m_rowCount - 1, 0)));
}

bool ArtistListModel::grid() const
{
    SectionHolder<OtherSettings>* personalization = personalizationOf(m_services);
    return personalization && personalization->get().artistGrid;
}

// Not translated: the names of the two layouts.
QString ArtistListModel::gridToggleText() const { return grid() ? QStringLiteral("ListView") : QStringLiteral("GridView"); }

QString ArtistListModel::gridToggleIcon() const
{
    return grid() ? QStringLiteral("view_list") : QStringLiteral("grid_view");
}

void ArtistListModel::toggleGrid()
{
    SectionHolder<OtherSettings>* personalization = personalizationOf(m_services);
    // Until the section is loaded there is no stored value to flip, so the toggle is ignored and
    // nothing is saved.
    if (!personalization)
        return;
    personalization->get().artistGrid = !personalization->get().artistGrid;
    saveSection(*personalization);
    emit gridChanged();
}

bool ArtistListModel::filterBarShown() const
{
    MusicServerApi* current = server();
    if (!current)
        return false;
    return !current->config().directMode || current->serverType() != MusicServerType::subsonic;
}

int ArtistListModel::filterControl() const
{
    MusicServerApi* current = server();
    if (!current)
        return NoFilterControl;
    // Translated into the model's own enum, which QML can read through Q_ENUM.
    switch (artistFilterControlOf(current->serverType())) {
    case ArtistFilterControl::ratingMenu:
        return RatingMenu;
    case ArtistFilterControl::favoriteToggle:
        return FavoriteToggle;
    case ArtistFilterControl::none:
        break;
    }
    return NoFilterControl;
}

QString ArtistListModel::filterIcon() const
{
    MusicServerApi* current = server();
    return artistFilterIcon(current ? artistFilterControlOf(current->serverType()) : ArtistFilterControl::none,
                            m_filter);
}

QVariantList ArtistListModel::filterMenu() const
{
    QVariantList entries;
    for (const ArtistFilterEntry& entry : artistFilterMenu(m_filter))
        entries << QVariantMap{{QStringLiteral("label"), entry.text},
                               {QStringLiteral("icon"), entry.icon},
                               {QStringLiteral("isTitle"), entry.isTitle},
                               {QStringLiteral("enabled"), entry.enabled && !entry.isTitle}};
    return entries;
}

void ArtistListModel::chooseFilterEntry(int index)
{
    // The same list filterMenu() builds, so an index from the menu fits as long as m_filter has
    // not changed in between.
    const QList<ArtistFilterEntry> entries = artistFilterMenu(m_filter);
    if (index < 0 || index >= entries.size() || entries.at(index).isTitle || !entries.at(index).enabled)
        return;
    // Copied out now, so the delayed call does not look the index up in a menu that may have
    // changed by then. An entry without a choice clears the filter.
    const std::optional<ListFilter> choice = entries.at(index).choice;
    m_menuDelay.start(kMenuDelay, this, [this, choice] { setFilter(choice); });
}

void ArtistListModel::toggleFavorite()
{
    setFilter(m_filter ? std::nullopt : std::optional<ListFilter>(artistFavoriteFilter()));
}

void ArtistListModel::setFilter(std::optional<ListFilter> filter)
{
    // There is no check for an equal value: choosing the current entry again reloads the list.
    m_filter = std::move(filter);
    emit filterChanged();
    reload();
}

void ArtistListModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    m_searchDelay.start(kSearchDelay, this, [this] { reload(); });
}

void ArtistListModel::setSearchFocused(bool focused)
{
    if (m_services)
        m_services->suspendHotkeys(focused);
}

ListFilters ArtistListModel::loadFilters() const
{
    ListFilters filters;
    if (m_filter)
        filters << *m_filter;
    // Blanks alone count as no search, but a real search text is passed on untrimmed. A filter and
    // a keyword can both be in the result.
    if (!m_searchText.trimmed().isEmpty())
        filters << ListFilter{FilterType::keyword, m_searchText};
    return filters;
}

void ArtistListModel::reload(bool reset)
{
    // Without a current server nothing is touched: the rows, the flags and the load number stay as
    // they are.
    if (!server())
        return;
    // Raising the number is what makes reads under way stale. The wanted pages are cleared along
    // with it, because an overtaken read returns without removing its own entry, and that page
    // could then never be asked for again.
    const quint64 load = ++m_load;
    m_pagesWanted.clear();
    setLoading(true);
    startLogged(loadFirstPage(load, reset), "artist list");
}

void ArtistListModel::retry()
{
    // A failed first page means the letters and the length may be out of date, so the whole load
    // runs again; after a failed later page only the pages need asking for.
    if (m_firstPageFailed) {
        reload(false);
        return;
    }
    // This has to come before dataChanged, since requestPage() turns down every page while the
    // failure flag is set.
    setLoadFailed(false);
    // The rows shown ask again for the pages that failed.
    if (m_rowCount > 0)
        emit dataChanged(index(0), index(int(m_rowCount) - 1));
}

QCoro::Task<> ArtistListModel::loadFirstPage(quint64 load, bool reset)
{
    MusicServerApi* current = server();
    if (!current)
        co_return;
    ArtistIndexRequest request{loadFilters(), m_albumArtist, 1, kPageSize};
    try {
        ArtistIndexPage page = co_await guarded(
            m_lifetime.guard(), artistIndexPageExt(*current, m_services->database(), std::move(request)));
        // Counted before the check for a newer load, so pageReads() includes answers that are then
        // dropped, but not reads that failed.
        ++m_pageReads;
        if (load != m_load)
            co_return;
        applyFirstPage(load, reset, std::move(page.letters), std::move(page.rows), page.wholeList);
    } catch (const OwnerGone&) {
        // The model is gone by now, so no member may be touched on this path.
        throw;
    } catch (...) {
        // The failure of an overtaken load must not end the loading state of the newer one or show
        // an error for it.
        if (load != m_load)
            co_return;
        // Tells retry() to run the load again instead of asking for single pages.
        m_firstPageFailed = true;
        setLoading(false);
        setLoadFailed(true);
        throw;
    }
}

void ArtistListModel::applyFirstPage(quint64 load, bool reset, QList<ArtistLetterCount> letters,
                                     QList<ArtistEntity> rows, bool wholeList)
{
    // For a paged answer the letter counts are the only source of the list's length, as the rows
    // cover just page 1.
    qint64 total = 0;
    for (const ArtistLetterCount& letter : letters)
        total += letter.count;
    m_firstPageFailed = false;
    setLoadFailed(false);
    QHash<qint64, Page> pages;
    if (wholeList) {
        // The server's whole answer, cut into the pages the rows are looked up in.
        for (qsizetype first = 0; first < rows.size(); first += kPageSize)
            pages.insert(first / kPageSize + 1, Page{rows.mid(first, kPageSize), load});
        // Here the rows themselves give the length, not the letter counts. An answer of 250 rows
        // becomes pages 1 to 3 with 100, 100 and 50 rows.
        total = rows.size();
    } else {
        pages.insert(1, Page{std::move(rows), load});
    }
    if (reset) {
        // The rows shown so far stay until the new ones are in, so a failed
        // load leaves the page as it was.
        beginResetModel();
        m_pages = std::move(pages);
        m_wholeList = wholeList;
        m_letters = std::move(letters);
        // Qt counts rows in int, so a longer list is cut off there.
        m_rowCount = std::min<qint64>(total, std::numeric_limits<int>::max());
        endResetModel();
        emit countChanged();
    } else {
        // In place: pages of the older load stay on screen until theirs are read again.
        if (wholeList)
            m_pages = std::move(pages);
        else
            m_pages.insert(1, pages.take(1));
        m_wholeList = wholeList;
        m_letters = std::move(letters);
        // Pages and letters are already the new ones here, because a view may read rows as soon as
        // the insert or remove signals arrive.
        setRowCount(total);
        // setRowCount() reports only rows added or removed at the end; the rows that remain have
        // new contents and need their own signal.
        if (m_rowCount > 0)
            emit dataChanged(index(0), index(int(m_rowCount) - 1));
    }
    emit lettersChanged();
    setLoading(false);
    if (reset)
        emit restarted();
}

void ArtistListModel::setRowCount(qint64 rows)
{
    rows = std::min<qint64>(rows, std::numeric_limits<int>::max());
    if (rows > m_rowCount) {
        // Both ends of the range are inclusive: growing from 250 to 300 rows announces 250 to 299.
        // The count has to change between the begin and end calls, as views rely on that order.
        beginInsertRows({}, int(m_rowCount), int(rows - 1));
        m_rowCount = rows;
        endInsertRows();
    } else if (rows < m_rowCount) {
        beginRemoveRows({}, int(rows), int(m_rowCount - 1));
        m_rowCount = rows;
        // Drops the pages that start past the new end. With 250 rows left, page 4 (first row 300)
        // goes and page 3 (first row 200) stays; surplus rows on page 3 are hidden by the range
        // check in entryAt().
        for (auto it = m_pages.begin(); it != m_pages.end();)
            it = (it.key() - 1) * kPageSize >= rows ? m_pages.erase(it) : std::next(it);
        endRemoveRows();
    } else {
        return;
    }
    emit countChanged();
}

// Const because data() calls it, hence the mutable m_pagesWanted and the const_cast. A whole list
// has no further pages to read, a page already wanted is not read twice, and after a failure
// nothing is asked for until the flag is cleared, so a view that keeps reading does not repeat a
// failing request.
void ArtistListModel::requestPage(qint64 page) const
{
    // Asked while the view reads its rows: read on the loop's next turn. While
    // a first page is on its way the rows are about to change: the view asks
    // again once they did.
    if (m_wholeList || m_loading || m_loadFailed || m_pagesWanted.contains(page))
        return;
    m_pagesWanted.insert(page);
    auto* self = const_cast<ArtistListModel*>(this);
    // Taken now and not in the timer, so a reload before the next turn makes loadPage() return
    // without asking the server.
    const quint64 load = m_load;
    // With self as the context object, Qt drops the call if the model is destroyed first.
    QTimer::singleShot(0, self, [self, load, page] { startLogged(self->loadPage(load, page), "artist page"); });
}

QCoro::Task<> ArtistListModel::loadPage(quint64 load, qint64 page)
{
    MusicServerApi* current = server();
    if (!current || load != m_load)
        co_return;
    ArtistIndexRequest request{loadFilters(), m_albumArtist, page, kPageSize};
    try {
        ArtistIndexPage read = co_await guarded(
            m_lifetime.guard(), artistIndexPageExt(*current, m_services->database(), std::move(request)));
        ++m_pageReads;
        if (load != m_load)
            co_return;
        // Only after the load check: an overtaken read must not remove the entry the newer load
        // made for the same page.
        m_pagesWanted.remove(page);
        m_pages.insert(page, Page{std::move(read.rows), load});
        const int first = int((page - 1) * kPageSize);
        // The last page may be partly filled: page 3 of 250 rows covers rows 200 to 249. A page
        // starting past the end gives first above last, and no signal is sent.
        const int last = int(std::min<qint64>(page * kPageSize, m_rowCount)) - 1;
        if (first <= last)
            emit dataChanged(index(first), index(last));
    } catch (const OwnerGone&) {
        throw;
    } catch (...) {
        if (load != m_load)
            co_return;
        m_pagesWanted.remove(page);
        // Also holds back the other pages until retry() or a first page that succeeds clears it.
        setLoadFailed(true);
        throw;
    }
}

void ArtistListModel::replaceArtist(const LibraryItemsUpdatedEvent& event)
{
    if (!event.artist)
        return;
    // Only pages already read are searched; the search ends at the first match, so an artist is
    // taken to be listed once.
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        for (qsizetype i = 0; i < it->rows.size(); ++i) {
            ArtistEntity& row = it->rows[i];
            if (row.itemId != event.artist->itemId)
                continue;
            // Overwrites just the Artist part of the row; what ArtistEntity adds to it keeps the
            // value read with the list.
            static_cast<Artist&>(row) = *event.artist;
            // The row number is worked back from the page key: offset 7 on page 3 is row 207.
            const QModelIndex changed = index(int((it.key() - 1) * kPageSize + i));
            emit dataChanged(changed, changed);
            return;
        }
    }
}

QVariantMap ArtistListModel::gridMetrics(double width, bool compact) const
{
    const CoverGridMetrics metrics = coverGridMetrics(width - 32, compact ? 120 : 108);
    return {{QStringLiteral("columns"), metrics.columns}, {QStringLiteral("tileWidth"), metrics.tileWidth}};
}

void ArtistListModel::openArtist(int row) const
{
    const ArtistEntity* artist = entryAt(row);
    if (artist && m_services && m_services->shell())
        openArtistPage(m_services->shell()->router, *artist);
}

void ArtistListModel::setLoading(bool loading)
{
    // A reload during a load sets the flag again; only a real change is signalled.
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void ArtistListModel::setLoadFailed(bool failed)
{
    if (failed == m_loadFailed)
        return;
    m_loadFailed = failed;
    emit loadFailedChanged();
}

} // namespace vantelo
