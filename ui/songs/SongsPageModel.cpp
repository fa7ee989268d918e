/*
 * Builds one song list from the route's query and ties it to the page's menus, play button and
 * playing mark. Services and query may arrive in either order; both setters end in build(), which
 * goes on once it has the two and makes the controller a single time. Taps and the play button
 * then meet in play(), which runs playSongList as a coroutine tied to m_lifetime and reads the
 * queue again afterwards. Before the controller exists, the list and menu getters return null, and
 * taps and play requests do nothing.
 */
#include "ui/songs/SongsPageModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/settings/ListSourceSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "library/artists/CurrentSongArtist.h"
#include "playback/player/PlayerController.h"
#include "playback/queue/PlayQueue.h"
#include "ui/router/RouterNavigator.h"
#include "ui/songs/SongFilterPanel.h"
#include "ui/songs/SongListActions.h"
#include "ui/songs/SongListMenu.h"
#include "ui/songs/SongListPageController.h"
#include "ui/widgets/songlist/SongListPlayback.h"
#include "ui/songs/SongMenuActions.h"
#include "core/settings/SettingsSections.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

namespace {

const Message kPlayAll{"songsPlayAll", "全部播放", "全部播放", "Reproducir todo", "Play All"};
const Message kShufflePlay{"songsShufflePlay", "随机播放", "隨機播放", "Aleatorio", "Shuffle Play"};
// Starts with its own space in every language, because playAllText joins it straight onto the
// button's label.
const Message kTotalSuffix{"songsTotalSuffix", " (共%1首)", " (共%1首)", " (%1 canciones)", " (Total %1)"};
const Message kPlayMode{"songsPlayMode", "播放模式", "播放模式", "Modo de reproducción", "Play mode"};
const Message kNoData{"songsNoData", "暂无数据", "暫無數據", "Sin datos", "No Data"};
// Texts of the page's own controls, read from QML as L10n.texts.<id>.
const Message kSearchHint{"songsSearchHint", "搜索歌曲/专辑/歌手", "搜索歌曲/專輯/歌手", "Buscar canción/álbum/artista",
                          "Search Song/Album/Artist"};
const Message kFilter{"songsFilter", "筛选", "篩選", "Filtrar", "Filter"};
const Message kMore{"songsMore", "更多", "更多", "Más", "More"};
const Message kRetry{"songsRetry", "重试", "重試", "Reintentar", "Retry"};
const Message kLoadFailed{"songsLoadFailed", "加载失败", "載入失敗", "Error al cargar", "Loading failed"};
const Message kMultiSelect{"songsMultiSelect", "多选", "多選", "Selección múltiple", "Multi-select"};
const Message kSelectAll{"songsSelectAll", "全选", "全選", "Seleccionar todo", "Select All"};
const Message kSelectDone{"songsSelectDone", "完成", "完成", "Finalizar", "Finished"};
const Message kLocate{"songsLocate", "定位当前歌曲", "定位當前歌曲", "Ir a la canción actual", "Locate current song"};
const Message kAlbumStars{"albumStarsLabel", "%1 星", "%1 星", "%1 estrellas", "%1 stars"};
const Message kSongList{"songsList", "歌曲列表", "歌曲列表", "Lista de canciones", "Song list"};
// The multi-select bar's buttons.
const Message kAddToPlaylist{"songsAddToPlaylist", "添加到歌单", "添加到歌單", "Añadir a una lista", "Add to Playlist"};
const Message kRemoveFromPlaylist{"songsRemoveFromPlaylist", "从歌单中移除", "從歌單中移除", "Quitar de la lista",
                                  "Remove from Playlist"};
const Message kRemoveFromFavorites{"songsRemoveFromFavorites", "取消喜欢", "取消喜歡", "Quitar de favoritos",
                                   "Remove from Favorites"};

// Flattens the route's values to text for pageInfoFromMap. The number 7 becomes "7"; a value with
// no text form, such as a nested map, becomes an empty string but keeps its key.
QMap<QString, QString> textMap(const QVariantMap& query)
{
    QMap<QString, QString> map;
    for (auto it = query.begin(); it != query.end(); ++it)
        map.insert(it.key(), it.value().toString());
    return map;
}

} // namespace

SongsPageModel::SongsPageModel(QObject* parent) : QObject(parent) {}

SongsPageModel::~SongsPageModel() = default;

QObject* SongsPageModel::services() const { return m_services; }

void SongsPageModel::setServices(QObject* services)
{
    // An object of another type casts to null here and so counts as having no services.
    auto* typed = qobject_cast<SongsPageServices*>(services);
    if (typed == m_services)
        return;
    m_services = typed;
    emit servicesChanged();
    build();
}

void SongsPageModel::setQuery(const QVariantMap& query)
{
    // Compared by content, so a binding that yields an equal map again neither emits nor builds.
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    build();
}

