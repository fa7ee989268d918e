#pragma once

#include "core/async/Lifetime.h"
#include "core/bus/AppEventBus.h"
#include "core/time/ScheduledCall.h"
#include "library/lists/SongListSource.h"
#include "model/records/Song.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QCoroTask>
#include <optional>

namespace vantelo {

class SettingsSections;

class LibraryDatabase;
class ServerRegistry;
struct LibraryItemsUpdatedEvent;

// The state every plain song list page shares: the rows, paged in from the
// list's source as the view scrolls (one query per page), kept in step with
// library changes, and the multi-select mode with its selection (row
// indices, in the order they were picked).
//
// A view that tells which rows it shows (showRows) may ask for the whole
// extent (spanKnownTotal): once the source tells the list's total, the model
// then has that many rows, so the scroll bar spans the whole list and End
// lands on the last row. A row not yet read is a placeholder (missing,
// without title) until its page arrives, and only the pages under the rows
// shown are read. Pages read in order from the first form the loaded songs
// (songs()); a page further down is kept apart until the order reaches it.
// Otherwise, and without a total, the rows grow page by page (canFetchMore /
// fetchMore).
//
// Row texts and the format chip are roles computed here, so a row delegate
// only binds them. The end of a library synchronisation reads the list again
// from its first page, so its rows and total are the synchronised ones. A
// missing song cannot be selected. Any route change of the
// shell ends the multi-select mode.
class SongListPageBase : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool listLoading READ listLoading NOTIFY listLoadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged)
    Q_PROPERTY(bool spanKnownTotal READ spanKnownTotal WRITE setSpanKnownTotal NOTIFY spanKnownTotalChanged)
    Q_PROPERTY(bool multiSelect READ multiSelect WRITE setMultiSelect NOTIFY multiSelectChanged)
    Q_PROPERTY(QList<int> selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool allSelected READ isAllSelected NOTIFY selectionChanged)
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole,
        ChipRole,
        KnownRole,
        IndexTextRole,
        MissingRole,
        StarredRole,
        DownloadedRole,
        PlayedRole,
        DiscTextRole,
        SelectedRole,
        RowIdRole,
        PlaceholderRole,
    };

    // Starts on the first page of `source` (its page size per fetch; 0 reads
    // the whole list at once).
    SongListPageBase(const ServerRegistry& servers, LibraryDatabase& database, SettingsSections& settings,
                     SongListSource source, AppEventBus& bus, QObject* parent = nullptr);
    ~SongListPageBase() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Asks for the next page once the view shows a row within `rowsPerScreen`
    // of the last loaded one (`lastVisibleRow` -1: the view's bottom is past
    // the rows). A view asks by itself only when it builds a new last row,
    // not when it reuses one for it, so a fast scroll would stop at a page's end.
    Q_INVOKABLE void fetchNearEnd(int lastVisibleRow, int rowsPerScreen);
    // The view shows rows `first` to `last`: reads the pages they lie on
    // that are not read yet (a list of known total only).
    Q_INVOKABLE void showRows(int first, int last);

    bool spanKnownTotal() const { return m_spanKnownTotal; }
    void setSpanKnownTotal(bool span);
    // The song of a row, whether of the loaded songs or of a page further
    // down; none for a placeholder row.
    std::optional<SongEntity> songAt(int row) const;
    // Pages read from the list's source since the page opened.
    int pageReads() const { return m_pageReads; }

    const QList<SongEntity>& songs() const { return m_songs; }
    const SongListSource& source() const { return m_source; }
    // The run's settings sections (sorts, play modes, the list's fetch rules).
    SettingsSections& settings() const { return m_settings; }
    AppEventBus& bus() const { return m_bus; }
    // Set at once; its change is told 100 ms later (on the clock), so a
    // quick page never flashes a spinner.
    bool listLoading() const { return m_loading; }
    // The last fetch failed: the rows loaded so far stay, paging waits for retry().
    bool loadFailed() const { return m_loadFailed; }
    // The list's row count as its source tells it, else the rows loaded.
    qint64 total() const { return m_total; }
    // The next page, awaited (what fetchMore starts). The rows of a first
    // page replace the listed ones only once its result arrived.
    QCoro::Task<> loadNextPage();
    // Reads the list again from its first page at the list's own page size;
    // with `wholeList` every row at once. A page still on its way is dropped.
    QCoro::Task<> reload(bool wholeList = false);
    // Reads the list again for a new keyword, filter or order: as reload(),
    // and once the first page is in the view starts again from the top.
    QCoro::Task<> restart();
    // Shows `songs` as the first page of the list under a new id (a search
    // reads its first page with the rest of its result): pages still on
    // their way are dropped, and the next page read is the second one (none
    // without `hasMore`).
    void showFirstPage(const QString& listId, QList<SongEntity> songs, bool hasMore);
    // Searches the list for `keyword` (blank: the whole list), from its first page.
    void setKeyword(const QString& keyword);
    // Fetches the page that failed again.
    Q_INVOKABLE void retry();
    // The list's one further filter (none: every song); takes effect from the
    // next first page (see applySongFilter).
    void setFilter(std::optional<ListFilter> filter);

    bool multiSelect() const { return m_multiSelect; }
    // Entering or leaving the mode empties the selection.
    void setMultiSelect(bool on);
    Q_INVOKABLE void toggleMultiSelect() { setMultiSelect(!m_multiSelect); }
    QList<int> selection() const { return m_selection; }
    // Adds or removes one row; a missing song's row stays out.
    Q_INVOKABLE void toggleSelected(int row);
    // Every selectable row, or none when every selectable row already is.
    Q_INVOKABLE void toggleSelectAll();
    bool isAllSelected() const;
    // The selected songs, in the order they were picked.
    QList<SongEntity> selectedSongs() const;
    // When everything loaded is selected but the list has more pages: loads
    // the whole list and selects it all, so an action covers every song.
    QCoro::Task<> selectWholeList();

    // Puts the songs of the event in place of the listed ones with their row
    // id; the rows keep their places, so the selection stays valid.
    void refreshUpdatedSongs(const LibraryItemsUpdatedEvent& event);

