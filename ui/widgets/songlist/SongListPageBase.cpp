/*
 * Serves a song list to a view while coroutines read its pages. Songs read in order form one run
 * in m_songs; when the known total is spanned, the rows beyond are placeholders, which showRows
 * fills out of order through m_farPages until loadNextPage reaches their page. The row count is
 * computed from this state, so code that changes it must announce the rows that come or go.
 * Replacing the list raises m_generation, and a read that finishes under an older number drops its
 * result.
 */
#include "ui/widgets/songlist/SongListPageBase.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "library/lists/SourceSongs.h"
#include "model/events/AppEvents.h"
#include "model/lists/HasMorePages.h"
#include "ui/widgets/songlist/CompactCount.h"
#include "ui/widgets/songlist/SongTileFormat.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vantelo {

namespace {

const Message kMoreSongs{"songListMoreSongs", "等 %1 首歌曲", "等 %1 首歌曲", "y %1 canciones más",
                         " and %1 more songs"};

} // namespace

SongListPageBase::SongListPageBase(const ServerRegistry& servers, LibraryDatabase& database, SettingsSections& settings,
                                   SongListSource source, AppEventBus& bus, QObject* parent)
    : QAbstractListModel(parent), m_servers(servers), m_database(database), m_settings(settings),
      m_bus(bus), m_source(std::move(source))
{
    m_libraryItems = bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(
        this, [this](const LibraryItemsUpdatedEvent& event) { refreshUpdatedSongs(event); });
    m_routeChanged = bus.eventsOfType<RouteChangedEvent>().listen(this, [this](const RouteChangedEvent&) {
        if (m_multiSelect)
            setMultiSelect(false);
    });
    m_syncEnded = bus.eventsOfType<LibrarySyncEndedEvent>().listen(
        this, [this](const LibrarySyncEndedEvent&) { startLogged(reload(), "song list after a sync"); });
}

SongListPageBase::~SongListPageBase()
{
    m_libraryItems.cancel();
    m_routeChanged.cancel();
    m_syncEnded.cancel();
}

int SongListPageBase::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rowsFor(m_songs.size(), m_source.hasMore, m_spanKnownTotal);
}

// Takes its inputs as arguments so that callers can work out the coming row count before changing
// anything. With 50 of 400 songs loaded, a spanned list has 400 rows, and 50 once hasMore is
// false. Model rows are ints, hence the cap.
int SongListPageBase::rowsFor(qsizetype loaded, bool hasMore, bool span) const
{
    if (span && hasMore && m_source.pageSize > 0 && m_listedTotal > loaded)
        return int(std::min<qint64>(m_listedTotal, std::numeric_limits<int>::max()));
    return int(loaded);
}

// Null means a placeholder or a row out of range. Pages count from 1: with a page size of 50, row
// 120 is offset 20 of page 3. The pointer leads into m_songs or m_farPages, so it must not be kept
// across a change of either.
const SongEntity* SongListPageBase::entryAt(int row) const
{
    if (row < 0)
        return nullptr;
    if (row < m_songs.size())
        return &m_songs[row];
    if (m_source.pageSize <= 0)
        return nullptr;
    const auto found = m_farPages.constFind(row / m_source.pageSize + 1);
    if (found == m_farPages.cend())
        return nullptr;
    const int offset = row % m_source.pageSize;
    return offset < found->size() ? &found->at(offset) : nullptr;
}

void SongListPageBase::setSpanKnownTotal(bool span)
{
    if (span == m_spanKnownTotal)
        return;
    // Both counts are taken while m_spanKnownTotal still holds the old value, since rowCount reads
    // it and Qt wants the begin call before the rows change. Turning the span on with 50 of 400
    // songs loaded inserts rows 50 to 399.
    const int before = rowCount();
    const int after = rowsFor(m_songs.size(), m_source.hasMore, span);
    if (after > before)
        beginInsertRows({}, before, after - 1);
    else if (after < before)
        beginRemoveRows({}, after, before - 1);
    m_spanKnownTotal = span;
    if (!span)
        m_farPages.clear();
    if (after > before)
        endInsertRows();
    else if (after < before)
        endRemoveRows();
    emit spanKnownTotalChanged();
}