QObject* SongsPageModel::controllerObject() const { return m_controller; }

QObject* SongsPageModel::listObject() const { return m_controller ? m_controller->songListObject() : nullptr; }

QString SongsPageModel::playAllText() const
{
    // Without a controller the label still reads as a full text, with a total of 0.
    const qint64 total = m_controller ? m_controller->songList().total() : 0;
    return (shuffle() ? kShufflePlay : kPlayAll).text() + kTotalSuffix.text().arg(total);
}

// One list per page: the route's query is fixed for the page's life (its key is
// the full location), so only the first complete set of inputs builds.
void SongsPageModel::build()
{
    // An empty query counts as not set yet: services that arrive first stop here, and setQuery
    // calls again later.
    if (m_controller || !m_services || m_query.isEmpty())
        return;
    m_controller = new SongListPageController(m_services->servers(), m_services->database(), m_services->settings(),
                                              pageInfoFromMap(textMap(m_query)), m_services->currentQueue(),
                                              m_services->bus(), this);
    connect(&m_controller->songList(), &SongListPageBase::totalChanged, this, &SongsPageModel::totalChanged);
    // Must follow the controller's creation: the mode is looked up by the controller's page type,
    // and without one rememberedPlayMode only answers PlayMode::all.
    m_playMode = rememberedPlayMode();
    buildMenus();
    // Sent only after buildMenus, because the menu properties have no signal of their own and QML
    // reads them again on this one. A menu made after it would stay null in the bindings.
    emit controllerChanged();
    emit totalChanged();
    // The queue may already have been started from this source when the page opens, so the mark is
    // worked out now and not at the next song change.
    refreshCurrentSong();
}

// Makes as much as the services allow. The filter panel needs no shell, the list menu needs one,
// and the selection and row actions also need its player and UI state. What is not made stays
// null, and rowMenuFor, chooseRowMenu and removeSelection test for that.
void SongsPageModel::buildMenus()
{
    SongListPageBase& list = m_controller->songList();
    m_filterPanel = new SongFilterPanel(m_services->servers(), list, this);
    const std::optional<SongsPageShell>& shell = m_services->shell();
    if (!shell)
        return;
    // The player goes in as it is and may still be empty here; it is tested only below, before it
    // is dereferenced. An unset home gives null.
    m_listMenu = new SongListMenu({m_services->servers(), m_services->database(), shell->playlistDialogs,
                                   m_services->settings().dataFetch, shell->home ? shell->home() : nullptr,
                                   &shell->songListDialogs, shell->player},
                                  list, this);
    if (!shell->player || !shell->uiState)
        return;
    // Made before the row menu, which takes these actions by reference.
    m_listActions = new SongListActions(list, m_services->servers(), m_services->database(), *shell->player,
                                        shell->songListDialogs, this);
    m_rowMenu = new SongMenuActions(list, *m_listActions, m_services->servers(), m_services->database(),
                                    *shell->player, shell->songListDialogs, shell->router, *shell->uiState, this);
}

QObject* SongsPageModel::filterPanelObject() const { return m_filterPanel; }

QObject* SongsPageModel::listMenuObject() const { return m_listMenu; }

QObject* SongsPageModel::rowMenuObject() const { return m_rowMenu; }

QObject* SongsPageModel::selectionActionsObject() const { return m_listActions; }

bool SongsPageModel::removesFromPlaylist() const
{
    // Decided by the page type alone: any type but "song_list" gives false and sends
    // removeSelection to the favourites.
    return m_controller && m_controller->pageInfo().type == QLatin1String("song_list");
}

void SongsPageModel::removeSelection()
{
    if (!m_listActions)
        return;
    if (removesFromPlaylist())
        m_listActions->removeSelectionFromPlaylist();
    else
        m_listActions->removeSelectionFromFavorites();
}

QVariantList SongsPageModel::rowMenuFor(int row) const { return m_rowMenu ? m_rowMenu->menuFor(row) : QVariantList(); }

void SongsPageModel::chooseRowMenu(int action, double stars, int row)
{
    if (m_rowMenu)
        m_rowMenu->run(action, stars, row);
}

// Works out the playing mark and the locate offer as a pair and announces them with one signal,
// only when either differs. Both start from their empty values, so a missing queue, one from
// another list or one without a current song clears the row id.
void SongsPageModel::refreshCurrentSong()
{
    QString rowId;
    bool offered = false;
    if (m_controller) {
        // currentQueue() returns a callable, and the second pair of brackets asks it for the queue
        // of this moment. The result may be null and is not kept.
        const PlayQueue* queue = m_services->currentQueue()();
        // The list's own descriptor: a search list takes its keyword as id.
        if (queue && queue->id == playQueueIdOf(m_controller->songList().source().pageInfo))
            if (const QueueSong* current = queue->currentSong())
                rowId = current->rowId.text();
        offered = m_controller->locateOffered();
    }
    if (rowId == m_currentRowId && offered == m_locateOffered)
        return;
    m_currentRowId = rowId;
    m_locateOffered = offered;
    emit currentSongChanged();
}

