/*
 * Lists the places songs can be added to, favourites first and then the playlists of m_targets,
 * and carries out the choice. Row 0 is no playlist, so row n stands for playlist n - 1 in both
 * data and choose. A valid choice closes the dialog and starts the add as a task of its own, while
 * createPlaylist passes the songs to the edit page instead.
 */
#include "ui/widgets/dialogs/AddToPlaylistModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "core/text/ToastCenter.h"
#include "library/actions/ActionMessages.h"
#include "library/playlists/PlaylistSongs.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

namespace {

const Message kTitle{"addToPlaylistTitle", "添加到", "添加到", "Agregar a", "Add"};
const Message kCreate{"addToPlaylistCreate", "创建歌单", "創建歌單", "Crear lista", "Create Playlist"};
const Message kFavourites{"addToPlaylistFavorites", "我喜欢的", "我喜歡的", "Favoritos", "Favorites"};
// Appended straight to the number, so the leading space belongs to the text: "12" becomes "12
// songs".
const Message kSongCountSuffix{"addToPlaylistSongs", " 首歌曲", " 首歌曲", " canciones", " songs"};
const Message kSkipDuplicates{"addToPlaylistSkipDuplicates", "跳过重复歌曲", "跳過重複歌曲",
                              "Saltar Canciones Repetidas", "Skip Duplicate Songs"};

// Ids and name are taken by value because the coroutine goes on after choose has returned and the
// dialog may be gone. `servers` and `bus` are references and must outlive the task.
QCoro::Task<> addToPlaylist(const ServerRegistry& servers, WeakRef<LibraryDatabase> database, AppEventBus& bus,
                            QStringList songIds, QString playlistId, QString name, bool skipDuplicates)
{
    // The overlay covers the server's update; the outcome shows before the playlist is read again.
    QCoro::Task<PlaylistAdd> adding = withOutcomeShown(addSongsToPlaylist(
        servers, database, std::move(songIds), playlistId, std::move(name), skipDuplicates, loadingOverlayScope()));
    // playlistId was passed to the add without a move, because the refresh below still needs it.
    const PlaylistAdd add = co_await std::move(adding);
    // A failed add may have been refused after batches the server kept.
    if (add.added || add.asked)
        co_await refreshPlaylistAfterEdit(servers, database, bus, std::move(playlistId));
}

} // namespace

AddToPlaylistModel::AddToPlaylistModel(const ServerRegistry& servers, LibraryDatabase& database,
                                       SectionHolder<SortTypeSettings>& sortTypes, AppRouter& router,
                                       FavouriteAdder addToFavourites, QStringList songIds, QObject* parent)
    : QAbstractListModel(parent), m_servers(servers), m_database(database), m_router(router),
      m_addToFavourites(std::move(addToFavourites)), m_songIds(std::move(songIds)),
      m_targets(servers, database, sortTypes)
{
    // Each change is passed on as a full reset, so views read all rows again; no single-row
    // inserts or removals are signalled.
    connect(&m_targets, &PlaylistsPageModel::changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int AddToPlaylistModel::rowCount(const QModelIndex& parent) const
{
    // Three playlists give 4 rows, and with none the favourites row remains. Children of a row
    // count 0, as the list is flat.
    return parent.isValid() ? 0 : int(m_targets.playlists().size()) + 1;
}

QVariant AddToPlaylistModel::data(const QModelIndex& index, int role) const
{
    // Refuses rows out of range, which keeps the `row - 1` lookup below inside the playlists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const PlaylistEntity* playlist = row == 0 ? nullptr : &m_targets.playlists().at(row - 1);
    switch (role) {
    case TitleRole:
        // A playlist with an empty name shows the favourites text as well; FavouritesRole still
        // tells it from row 0.
        return playlist && !playlist->name.isEmpty() ? playlist->name : kFavourites.text();
    case SubtitleRole:
        // A favourite count that is not known shows as 0.
        return QString::number(playlist ? playlist->songCount : m_targets.favouriteCount().value_or(0)) +
               kSongCountSuffix.text();
    case FavouritesRole:
        return playlist == nullptr;
    default:
        return {};
    }
}

QHash<int, QByteArray> AddToPlaylistModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {FavouritesRole, "favourites"}};
}

void AddToPlaylistModel::setSkipDuplicates(bool skip)
{
    if (skip == m_skipDuplicates)
        return;
    // The flag is read when a row is chosen and copied into the add, so changing it later does not
    // affect an add under way.
    m_skipDuplicates = skip;
    emit skipDuplicatesChanged();
}

QString AddToPlaylistModel::titleText() const { return kTitle.text(); }
QString AddToPlaylistModel::createText() const { return kCreate.text(); }
QString AddToPlaylistModel::skipDuplicatesText() const { return kSkipDuplicates.text(); }

void AddToPlaylistModel::load() { startLogged(loadTask(), "loadPlaylistTargets"); }

void AddToPlaylistModel::choose(int row)
{
    // The upper bound protects the playlist lookup below; rowCount includes the favourites row, so
    // the last valid row is the number of playlists.
    if (row < 0 || row >= rowCount())
        return;
    // Favourites come before the connection check, which guards the playlist rows only. Without an
    // adder the dialog just closes.
    if (row == 0) {
        emit closeWanted();
        if (m_addToFavourites)
            startLogged(m_addToFavourites(m_songIds), "addSongsToFavorites");
        return;
    }
    // Returns before closeWanted, so the dialog stays open under the warning and another row can
    // be chosen.
    if (!currentServerEntry(m_servers)) {
        ToastCenter::instance().showToast(ToastKind::warning, msg::notConnectedToMusicService.text());
        return;
    }
    const PlaylistEntity& playlist = m_targets.playlists().at(row - 1);
    emit closeWanted();
    // The add outlives the dialog: it holds only the process-wide services.
    startLogged(addToPlaylist(m_servers, m_database, m_router.bus(), m_songIds, playlist.itemId, playlist.name, m_skipDuplicates),
                "addSongsToPlaylist");
}

void AddToPlaylistModel::createPlaylist()
{
    emit closeWanted();
    // Nothing is added here: the song ids travel with the route under "songIds".
    m_router.pushNamed(QStringLiteral("playlistsEdit"), {}, {}, QVariantMap{{QStringLiteral("songIds"), m_songIds}});
}

} // namespace vantelo