std::optional<SongEntity> SongListPageBase::songAt(int row) const
{
    const SongEntity* song = entryAt(row);
    return song ? std::optional<SongEntity>(*song) : std::nullopt;
}

QVariant SongListPageBase::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SongEntity* entry = entryAt(index.row());
    if (!entry) {
        // A row whose page is still on its way: numbered, empty, inert.
        switch (role) {
        case IndexTextRole:
            return formatCompactCount(index.row() + 1);
        case MissingRole:
        case PlaceholderRole:
            return true;
        case TitleRole:
        case SubtitleRole:
        case ChipRole:
        case DiscTextRole:
        case RowIdRole:
            return QString();
        case KnownRole:
            return true;
        case StarredRole:
        case DownloadedRole:
        case PlayedRole:
        case SelectedRole:
            return false;
        default:
            return {};
        }
    }
    const SongEntity& song = *entry;
    const bool albumMode = m_source.pageInfo.type == QLatin1String("album");
    switch (role) {
    case TitleRole:
        return song.title;
    case SubtitleRole:
        return songTileSubtitle(song);
    case ChipRole:
        return songFormatChip(song, m_source.pageInfo.type == QLatin1String("local_music"));
    case KnownRole:
        return songKnown(song);
    case IndexTextRole:
        return songTileLeadingText(song, formatCompactCount(index.row() + 1), albumMode);
    case MissingRole:
        return song.missing;
    case StarredRole:
        return song.starred.has_value();
    case DownloadedRole:
        return song.localSong && song.localSong->cachedFilePath.has_value();
    case PlayedRole:
        return song.playCount > 0;
    case DiscTextRole:
        return albumMode && song.discNumber.value_or(0) > 0 ? QString::number(*song.discNumber) : QString();
    case SelectedRole:
        return m_selection.contains(index.row());
    case RowIdRole:
        return song.rowId;
    case PlaceholderRole:
        return false;
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListPageBase::roleNames() const
{
    return {{TitleRole, "title"},       {SubtitleRole, "subtitle"},     {ChipRole, "chipText"},
            {KnownRole, "known"},       {IndexTextRole, "indexText"},   {MissingRole, "missing"},
            {StarredRole, "starred"},   {DownloadedRole, "downloaded"}, {PlayedRole, "played"},
            {DiscTextRole, "discText"}, {SelectedRole, "selected"},     {RowIdRole, "rowId"},
            {PlaceholderRole, "placeholder"}};
}

// A failed read stops automatic fetching, or a view near the end would repeat the failing request;
// retry or a reload clears the flag.
bool SongListPageBase::canFetchMore(const QModelIndex& parent) const
{
    // A list of known total has its rows already: showRows reads their pages.
    return !parent.isValid() && m_source.hasMore && !m_loading && !m_loadFailed && rowCount() == m_songs.size();
}

void SongListPageBase::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        startLogged(loadNextPage(), "song list page");
}

void SongListPageBase::fetchNearEnd(int lastVisibleRow, int rowsPerScreen)
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    // A negative lastVisibleRow counts as near the end. With 100 rows and 10 per screen, row 89
    // triggers a fetch (99 - 89 = 10) and row 88 does not.
    const bool nearEnd = lastVisibleRow < 0 || rows - 1 - lastVisibleRow <= std::max(rowsPerScreen, 1);
    if (nearEnd && canFetchMore({}))
        fetchMore({});
}

void SongListPageBase::showRows(int first, int last)
{
    if (m_source.pageSize <= 0 || rowCount() == m_songs.size() || m_loadFailed)
        return;
    first = std::max(first, 0);
    // A screen never shows more than a page or two: a wider span is a view
    // between two layouts, and reading it would read the list.
    last = std::min({last, rowCount() - 1, first + 2 * m_source.pageSize});
    // With 50 per page, rows 120 to 170 ask for pages 3 and 4. The first <= last test covers an
    // empty span: -1 / 50 truncates to 0, so the division alone would still name page 1.
    for (qint64 page = first / m_source.pageSize + 1; first <= last && page <= last / m_source.pageSize + 1; ++page) {
        // Earlier pages are in m_songs already; m_farLoading keeps a page from being asked for
        // twice while its read runs.
        if (page < m_source.page || m_farPages.contains(page) || m_farLoading.contains(page))
            continue;
        if (page == m_source.page) {
            if (!m_loading)
                startLogged(loadNextPage(), "song list page");
            continue;
        }
        startLogged(loadFarPage(page), "song list page");
    }
}