void SongsPageModel::tapRow(int row)
{
    if (!m_controller)
        return;
    SongListPageBase& list = m_controller->songList();
    if (list.multiSelect()) {
        list.toggleSelected(row);
        return;
    }
    play(row);
}

// Ignored during multi-select, when a tap on the list means choosing songs.
void SongsPageModel::playAll()
{
    if (!m_controller || m_controller->songList().multiSelect())
        return;
    // No row means the list as a whole, which differs from row 0, a choice of the first song.
    play(std::nullopt);
}

// The play is the page's: it ends with the page (playSongList drops a queue
// whose list closed), and the mark follows the queue it started.
void SongsPageModel::play(std::optional<int> row)
{
    // The lambda takes the page and the row as parameters and captures nothing. A coroutine copies
    // its parameters into its frame, while captures would stay in the lambda object, which is gone
    // at the end of this statement, before a suspended play resumes.
    startLogged(
        [](SongsPageModel* self, std::optional<int> row) -> QCoro::Task<> {
            QCoro::Task<> play = playSongList(self->m_services->servers(), self->m_services->database(),
                                              self->m_controller->songList(), self->m_services->player(), row,
                                              self->m_playMode);
            // Guarded because the step after the wait touches the page again.
            QCoro::Task<> guardedPlay = self->m_lifetime.guarded(std::move(play));
            co_await std::move(guardedPlay);
            self->refreshCurrentSong();
        }(this, row),
        "song list play");
}

PlayMode SongsPageModel::rememberedPlayMode() const
{
    // Keyed by the page's type and not its id, so two playlists share one remembered mode.
    return m_controller ? playModeForSource(m_services->settings().playMode, m_controller->pageInfo().type) : PlayMode::all;
}

// Hands over the page itself as a ListSourcePage, which gives access to its sourceKey and
// showPlayMode.
void SongsPageModel::choosePlayMode(PlayMode mode) { setPlayModeForSource(m_services->settings().playMode, *this, mode); }

QString SongsPageModel::sourceKey() const { return m_controller ? m_controller->pageInfo().type : QString(); }

QString SongsPageModel::playSourceTag() const
{
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // arguments and hides the free function.
    return m_controller ? vantelo::playSourceTag(m_controller->pageInfo()) : QString();
}

// Changes the mode shown and used by the next play; nothing is written to the settings here.
void SongsPageModel::showPlayMode(PlayMode mode)
{
    if (mode == m_playMode)
        return;
    m_playMode = mode;
    // The total is the same, but this is also the notify signal of playAllText and shuffle, which
    // both depend on the mode.
    emit totalChanged();
}

void SongsPageModel::reloadFromFirstPage()
{
    if (m_controller)
        startLogged(m_lifetime.guarded(m_controller->songList().reload()), "song list reload");
}

namespace {
// Holds its own navigator, since the page may close while the artist is looked up.
QCoro::Task<> openAlbumArtistPage(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                  const PlayerController& player, AppRouter* router, SharedUiState* uiState,
                                  QString albumId)
{
    RouterNavigator navigator(router);
    ArtistPageOfSong request;
    // The id was taken by value, so it lives in the coroutine's frame and can be moved on. The
    // servers and the player are references and must outlive the lookup.
    request.albumId = std::move(albumId);
    co_await withOutcomeShown(openArtistPageOfCurrentSong(servers, database, player, navigator, *uiState,
                                                          std::move(request), loadingOverlayScope()));
}
} // namespace

void SongsPageModel::openHeaderArtist()
{
    if (!m_controller || !m_controller->album() || !m_services->shell())
        return;
    const SongsPageShell& shell = *m_services->shell();
    // Both are tested before the call because it turns the player into a reference, and the
    // coroutine dereferences uiState without a test.
    if (!shell.player || !shell.uiState)
        return;
    startLogged(m_lifetime.guarded(openAlbumArtistPage(m_services->servers(), m_services->database(), *shell.player,
                                                       &shell.router, shell.uiState, m_controller->album()->id)),
                "openArtistPageOfCurrentSong");
}

void SongsPageModel::starAlbum(bool starred)
{
    if (m_controller)
        startLogged(m_controller->toggleListFavorite(0, starred), "song list star");
}

// Suspends the hotkeys while the user types in the search field. It needs the services but no
// built list, and a call with false must follow to bring the hotkeys back.
void SongsPageModel::setSearchFocused(bool focused)
{
    if (m_services)
        m_services->suspendHotkeys(focused);
}

} // namespace vantelo
