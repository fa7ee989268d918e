#include "ui/songs/SongMenuActions.h"

#include "core/async/StartLogged.h"
#include "library/actions/FavouriteSongs.h"
#include "library/artists/CurrentSongArtist.h"
#include "library/current/CurrentServerType.h"
#include "library/home/SuggestionBloc.h"
#include "library/songs/SongDetail.h"
#include "library/songs/SongRating.h"
#include "model/events/AppEvents.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"
#include "ui/router/RouterNavigator.h"
#include "ui/songs/SongListOpeners.h"
#include "ui/songs/SongListActions.h"
#include "ui/songs/SongListDialogs.h"
#include "ui/songs/SongListPageBase.h"

#include <QUrl>

namespace vantelo {

SongMenuActions::SongMenuActions(SongListPageBase& page, SongListActions& listActions, const ServerRegistry& servers,
                                 LibraryDatabase& database, PlayerController& player, SongListDialogs& dialogs,
                                 AppRouter& router, SharedUiState& uiState, QObject* parent)
    : QObject(parent), m_page(page), m_listActions(listActions), m_servers(servers), m_database(database),
      m_player(player), m_dialogs(dialogs), m_router(router), m_uiState(uiState)
{
}

QVariantList SongMenuActions::menuFor(int row) const
{
    if (row < 0 || row >= m_page.songs().size())
        return {};
    const std::optional<MusicServerType> server =
        currentServerEntry(m_servers) ? std::optional(currentServerType(m_servers)) : std::nullopt;
    const bool inSongList = m_page.source().pageInfo.type == QLatin1String("song_list");
    return songMenuForQml(buildSongTileMenu(m_page.songs().at(row), inSongList, server));
}

void SongMenuActions::run(int action, double stars, int row)
{
    startLogged(runTask(SongMenuAction(action), stars, row), "songMenuAction");
}

void SongMenuActions::showRating(const SongEntity& song, qint64 rating)
{
    Song shown = song;
    shown.rating = rating;
    m_page.refreshUpdatedSongs(LibraryItemsUpdatedEvent{QList<Song>{shown}, std::nullopt, std::nullopt});
}

QCoro::Task<> SongMenuActions::runTask(SongMenuAction action, double stars, int row)
{
    if (row < 0 || row >= m_page.songs().size())
        co_return;
    const SongEntity song = m_page.songs().at(row);
    switch (action) {
    case SongMenuAction::playNext: {
        QCoro::Task<> queued = guarded(m_lifetime.guard(), insertLocalFileIntoQueue(m_player, m_database, song));
        co_await std::move(queued);
        break;
    }
    case SongMenuAction::markPlayed: {
        QCoro::Task<SongEntity> marked = guarded(m_lifetime.guard(), markSongPlayed(m_servers, m_database, song));
        co_await std::move(marked);
        break;
    }
    case SongMenuAction::addToPlaylist: {
        QCoro::Task<> dialog = guarded(m_lifetime.guard(), m_dialogs.addToPlaylist({song.id}));
        co_await std::move(dialog);
        break;
    }
    case SongMenuAction::removeFromSongList: {
        QCoro::Task<bool> removal = guarded(m_lifetime.guard(), m_listActions.songRowActionTask(action, row));
        co_await std::move(removal);
        break;
    }
    case SongMenuAction::toggleFavorite: {
        QCoro::Task<bool> marked = guarded(
            m_lifetime.guard(), markSongsFavourite(m_servers, m_database, m_player, !song.starred, {song.id}));
        co_await std::move(marked);
        break;
    }
    case SongMenuAction::rate: {
        QPointer<SongMenuActions> self(this);
        QCoro::Task<bool> rated = guarded(m_lifetime.guard(), rateSong(m_servers, m_database, song, stars,
                                                                       [self, song](qint64 rating) {
                                                                           if (self)
                                                                               self->showRating(song, rating);
                                                                       }));
        co_await std::move(rated);
        break;
    }
    case SongMenuAction::deleteFile: {
        QCoro::Task<> dialog = guarded(m_lifetime.guard(), m_dialogs.deleteLocalFiles({song}));
        co_await std::move(dialog);
        break;
    }
    case SongMenuAction::info:
        m_router.push(QStringLiteral("/song_info?id=") + QString::fromUtf8(QUrl::toPercentEncoding(song.id)));
        break;
    case SongMenuAction::download: {
        QCoro::Task<> dialog = guarded(m_lifetime.guard(), m_dialogs.downloadSongs({song}));
        co_await std::move(dialog);
        break;
    }
    case SongMenuAction::artist: {
        RouterNavigator navigator(&m_router);
        QCoro::Task<> opened = guarded(m_lifetime.guard(),
                                       openArtistPageOfCurrentSong(m_servers, m_database, m_player, navigator,
                                                                   m_uiState, ArtistPageOfSong{{}, {}, song.id}));
        co_await std::move(opened);
        break;
    }
    case SongMenuAction::album:
        pushSongList(m_router, albumPageInfoOfSong(song));
        break;
    case SongMenuAction::none:
        break;
    }
}

} // namespace vantelo
