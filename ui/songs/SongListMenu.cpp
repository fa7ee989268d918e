/*
 * Runs the menu of a song list page: it builds the entries, carries out the chosen one and fills
 * the sheets for sort order and recommendation quantity. A tap first waits for the menu to close,
 * then either acts on the page and library or emits a signal asking the UI for a dialog. Actions
 * that need the songs themselves load the list again first. Entries and sort options come from
 * rules read in refresh(), so that has to run again when the server or list changes. Refreshing
 * the list also renews the home page's recommendation.
 */
#include "ui/songs/SongListMenu.h"

#include "core/settings/SettingsSections.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/ListSourceSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "core/time/Delay.h"
#include "library/actions/StarredRefresh.h"
#include "library/home/HomeDataBloc.h"
#include "library/lists/SourceSongs.h"
#include "library/playlists/PlaylistFileFlows.h"
#include "library/songs/DeleteSongFiles.h"
#include "server/core/routes/PlaylistUpdateRequest.h"
#include "ui/widgets/dialogs/DeleteLocalFilesModel.h"
#include "ui/widgets/dialogs/SongListDialogs.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include <QJsonDocument>
#include <QVariantMap>
#include <chrono>

namespace vantelo {

namespace {

const Message kListMenuTapToRefresh{"songListMenuTapToRefresh", "点击刷新", "點擊刷新", "Toca para actualizar",
                            "Tap to refresh"};
const Message kListMenuNoneQueued{"songListMenuNoneQueued", "共添加 0 首歌曲到下载队列", "共添加 0 首歌曲到下載隊列",
                          "0 canciones en cola", "Added 0 songs to the download queue"};
const Message kListMenuNoData{"songListMenuNoData", "无数据", "無數據", "Sin datos", "No Data"};
const Message kListMenuChooseSort{"songListMenuChooseSort", "请选择排序方式", "請選擇排序方式", "Seleccionar orden",
                          "Please Select Sorting Method"};
const Message kListMenuQuantityTitle{"songListMenuQuantityTitle", "每日推荐歌曲数量", "每日推薦歌曲數量",
                             "Recomendaciones diarias", "Daily Recommended Quantity"};
const Message kListMenuDeleteAsk{"songListMenuDeleteAsk", "确定要删除歌单 %1 吗？", "確定要刪除歌單 %1 嗎？",
                         "¿Eliminar lista %1?", "Are you sure you want to delete the playlist %1?"};

const char* menuIconOf(SongListMenuAction action)
{
    switch (action) {
    case SongListMenuAction::favorite: return "favorite_border";
    case SongListMenuAction::downloadAll: return "download";
    case SongListMenuAction::sort: return "tune";
    case SongListMenuAction::suggestionSize: return "queue_music";
    case SongListMenuAction::rename: return "library_books";
    case SongListMenuAction::importPlaylist: return "playlist_play";
    case SongListMenuAction::exportPlaylist: return "exit_to_app";
    case SongListMenuAction::deletePlaylist: return "remove_circle_outline";
    // File deletion has no icon of its own here and takes the one returned after the switch.
    case SongListMenuAction::deleteFiles: break;
    }
    return "close";
}

QVariantMap menuItem(const QString& label, bool enabled, bool checked, const QString& icon = {}, bool destructive = false)
{
    return {{QStringLiteral("label"), label},         {QStringLiteral("enabled"), enabled},
            {QStringLiteral("checked"), checked},     {QStringLiteral("icon"), icon},
            {QStringLiteral("destructive"), destructive}};
}

// The page as the stored sort order sees it: storing reloads it.
class SortTarget : public ListSourcePage {
public:
    // The stored sort order needs only the source key and the reload; the play source tag is empty
    // and the play mode is ignored.
    explicit SortTarget(SongListPageBase& page) : m_page(page) {}
    QString sourceKey() const override { return m_page.source().pageInfo.type; }
    QString playSourceTag() const override { return {}; }
    void showPlayMode(PlayMode) override {}
    // The reload is built from the page, not from this object, so it may go on after the
    // short-lived target in applySort() is gone.
    void reloadFromFirstPage() override { startLogged(m_page.restart(), "song list sort"); }

private:
    SongListPageBase& m_page;
};

} // namespace

SongListMenu::SongListMenu(Services services, SongListPageBase& page, QObject* parent)
    : QObject(parent), m_services(services), m_page(page)
{
    refresh();
}

void SongListMenu::refresh()
{
    // The rules are kept, not worked out on each read, so entries and sort options agree with each
    // other until the next refresh().
    m_rules = songListRuleInput(m_services.servers, m_page.source().pageInfo.type);
    emit changed();
}

void SongListMenu::setItemStarred(bool starred)
{
    // The flag sets both the title of the favourite entry and the value that entry asks for, so a
    // real change has the entries read again.
    if (m_itemStarred == starred)
        return;
    m_itemStarred = starred;
    emit changed();
}

QVariantList SongListMenu::entries() const
{
    QVariantList list;
    for (const SongListMenuEntry& entry : menuEntries())
        list << menuItem(songListMenuTitle(entry.action, m_itemStarred), entry.enabled, false,
                     QString::fromLatin1(menuIconOf(entry.action)), entry.destructive);
    return list;
}

// The page title also serves as the playlist's name when exporting, renaming and asking about
// deletion.
QString SongListMenu::headTitle() const { return m_page.source().pageInfo.pageTitle; }

QString SongListMenu::headSubtitle() const
{
    // The subtitle invites a tap only where chooseHead() would act on it; other lists show their
    // own subtitle.
    return headRefreshes() ? kListMenuTapToRefresh.text() : m_page.source().subTitle;
}

bool SongListMenu::headRefreshes() const { return refreshesFromMenuHead(m_page.source().pageInfo.type); }

QString SongListMenu::deletePlaylistMessage() const { return kListMenuDeleteAsk.text().arg(headTitle()); }

QVariantList SongListMenu::sheetItems() const
{
    QVariantList list;
    if (m_sheet == Sheet::sort) {
        // The result may be empty; an empty optional equals no sort type, so then no row is
        // checked.
        const std::optional<SortType> current = sortTypeForSource(m_page.settings().sortType, m_page.source().pageInfo.type);
        for (const SortOption& option : songSortOptions(m_rules))
            list << menuItem(option.label, true, current == option.type);
    } else if (m_sheet == Sheet::quantity) {
        for (int quantity : recommendationQuantities())
            list << menuItem(recommendationQuantityLabel(quantity), true,
                         m_services.dataFetch.get().suggestionSize == quantity);
    }
    return list;
}

void SongListMenu::chooseEntry(int index)
{
    // Counts in the same list entries() is built from, read again here so that an entry disabled
    // since the menu was drawn does nothing.
    const QList<SongListMenuEntry> all = menuEntries();
    if (index < 0 || index >= all.size() || !all[index].enabled)
        return;
    startLogged(actAfterDelay(all[index].action), "song list menu");
}

void SongListMenu::chooseHead()
{
    if (headRefreshes())
        startLogged(guarded(m_lifetime.guard(), refreshList()), "song list refresh");
}

QCoro::Task<> SongListMenu::actAfterDelay(SongListMenuAction action)
{
    // The menu closes first.
    QCoro::Task<> wait = delayFor(std::chrono::milliseconds(kActDelayMilliseconds), this);
    co_await std::move(wait);
    QCoro::Task<> act = guarded(m_lifetime.guard(), run(action));
    co_await std::move(act);
}

// Download, file deletion and export get their songs here, so they work on a list just read again
// and not on the rows that happened to be loaded. The loading display ends with this coroutine,
// before any dialog or file step that follows.
QCoro::Task<QList<SongEntity>> SongListMenu::loadWholeList()
{
    const LoadingGuard loading = showLoading();
    QCoro::Task<> reload = m_page.reload(true);
    co_await m_lifetime.guarded(std::move(reload));
    co_return m_page.songs();
}

// Sort, quantity, favourite, rename and playlist deletion only open a sheet or emit a signal here;
// the change follows from the user's next choice. The other actions do their loading and waiting
// within this call.
QCoro::Task<> SongListMenu::run(SongListMenuAction action)
{
    switch (action) {
    case SongListMenuAction::favorite: emit favoriteToggleWanted(!m_itemStarred); break;
    case SongListMenuAction::downloadAll: {
        QCoro::Task<QList<SongEntity>> load = loadWholeList();
        const QList<SongEntity> songs = co_await std::move(load);
        // An empty list ends with a message here, so the dialog never opens with nothing to
        // download.
        if (songs.isEmpty()) {
            showSuccessToast(kListMenuNoneQueued.text());
            break;
        }
        // The song dialogs are optional; without them the action ends here.
        if (!m_services.songDialogs)
            break;
        QCoro::Task<> dialog = m_services.songDialogs->downloadSongs(songs);
        co_await m_lifetime.guarded(std::move(dialog));
        break;
    }
    case SongListMenuAction::deleteFiles: {
        QCoro::Task<QList<SongEntity>> load = loadWholeList();
        QList<SongEntity> songs = co_await std::move(load);
        if (songs.isEmpty()) {
            showWarningToast(kListMenuNoData.text());
            break;
        }
        // The menu keeps the model and the signal passes only a pointer to it. The next file
        // deletion replaces the model, so a receiver must not hold the pointer beyond that.
        m_deletion = std::make_unique<DeleteLocalFilesModel>(m_services.servers, m_services.database, std::move(songs),
                                                             currentSongFileFolders(m_page.settings().transform), m_page.bus(),
                                                             m_services.player);
        emit deleteFilesWanted(m_deletion.get());
        break;
    }
    case SongListMenuAction::sort: openSheet(Sheet::sort); break;
    case SongListMenuAction::suggestionSize: openSheet(Sheet::quantity); break;
    case SongListMenuAction::exportPlaylist: {
        QCoro::Task<QList<SongEntity>> load = loadWholeList();
        const QList<SongEntity> songs = co_await std::move(load);
        QCoro::Task<Outcome> write =
            withOutcomeShown(exportPlaylist(m_services.dialogs, headTitle(), QList<Song>(songs.cbegin(), songs.cend())));
        co_await m_lifetime.guarded(std::move(write));
        break;
    }
    case SongListMenuAction::importPlaylist: {
        // The callback captures this pointer and not the menu, so it reaches no menu member when
        // it runs. Null means there is no home data to tell about the new playlists.
        HomeDataBloc* home = m_services.home;
        QCoro::Task<Outcome> import = withOutcomeShown(importPlaylistFile(
            m_services.servers, m_services.database, m_services.dialogs,
            [home] {
                if (home)
                    home->add(kLoadPlaylists);
            },
            m_page.source().pageInfo.id, loadingOverlayScope()));
        co_await m_lifetime.guarded(std::move(import));
        break;
    }
    case SongListMenuAction::rename: {
        // Nothing is sent to the server here. The request only supplies the playlist's id and
        // current name, turned through JSON into a map under the request's own keys, for the edit
        // dialog to start from.
        PlaylistUpdateRequest request;
        request.playlistId = m_page.source().pageInfo.id;
        request.playlistName = headTitle();
        emit editPlaylistWanted(
            QJsonDocument::fromJson(QByteArray::fromStdString(request.toMap().dump())).toVariant().toMap());
        break;
    }
    // Only raises the question; the deletion itself goes through confirmDeletePlaylist().
    case SongListMenuAction::deletePlaylist: emit deletePlaylistConfirmWanted(); break;
    }
}

void SongListMenu::openSheet(Sheet sheet)
{
    // Must be set before the signals, because sheetItems() chooses its rows by it.
    m_sheet = sheet;
    m_sheetTitle = (sheet == Sheet::sort ? kListMenuChooseSort : kListMenuQuantityTitle).text();
    emit sheetChanged();
    emit sheetWanted();
}

void SongListMenu::chooseSheetOption(int index)
{
    if (m_sheet == Sheet::sort) {
        // Built by the same call as in sheetItems(), so an index stands for the same row. An index
        // outside the list is ignored, here and for the quantities below.
        const QList<SortOption> options = songSortOptions(m_rules);
        if (index >= 0 && index < options.size())
            applySort(options[index].type);
    } else if (m_sheet == Sheet::quantity) {
        const QList<int> quantities = recommendationQuantities();
        if (index >= 0 && index < quantities.size())
            startLogged(guarded(m_lifetime.guard(), applyQuantity(quantities[index])), "recommendation size");
    }
}

void SongListMenu::applySort(SortType type)
{
    // The order in force changes nothing.
    if (sortTypeForSource(m_page.settings().sortType, m_page.source().pageInfo.type) == type)
        return;
    SortTarget target(m_page);
    // The target supplies the key the order is stored under and starts the reload, so no separate
    // restart is needed here.
    setSortTypeForSource(m_page.settings().sortType, target, type);
    // Moves the check mark to the new order if the sheet is still showing.
    emit sheetChanged();
}

QCoro::Task<> SongListMenu::applyQuantity(int quantity)
{
    // Choosing the quantity in force costs nothing: with 30 set, picking 30 returns here, while
    // picking 50 stores it, saves it and refreshes the list.
    if (m_services.dataFetch.get().suggestionSize == quantity)
        co_return;
    // Stored and saved before the refresh, so whatever reads the setting during the refresh finds
    // the new quantity.
    m_services.dataFetch.get().suggestionSize = quantity;
    saveSection(m_services.dataFetch);
    emit sheetChanged();
    QCoro::Task<> again = refreshList();
    co_await std::move(again);
}

QCoro::Task<> SongListMenu::refreshList()
{
    const LoadingGuard loading = showLoading();
    // Cleared first, so the reload below brings back the whole list and not the part an earlier
    // filter let through.
    m_page.setFilter(std::nullopt);
    // A reference into the page's source. It is compared only before the first wait, so it does
    // not matter if the source changes during one.
    const QString& type = m_page.source().pageInfo.type;
    if (type == QLatin1String("starred_music")) {
        // The server's stars replace the stored ones only once they all arrived.
        QCoro::Task<bool> stars = refreshStoredStars(m_services.servers, m_services.database);
        co_await m_lifetime.guarded(std::move(stars));
    } else if (type == QLatin1String("suggest")) {
        // A new pick under a new list id, which the reload then reads.
        SongListSource source = m_page.source();
        // The returned page of songs is not used here; the rows reach the screen through the
        // reload below.
        QCoro::Task<std::optional<PagedResult<SongEntity>>> pick =
            refreshListSource(m_services.servers, m_services.database, m_page.settings(), source);
        co_await m_lifetime.guarded(std::move(pick));
    }
    // Runs for each list type. Starred songs and suggestions merely have their stored data renewed
    // first, which is why this must come after both branches.
    QCoro::Task<> reload = m_page.reload();
    co_await m_lifetime.guarded(std::move(reload));
    // The home page is told last, once the list's own data has been renewed.
    reloadHomeRecommendation();
}

void SongListMenu::reloadHomeRecommendation()
{
    if (m_services.home)
        m_services.home->add(kLoadRecommend);
}

void SongListMenu::confirmDeletePlaylist()
{
    // The deletion runs as an event of the home data, and its outcome is not awaited here.
    if (m_services.home)
        m_services.home->add(DeletePlaylistEvent{m_page.source().pageInfo.id});
    emit playlistDeleted();
}

} // namespace vantelo
