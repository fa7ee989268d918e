/*
 * Carries out what the user does with the selected songs of a list, or with one row of a playlist.
 * The selection actions share a path: check that something is selected, run a dialog or a
 * confirmed removal, then leave multi-select mode. The playlist actions first extend a full
 * selection to pages not loaded yet. Both removals ask before acting, but a playlist removal reads
 * the list again while a favourites removal leaves the rows to follow the update event. Waits are
 * tied to the lifetime member through guarded().
 */
#include "ui/songs/SongListActions.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "library/actions/FavouriteSongs.h"
#include "library/playlists/PlaylistsPage.h"
#include "playback/player/PlayerController.h"
#include "server/registry/ServerRegistry.h"
#include "ui/widgets/dialogs/SongListDialogs.h"
#include "ui/widgets/songlist/SongListPageBase.h"

namespace vantelo {

namespace {

const Message kListPleaseSelect{"songListPleaseSelect", "请选择", "請選擇", "Seleccionar", "Please select"};
const Message kListWarning{"songListWarning", "警告", "警告", "Advertencia", "Warning"};
const Message kListConfirm{"songListConfirm", "确定", "確定", "Confirmar", "Confirm"};
const Message kListCancel{"songListCancel", "取消", "取消", "Cancelar", "Cancel"};
// %1 takes the text namedSongs() makes from the first title and the number of songs.
const Message kListRemoveFromPlaylist{"songListRemoveFromPlaylist", "确定要从歌单中移除 %1吗？", "確定要從歌單中移除 %1嗎？",
                                  "¿Eliminar %1 de la lista?",
                                  "Are you sure you want to remove %1 from the playlist?"};
const Message kListRemoveFromFavorites{"songListRemoveFromFavorites", "确定要从收藏中移除 %1吗？", "確定要從收藏中移除 %1嗎？",
                                   "¿Quitar %1 de favoritos?", "Are you sure you want to remove %1 from favorites?"};

QStringList idsOf(const QList<SongEntity>& songs)
{
    QStringList ids;
    for (const SongEntity& song : songs)
        ids << song.id;
    return ids;
}

} // namespace

SongListActions::SongListActions(SongListPageBase& page, const ServerRegistry& servers, LibraryDatabase& database,
                                 PlayerController& player, SongListDialogs& dialogs, QObject* parent)
    : QObject(parent), m_page(page), m_servers(servers), m_database(database), m_player(player), m_dialogs(dialogs)
{
}

void SongListActions::start(QCoro::Task<> task) { startLogged(std::move(task), "songListAction"); }

void SongListActions::songRowAction(int action, int row)
{
    // start() takes a task without a result, so this wrapper awaits the bool and drops it. Its
    // values are parameters, not captures, because the coroutine frame keeps them after the lambda
    // itself is gone.
    start([](SongListActions* self, SongMenuAction chosen, int index) -> QCoro::Task<> {
        QCoro::Task<bool> done = self->songRowActionTask(chosen, index);
        co_await std::move(done);
    }(this, SongMenuAction(action), row));
}

std::optional<QList<SongEntity>> SongListActions::selectedOrTip() const
{
    if (m_page.selection().isEmpty()) {
        showInfoToast(kListPleaseSelect.text());
        return std::nullopt;
    }
    return m_page.selectedSongs();
}

QCoro::Task<> SongListActions::coverWholeList()
{
    // Only a complete selection of a partly loaded list is extended. With 50 of 120 songs loaded
    // and all 50 selected, the whole list gets selected; with 49 selected, the user picked songs
    // one by one and the selection stays as it is.
    if (!m_page.isAllSelected() || !m_page.source().hasMore)
        co_return;
    const LoadingGuard loading = showLoading();
    QCoro::Task<> whole = guarded(m_lifetime.guard(), m_page.selectWholeList());
    co_await std::move(whole);
}

QCoro::Task<> SongListActions::removeSelectionFromFavoritesTask()
{
    const std::optional<QList<SongEntity>> songs = selectedOrTip();
    if (!songs)
        co_return;
    // Only songs marked as favourites are passed on, so the question counts just those: with three
    // selected and two starred it speaks of two. With none starred, no question is asked and the
    // mode simply ends.
    QStringList starred;
    for (const SongEntity& song : *songs)
        if (song.starred)
            starred << song.id;
    QCoro::Task<> removal = guarded(m_lifetime.guard(), removeFromFavoritesConfirm(starred));
    co_await std::move(removal);
    // Reached after a refusal as well as after a removal, so the mode ends either way.
    m_page.setMultiSelect(false);
}

QCoro::Task<> SongListActions::addSelectionToPlaylistTask()
{
    // Only the check matters here. The songs themselves are read after coverWholeList(), since the
    // selection may have grown by then.
    if (!selectedOrTip())
        co_return;
    QCoro::Task<> whole = guarded(m_lifetime.guard(), coverWholeList());
    co_await std::move(whole);
    QCoro::Task<> dialog = guarded(m_lifetime.guard(), m_dialogs.addToPlaylist(idsOf(m_page.selectedSongs())));
    co_await std::move(dialog);
    m_page.setMultiSelect(false);
}

QCoro::Task<> SongListActions::downloadSelectionTask()
{
    const std::optional<QList<SongEntity>> songs = selectedOrTip();
    if (!songs)
        co_return;
    // The dialog gets the songs read before it opened, so later changes to the selection do not
    // affect it.
    QCoro::Task<> dialog = guarded(m_lifetime.guard(), m_dialogs.downloadSongs(*songs));
    co_await std::move(dialog);
    m_page.setMultiSelect(false);
}

QCoro::Task<> SongListActions::deleteSelectionFilesTask()
{
    const std::optional<QList<SongEntity>> songs = selectedOrTip();
    if (!songs)
        co_return;
    QCoro::Task<> dialog = guarded(m_lifetime.guard(), m_dialogs.deleteLocalFiles(*songs));
    co_await std::move(dialog);
    m_page.setMultiSelect(false);
}

QCoro::Task<> SongListActions::removeSelectionFromPlaylistTask()
{
    if (!selectedOrTip())
        co_return;
    QCoro::Task<> whole = guarded(m_lifetime.guard(), coverWholeList());
    co_await std::move(whole);
    // As with adding, the selection is read after the whole list is covered. The result is not
    // used: the mode ends whether the songs were removed or not.
    QCoro::Task<bool> removal = guarded(m_lifetime.guard(), removeFromPlaylistConfirm(m_page.selectedSongs()));
    co_await std::move(removal);
    m_page.setMultiSelect(false);
}

QCoro::Task<bool> SongListActions::songRowActionTask(SongMenuAction action, int row)
{
    const std::optional<SongEntity> song = m_page.songAt(row);
    // The action arrives from QML as a plain number, so anything but the playlist removal is
    // turned away here, as is a row that holds no song.
    if (action != SongMenuAction::removeFromSongList || !song)
        co_return false;
    QCoro::Task<bool> removal = guarded(m_lifetime.guard(), removeFromPlaylistConfirm({*song}));
    co_return co_await std::move(removal);
}

// The list is taken by value, so it stays intact in the coroutine while the question is open and
// the caller moves on.
QCoro::Task<bool> SongListActions::removeFromPlaylistConfirm(QList<SongEntity> songs)
{
    // Checked before the question, so nobody confirms a removal that has no server to go to.
    if (!currentServerEntry(m_servers)) {
        showWarningToast(msg::notConnectedToMusicService.text());
        co_return false;
    }
    if (songs.isEmpty())
        co_return false;
    const QString name = namedSongs(songs.first().title, int(songs.size()));
    QCoro::Task<bool> ask = guarded(m_lifetime.guard(), m_dialogs.confirmWarning(kListWarning.text(), kListRemoveFromPlaylist.text().arg(name),
                                                                               kListConfirm.text(), kListCancel.text()));
    const bool confirmed = co_await std::move(ask);
    if (!confirmed)
        co_return false;

    const QString playlistId = m_page.source().pageInfo.id;
    QStringList removeIds;
    // Playlist entries are named by removeId, not by the song's own id; a song without one adds
    // nothing to the request.
    for (const SongEntity& song : songs)
        if (song.removeId)
            removeIds << *song.removeId;
    bool removed = false;
    {
        // The inner block releases the loading display before the list is read again below.
        const LoadingGuard loading = showLoading();
        try {
            QCoro::Task<bool> removal =
                guarded(m_lifetime.guard(), removePlaylistEntries(m_servers, m_database, m_player.bus(), playlistId, removeIds));
            removed = co_await std::move(removal);
        } catch (const std::exception&) {
            // C++ allows no co_await inside a handler, so this only reports the error; the flag
            // decides after the block how to go on.
            logError(QStringLiteral("Remove songs from playlist failed: ") + errorText(std::current_exception()));
            showErrorToast(errorText(std::current_exception()));
            removed = false;
        }
    }
    // When nothing was removed, the rows on screen still hold, so the list is not read again.
    if (!removed)
        co_return false;
    QCoro::Task<> reload = guarded(m_lifetime.guard(), m_page.reload());
    co_await std::move(reload);
    co_return true;
}

QCoro::Task<> SongListActions::removeFromFavoritesConfirm(QStringList songIds)
{
    if (songIds.isEmpty())
        co_return;
    QString firstTitle;
    // Only ids are passed in, so the title for the question is looked up among the loaded rows. It
    // stays empty if the first id is not there.
    for (const SongEntity& song : m_page.songs()) {
        if (song.id == songIds.first()) {
            firstTitle = song.title;
            break;
        }
    }
    const QString name = namedSongs(firstTitle, int(songIds.size()));
    QCoro::Task<bool> ask = guarded(m_lifetime.guard(), m_dialogs.confirmWarning(kListWarning.text(), kListRemoveFromFavorites.text().arg(name),
                                                                               kListConfirm.text(), kListCancel.text()));
    const bool confirmed = co_await std::move(ask);
    if (!confirmed)
        co_return;
    // Shown only after the confirmation, and held until the coroutine ends, so it covers the whole
    // update.
    const LoadingGuard loading = showLoading();
    // The rows follow the update event; a refusal shows no toast of its own.
    try {
        QCoro::Task<bool> unstar =
            guarded(m_lifetime.guard(), withOutcomeShown(markSongsFavourite(m_servers, m_database, m_player, false, songIds,
                                                                            true, false, &showLoadingStep)));
        co_await std::move(unstar);
    } catch (const std::exception&) {
        // Quietly, as asked: the rows keep their marks, the log keeps the reason.
        logError(QStringLiteral("Remove songs from favorites failed: ") + errorText(std::current_exception()));
    }
}

} // namespace vantelo
