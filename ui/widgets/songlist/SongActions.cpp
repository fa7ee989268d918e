/*
 * Turns a menu choice into work on one song: menuFor builds the entries and run carries out the
 * picked one as a coroutine. Branches that wait go through the Lifetime guard, so destroying this
 * object ends the wait; the info and album branches only push a page and finish at once. The
 * answer says whether the choice was handled here, not whether it succeeded: what the awaited
 * calls return is dropped.
 */
#include "ui/widgets/songlist/SongActions.h"

#include "app/outcome/ShowOutcome.h"
#include "library/actions/FavouriteSongs.h"
#include "library/artists/CurrentSongArtist.h"
#include "library/current/CurrentServerType.h"
#include "library/home/SuggestionBloc.h"
#include "library/songs/SongDetail.h"
#include "library/songs/SongRating.h"
#include "playback/player/PlayerController.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"
#include "ui/router/RouterNavigator.h"
#include "ui/widgets/songlist/SongListOpeners.h"
#include "ui/widgets/dialogs/SongListDialogs.h"

#include <QPointer>
#include <QUrl>

namespace vantelo {

SongActions::SongActions(SongActionServices services, QObject* parent) : QObject(parent), m_services(services) {}

QVariantList SongActions::menuFor(const SongEntity& song, bool inSongList) const
{
    // The server's type is asked for only when there is a current entry; without one the menu is
    // built with no type.
    const std::optional<MusicServerType> server =
        currentServerEntry(m_services.servers) ? std::optional(currentServerType(m_services.servers)) : std::nullopt;
    return songMenuForQml(buildSongTileMenu(song, inSongList, server));
}

// The song and showRating are taken by value so that the coroutine's frame keeps them through the
// waits, when the caller's own copies may be gone.
QCoro::Task<bool> SongActions::run(SongMenuAction action, double stars, SongEntity song,
                                   std::function<void(qint64 rating)> showRating)
{
    const SongActionServices& s = m_services;
    switch (action) {
    case SongMenuAction::playNext: {
        QCoro::Task<> queued = guarded(m_lifetime.guard(), insertLocalFileIntoQueue(s.player, s.database, song));
        co_await std::move(queued);
        co_return true;
    }
    case SongMenuAction::markPlayed: {
        QCoro::Task<SongEntity> marked =
            guarded(m_lifetime.guard(), withOutcomeShown(markSongPlayed(s.servers, s.database, s.player.bus(), song)));
        co_await std::move(marked);
        co_return true;
    }
    case SongMenuAction::addToPlaylist: {
        QCoro::Task<> dialog = guarded(m_lifetime.guard(), s.dialogs.addToPlaylist({song.id}));
        co_await std::move(dialog);
        co_return true;
    }
    case SongMenuAction::toggleFavorite: {
        // starred is an optional: a song without a star has none, so the negation asks for a star,
        // and for a starred song it asks for the removal.
        QCoro::Task<bool> marked = guarded(
            m_lifetime.guard(), withOutcomeShown(markSongsFavourite(s.servers, s.database, s.player, !song.starred, {song.id})));
        co_await std::move(marked);
        co_return true;
    }
    case SongMenuAction::rate: {
        // The callback may outlive its opener; the opener guards its own side.
        QCoro::Task<bool> rated =
            guarded(m_lifetime.guard(), withOutcomeShown(rateSong(s.servers, s.database, s.player.bus(), song, stars,
                                                                  [showRating](qint64 rating) {
                                                                      // The callback is optional, and calling an empty
                                                                      // std::function throws.
                                                                      if (showRating)
                                                                          showRating(rating);
                                                                  })));
        co_await std::move(rated);
        co_return true;
    }
    case SongMenuAction::deleteFile: {
        QCoro::Task<> dialog = guarded(m_lifetime.guard(), s.dialogs.deleteLocalFiles({song}));
        co_await std::move(dialog);
        co_return true;
    }
    case SongMenuAction::info:
        // The id is percent-encoded so that an & or = in it can't split the query: the id a&b goes
        // out as a%26b.
        s.router.push(QStringLiteral("/song_info?id=") + QString::fromUtf8(QUrl::toPercentEncoding(song.id)));
        co_return true;
    case SongMenuAction::download: {
        QCoro::Task<> dialog = guarded(m_lifetime.guard(), s.dialogs.downloadSongs({song}));
        co_await std::move(dialog);
        co_return true;
    }
    case SongMenuAction::artist: {
        if (!s.uiState)
            co_return true;
        // Lives in the coroutine's frame, so the navigator lasts through the wait that uses it.
        RouterNavigator navigator(&s.router);
        QCoro::Task<Outcome> opened = guarded(
            m_lifetime.guard(),
            withOutcomeShown(openArtistPageOfCurrentSong(s.servers, s.database, s.player, navigator, *s.uiState,
                                                         ArtistPageOfSong{{}, {}, song.id}, loadingOverlayScope())));
        co_await std::move(opened);
        co_return true;
    }
    case SongMenuAction::album:
        pushSongList(s.router, albumPageInfoOfSong(song));
        co_return true;
    // Both leave the switch for the false below, which hands the entry back to the caller.
    case SongMenuAction::removeFromSongList:
    case SongMenuAction::none:
        break;
    }
    co_return false;
}

} // namespace vantelo