signals:
    // A new keyword, filter or order read the list again from its first row.
    void restarted();
    void listLoadingChanged();
    void spanKnownTotalChanged();
    void loadFailedChanged();
    void totalChanged();
    void multiSelectChanged();
    void selectionChanged();
    void filterChanged();

private:
    QList<int> selectableExclusions() const;
    const SongEntity* entryAt(int row) const;
    // The row count the model tells with `loaded` songs read in order.
    int rowsFor(qsizetype loaded, bool hasMore, bool span) const;
    QCoro::Task<> loadFarPage(qint64 page);
    void setLoading(bool loading);
    void setLoadFailed(bool failed);
    void setSelection(QList<int> selection);

    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    SettingsSections& m_settings;
    AppEventBus& m_bus;
    SongListSource m_source;
    QList<SongEntity> m_songs;
    QHash<qint64, QList<SongEntity>> m_farPages;  // pages past the loaded ones, by number
    QSet<qint64> m_farLoading;
    qint64 m_listedTotal = 0;
    bool m_spanKnownTotal = false;  // the total the source told; 0 when it did not
    int m_pageReads = 0;
    bool m_loading = false;
    ScheduledCall m_loadingNotice;
    bool m_loadFailed = false;
    qint64 m_total = 0;
    bool m_restartPending = false;
    quint64 m_generation = 0;  // a reload makes pages still on their way stale
    bool m_multiSelect = false;
    QList<int> m_selection;
    BusSubscription m_libraryItems;
    BusSubscription m_routeChanged;
    BusSubscription m_syncEnded;
    Lifetime m_lifetime;
};

// How a confirmation names the songs it acts on: the first one's title,
// followed, for more than one, by the count of all of them ("Blue and 3 more songs").
QString namedSongs(const QString& firstTitle, int count);

} // namespace vantelo