// Stores a page ahead of the ordered run under its number. m_source.page does not move, so ordered
// paging later reads the page again into m_songs.
QCoro::Task<> SongListPageBase::loadFarPage(qint64 page)
{
    m_farLoading.insert(page);
    ++m_pageReads;
    const quint64 generation = m_generation;
    std::optional<SourceSongsPage> result;
    try {
        result = co_await guarded(m_lifetime.guard(), loadSourceSongs(m_servers, m_database, m_settings, m_source,
                                                                      page, m_source.pageSize));
    } catch (const OwnerGone&) {
        // This object no longer exists here, so no member may be touched, not even m_farLoading.
        co_return;
    } catch (...) {
        // The list was replaced meanwhile and m_farLoading emptied; a mark there now may belong to
        // a newer read of the same page and must stay.
        if (generation != m_generation)
            co_return;
        // The rows stay placeholders; showing them again asks once more.
        m_farLoading.remove(page);
        logError(QStringLiteral("song list page error: ") + errorText(std::current_exception()));
        co_return;
    }
    if (generation != m_generation)
        co_return;
    m_farLoading.remove(page);
    // Read in order meanwhile, or nothing there: the loaded songs already tell.
    if (!result || page < m_source.page || result->songs.items.isEmpty())
        co_return;
    const int first = int((page - 1) * m_source.pageSize);
    // Worked out before the items are moved away. Page 3 of 50 starts at row 100; if the list has
    // only 130 rows, the notice ends at row 129.
    const int last = std::min(first + int(result->songs.items.size()), rowCount()) - 1;
    m_farPages.insert(page, std::move(result->songs.items));
    if (last >= first)
        emit dataChanged(index(first), index(last));
}

// Reads the page m_source.page names and takes it into m_songs. Page 1 replaces the list, later
// pages extend it, and no result ends paging with the loaded songs kept. m_loading lets one
// ordered read run at a time.
QCoro::Task<> SongListPageBase::loadNextPage()
{
    if (m_loading || !m_source.hasMore)
        co_return;
    setLoadFailed(false);
    setLoading(true);
    ++m_pageReads;
    const quint64 generation = m_generation;
    const qint64 page = m_source.page;
    const int pageSize = m_source.pageSize;
    std::optional<SourceSongsPage> result;
    try {
        result = co_await guarded(m_lifetime.guard(), loadSourceSongs(m_servers, m_database, m_settings, m_source));
    } catch (const OwnerGone&) {
        co_return;
    } catch (...) {
        if (generation != m_generation)
            co_return;
        // The rows stay; the view offers a retry instead of spinning on.
        logError(QStringLiteral("song list page error: ") + errorText(std::current_exception()));
        setLoading(false);
        setLoadFailed(true);
        co_return;
    }
    if (generation != m_generation)
        co_return;
    setLoading(false);
    if (!result) {
        const int before = rowCount();
        const int after = rowsFor(m_songs.size(), false, m_spanKnownTotal);
        if (after < before)
            beginRemoveRows({}, after, before - 1);
        // rowCount depends on hasMore, so the flag falls only after beginRemoveRows; what goes are
        // the placeholders behind the loaded songs.
        m_source.hasMore = false;
        if (after < before)
            endRemoveRows();
        co_return;
    }
    if (result->subTitle)
        m_source.subTitle = std::move(*result->subTitle);
    QList<SongEntity>& rows = result->songs.items;
    const std::optional<qint64>& listed = result->songs.total;
    const bool hasMore = hasMorePages(page, pageSize, listed, rows.size());
    if (page <= 1) {
        // Paging moves on before the rows land: a view asks for more while it
        // takes them in, and must not get this page a second time.
        m_source.hasMore = hasMore;
        m_source.page = page + 1;
        beginResetModel();
        // Later pages leave this total alone, so a spanned list keeps its length while more pages
        // are due.
        m_listedTotal = listed.value_or(0);
        m_songs = std::move(rows);
        m_farPages.clear();
        m_selection.clear();
        endResetModel();
        emit selectionChanged();
        // The mark survives a failed read, so when a retry brings page 1, restarted still fires.
        if (std::exchange(m_restartPending, false))
            emit restarted();
    } else {
        // The page's rows may already be counted (placeholders of a list of
        // known total): those change, the rest come or go at the end.
        const int before = rowCount();
        const int firstNew = int(m_songs.size());
        // With 50 loaded and 120 rows spanned, a page 2 of 50 songs with more to come keeps the
        // count and changes rows 50 to 99. Unspanned, those rows are inserted. If page 3 then ends
        // the list with 10 songs, rows 110 to 119 are removed.
        const int after = rowsFor(m_songs.size() + rows.size(), hasMore, m_spanKnownTotal);
        const int lastChanged = std::min(firstNew + int(rows.size()), before) - 1;
        if (after > before)
            beginInsertRows({}, before, after - 1);
        else if (after < before)
            beginRemoveRows({}, after, before - 1);
        m_source.hasMore = hasMore;
        m_source.page = page + 1;
        m_songs.append(std::move(rows));
        m_farPages.remove(page);
        if (after > before)
            endInsertRows();
        else if (after < before)
            endRemoveRows();
        if (lastChanged >= firstNew)
            emit dataChanged(index(firstNew), index(lastChanged));
    }
    const qint64 total = listed && *listed != 0 ? *listed : m_songs.size();
    if (total != m_total) {
        m_total = total;
        emit totalChanged();
    }
}

