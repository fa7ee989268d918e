/*
 * Backs a song list view with a paged table of songs, together with its loading state and
 * multi-selection. Rows arrive through one coroutine that reads the page named by the source,
 * moves the paging on and then resets or extends the model; scrolling, search, retry and
 * whole-list reads all end up in it. A generation counter, raised by each reload, lets an answer
 * to an earlier request be dropped. The selection is held as row numbers, so it is emptied
 * whenever the rows are replaced. Library events update listed songs in place, without a reload.
 */
#include "ui/songs/SongListPageBase.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "library/lists/SourceSongs.h"
#include "model/events/AppEvents.h"
#include "model/lists/HasMorePages.h"
#include "ui/songs/CompactCount.h"
#include "ui/songs/SongTileFormat.h"

#include <algorithm>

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
}

SongListPageBase::~SongListPageBase()
{
    // The handlers capture `this`, so both subscriptions end before the members they use are
    // destroyed.
    m_libraryItems.cancel();
    m_routeChanged.cancel();
}

int SongListPageBase::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_songs.size());
}

QVariant SongListPageBase::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, out-of-range and child indexes, which is what makes the direct access to
    // `m_songs` below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SongEntity& song = m_songs[index.row()];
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
        // A disc number that is absent or 0 gives an empty text, as does any page that is not an
        // album's.
        return albumMode && song.discNumber.value_or(0) > 0 ? QString::number(*song.discNumber) : QString();
    case SelectedRole:
        return m_selection.contains(index.row());
    case RowIdRole:
        return song.rowId;
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListPageBase::roleNames() const
{
    return {{TitleRole, "title"},       {SubtitleRole, "subtitle"},     {ChipRole, "chipText"},
            {KnownRole, "known"},       {IndexTextRole, "indexText"},   {MissingRole, "missing"},
            {StarredRole, "starred"},   {DownloadedRole, "downloaded"}, {PlayedRole, "played"},
            {DiscTextRole, "discText"}, {SelectedRole, "selected"},     {RowIdRole, "rowId"}};
}

bool SongListPageBase::canFetchMore(const QModelIndex& parent) const
{
    // A failed page blocks further automatic fetching; otherwise a view resting at the end of the
    // list would request the same page over and over. retry() lifts the block.
    return !parent.isValid() && m_source.hasMore && !m_loading && !m_loadFailed;
}

void SongListPageBase::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        startLogged(loadNextPage(), "song list page");
}

// Fetches ahead when at most one screen of rows is left below the visible ones. With 50 rows and
// 10 per screen, last visible row 39 leaves 10 and fetches, while row 38 leaves 11 and does not. A
// negative row counts as near the end. An empty list is left alone, so the first load has to be
// started elsewhere.
void SongListPageBase::fetchNearEnd(int lastVisibleRow, int rowsPerScreen)
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    const bool nearEnd = lastVisibleRow < 0 || rows - 1 - lastVisibleRow <= std::max(rowsPerScreen, 1);
    if (nearEnd && canFetchMore({}))
        fetchMore({});
}