// Starts over at page 1, but the old rows stay on show until the new page lands. Raising
// m_generation makes reads still running drop their results.
QCoro::Task<> SongListPageBase::reload(bool wholeList)
{
    ++m_generation;
    m_source.page = 1;
    m_source.hasMore = true;
    // The page size of 0 stays in m_source afterwards; rowsFor, entryAt and showRows then treat
    // the list as having no pages.
    if (wholeList)
        m_source.pageSize = 0;
    // Set directly because the abandoned read will not clear it, and loadNextPage returns at once
    // while it is true.
    m_loading = false;
    m_farLoading.clear();
    QCoro::Task<> load = loadNextPage();
    co_await std::move(load);
}

QCoro::Task<> SongListPageBase::restart()
{
    m_restartPending = true;
    QCoro::Task<> load = reload();
    co_await std::move(load);
}

// Takes songs the caller already has as page 1, so ordered paging goes on at page 2. Reads still
// running are dropped through m_generation and won't clear their own marks, so the loading flag
// and m_farLoading are cleared here.
void SongListPageBase::showFirstPage(const QString& listId, QList<SongEntity> songs, bool hasMore)
{
    ++m_generation;
    m_source.pageInfo.id = listId;
    m_source.page = 2;
    m_source.hasMore = hasMore;
    setLoading(false);
    setLoadFailed(false);
    m_farLoading.clear();
    beginResetModel();
    m_listedTotal = 0;
    m_songs = std::move(songs);
    m_farPages.clear();
    m_selection.clear();
    endResetModel();
    emit selectionChanged();
    if (m_total != m_songs.size()) {
        m_total = m_songs.size();
        emit totalChanged();
    }
}

void SongListPageBase::setKeyword(const QString& keyword)
{
    m_source.keyword = keyword;
    startLogged(restart(), "song list search");
}

void SongListPageBase::retry()
{
    if (!m_loadFailed)
        return;
    setLoadFailed(false);
    startLogged(loadNextPage(), "song list page");
}

void SongListPageBase::setFilter(std::optional<ListFilter> filter)
{
    if (m_source.filter == filter)
        return;
    m_source.filter = std::move(filter);
    emit filterChanged();
}

void SongListPageBase::setMultiSelect(bool on)
{
    if (m_multiSelect == on)
        return;
    m_multiSelect = on;
    setSelection({});
    emit multiSelectChanged();
}