QCoro::Task<> SongListPageBase::loadNextPage()
{
    if (m_loading || !m_source.hasMore)
        co_return;
    setLoadFailed(false);
    setLoading(true);
    // Page, size and generation are copied before the wait, since a reload may change the members
    // while this request is under way.
    const quint64 generation = m_generation;
    const qint64 page = m_source.page;
    const int pageSize = m_source.pageSize;
    std::optional<SourceSongsPage> result;
    try {
        result = co_await guarded(m_lifetime.guard(), loadSourceSongs(m_servers, m_database, m_settings, m_source));
    } catch (const OwnerGone&) {
        // The page object may no longer exist here, so no member may be touched.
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
    // A reload has taken over in the meantime. Its own load now owns the loading flag and the
    // paging, so this result goes without changing either.
    if (generation != m_generation)
        co_return;
    setLoading(false);
    if (!result) {
        m_source.hasMore = false;
        co_return;
    }
    if (result->subTitle)
        m_source.subTitle = std::move(*result->subTitle);
    QList<SongEntity>& rows = result->songs.items;
    // Paging moves on before the rows land: a view asks for more while it
    // takes them in, and must not get this page a second time.
    m_source.hasMore = hasMorePages(page, pageSize, result->songs.total, rows.size());
    m_source.page = page + 1;
    // The first page replaces the old rows, which stay visible until this point. The selection
    // refers to those rows by number and has to go with them.
    if (page <= 1) {
        beginResetModel();
        m_songs = std::move(rows);
        m_selection.clear();
        endResetModel();
        emit selectionChanged();
    } else if (!rows.isEmpty()) {
        // Qt wants the first and last new row, both inclusive: 50 rows held and 50 arriving give
        // 50 to 99.
        beginInsertRows({}, int(m_songs.size()), int(m_songs.size() + rows.size() - 1));
        m_songs.append(std::move(rows));
        endInsertRows();
    }
    const std::optional<qint64>& listed = result->songs.total;
    // A missing or zero total from the server falls back to the number of rows held so far, so the
    // total can grow with each page.
    const qint64 total = listed && *listed != 0 ? *listed : m_songs.size();
    if (total != m_total) {
        m_total = total;
        emit totalChanged();
    }
}

// Starts again at page 1, even while another load is running. With `wholeList` the page size
// becomes 0 and is not put back here, so later loads keep using it.
QCoro::Task<> SongListPageBase::reload(bool wholeList)
{
    ++m_generation;
    m_source.page = 1;
    m_source.hasMore = true;
    if (wholeList)
        m_source.pageSize = 0;
    // Set directly, because loadNextPage() returns at once while the flag is on. The outdated
    // request is disarmed by the new generation.
    m_loading = false;
    QCoro::Task<> load = loadNextPage();
    co_await std::move(load);
}

void SongListPageBase::setKeyword(const QString& keyword)
{
    m_source.keyword = keyword;
    startLogged(reload(), "song list search");
}

// A failed load leaves the page number as it was, so this asks for the same page again.
void SongListPageBase::retry()
{
    if (!m_loadFailed)
        return;
    setLoadFailed(false);
    startLogged(loadNextPage(), "song list page");
}

void SongListPageBase::setFilter(std::optional<ListFilter> filter)
{
    // Stores the filter and announces it; unlike setKeyword(), this does not reload the rows.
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
    // Entering and leaving the mode both begin with an empty selection.
    setSelection({});
    emit multiSelectChanged();
}

void SongListPageBase::toggleSelected(int row)
{
    if (row < 0 || row >= m_songs.size() || m_songs[row].missing)
        return;
    // Works on a copy because setSelection() compares with the old rows. New rows go at the end,
    // so the selection keeps the order of the taps, and selectedSongs() returns songs in that
    // order.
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

// Compares counts only, which relies on the selection holding no duplicates and no missing songs.
// Of 10 rows with 2 missing, 8 must be selected. An empty list counts as all selected.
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

// Extends "all loaded rows" to the whole list, and does nothing unless all of them are selected
// and more pages remain.
QCoro::Task<> SongListPageBase::selectWholeList()
{
    if (!isAllSelected() || !m_source.hasMore)
        co_return;
    QCoro::Task<> whole = reload(true);
    co_await std::move(whole);
    // The arrival of the reloaded rows has emptied the selection, so the toggle now selects every
    // row that is not missing.
    toggleSelectAll();
}

void SongListPageBase::refreshUpdatedSongs(const LibraryItemsUpdatedEvent& event)
{
    if (!event.songs)
        return;
    // Row ids are kept in the same order as the event's songs, so a position found here also picks
    // the song below. All rows are checked, as a list may hold a song more than once.
    QStringList updatedRowIds;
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
}

void SongListPageBase::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    // The flag changes at once, so a second fetch is held off immediately; the view hears of it
    // through a 100 ms timer and then reads the current value.
    m_loading = loading;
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
    // The new selection is already stored, so views reading SelectedRole see the final state. Both
    // old and new rows are notified, and the bound skips rows the list no longer has.
    for (const int row : before + m_selection)
        if (row < m_songs.size())
            emit dataChanged(index(row), index(row), {SelectedRole});
    emit selectionChanged();
}

// With a count of 1 or less the title stands alone.
QString namedSongs(const QString& firstTitle, int count)
{
    return count > 1 ? firstTitle + kMoreSongs.text().arg(count) : firstTitle;
}

} // namespace vantelo