void SongListPageBase::toggleSelected(int row)
{
    if (row < 0 || row >= m_songs.size() || m_songs[row].missing)
        return;
    QList<int> selection = m_selection;
    if (!selection.removeOne(row))
        selection << row;
    setSelection(selection);
}

QList<int> SongListPageBase::selectableExclusions() const
{
    QList<int> excluded;
    for (int row = 0; row < m_songs.size(); ++row)
        if (m_songs[row].missing)
            excluded << row;
    return excluded;
}

// Comparing counts is enough because toggleSelected and toggleSelectAll admit no missing row and
// no row twice. Of 10 songs with 2 missing, 8 picks are all; an empty list also counts as all
// selected.
bool SongListPageBase::isAllSelected() const
{
    return m_selection.size() == m_songs.size() - selectableExclusions().size();
}

void SongListPageBase::toggleSelectAll()
{
    if (isAllSelected()) {
        setSelection({});
        return;
    }
    QList<int> all;
    for (int row = 0; row < m_songs.size(); ++row)
        if (!m_songs[row].missing)
            all << row;
    setSelection(all);
}

QList<SongEntity> SongListPageBase::selectedSongs() const
{
    QList<SongEntity> songs;
    for (const int row : m_selection)
        if (row < m_songs.size())
            songs << m_songs[row];
    return songs;
}

QCoro::Task<> SongListPageBase::selectWholeList()
{
    if (!isAllSelected() || !m_source.hasMore)
        co_return;
    QCoro::Task<> whole = reload(true);
    co_await std::move(whole);
    // Once page 1 has landed, its reset has emptied the selection, so this picks the rows instead
    // of clearing them.
    toggleSelectAll();
}

void SongListPageBase::refreshUpdatedSongs(const LibraryItemsUpdatedEvent& event)
{
    if (!event.songs)
        return;
    QStringList updatedRowIds;
    // Kept in step with event.songs, so an index found here is also the song's index there.
    for (const Song& updated : *event.songs)
        updatedRowIds << buildSongModel(updated).rowId;
    for (int row = 0; row < m_songs.size(); ++row) {
        const qsizetype found = updatedRowIds.indexOf(m_songs[row].rowId);
        if (found < 0)
            continue;
        // The listed row keeps its local state; the song's own fields follow the library.
        static_cast<Song&>(m_songs[row]) = (*event.songs)[found];
        emit dataChanged(index(row), index(row));
    }
    for (auto page = m_farPages.begin(); page != m_farPages.end(); ++page) {
        for (int offset = 0; offset < page->size(); ++offset) {
            const qsizetype found = updatedRowIds.indexOf((*page)[offset].rowId);
            if (found < 0)
                continue;
            static_cast<Song&>((*page)[offset]) = (*event.songs)[found];
            // Offset 7 of page 4, with 50 per page, is row 157.
            const int row = int((page.key() - 1) * m_source.pageSize) + offset;
            if (row < rowCount())
                emit dataChanged(index(row), index(row));
        }
    }
}

void SongListPageBase::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    // Only the signal goes through the 100 ms notice; m_loading changes at once, as canFetchMore
    // and loadNextPage rely on it.
    m_loadingNotice.start(std::chrono::milliseconds(100), this, [this] { emit listLoadingChanged(); });
}

void SongListPageBase::setLoadFailed(bool failed)
{
    if (m_loadFailed == failed)
        return;
    m_loadFailed = failed;
    emit loadFailedChanged();
}

void SongListPageBase::setSelection(QList<int> selection)
{
    const QList<int> before = m_selection;
    m_selection = std::move(selection);
    // Covers old and new rows, so that deselected ones are redrawn too.
    for (const int row : before + m_selection)
        if (row < m_songs.size())
            emit dataChanged(index(row), index(row), {SelectedRole});
    emit selectionChanged();
}

// The count is filled in before the title is joined, so a title containing %1 stays as it is.
QString namedSongs(const QString& firstTitle, int count)
{
    return count > 1 ? firstTitle + kMoreSongs.text().arg(count) : firstTitle;
}

} // namespace vantelo
