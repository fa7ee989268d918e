/*
 * Builds the service objects behind the pages from one AppContext and lends them to AppServices.
 * makeRootServices first gives the song-list dialogs their model factories, then creates each
 * service and adds further parts through setters. State holders are reached through closures that
 * look them up when they run, while the player is fetched once and is null in a run without
 * playback. The services and closures keep pointers and references into the context, the router
 * and the page shell, so those three have to outlive them.
 */
#include "ui/root/RootServices.h"

#include "app/context/AppContext.h"
#include "app/outcome/ShowOutcome.h"
#include "app/startup/StateHolderRegistry.h"
#include "server/settings/ServerSettingsSections.h"
#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/platform/PlatformServices.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/AppBloc.h"
#include "core/shell/HotkeyBloc.h"
#include "library/actions/FavouriteSongs.h"
#include "library/downloads/DownloadScreenServices.h"
#include "library/home/HomeDataBloc.h"
#include "library/status/LibraryBloc.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "playback/queue/QueueSong.h"
#include "playback/service/MobileStreamQuestion.h"
#include "server/core/login/LoginBloc.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "ui/login/LoginPageServices.h"
#include "ui/root/AppServices.h"
#include "ui/root/PageShell.h"
#include "ui/router/AppRouter.h"
#include "ui/settings/LibraryPageServices.h"
#include "ui/settings/SettingsPageServices.h"
#include "playback/sleep/SleepTimer.h"
#include "ui/transfer/TransferPageServices.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/dialogs/AddToPlaylistModel.h"
#include "ui/widgets/dialogs/DeleteLocalFilesModel.h"
#include "ui/widgets/dialogs/DownloadSettingsModel.h"
#include "ui/widgets/dialogs/QmlSongListDialogs.h"
#include "ui/widgets/songlist/SongsPageServices.h"


namespace vantelo {

namespace {

// `songIds` and `database` are taken by value and live in the coroutine's frame, while `servers`
// and `player` only point outside it and must outlast the run.
QCoro::Task<> starSongs(const ServerRegistry& servers, WeakRef<LibraryDatabase> database, PlayerController* player,
                        QStringList songIds)
{
    // Without a player the run ends here: nothing is marked and no outcome is shown.
    if (!player)
        co_return;
    // A progress overlay for more than one song, then the outcome.
    QCoro::Task<bool> marking = withOutcomeShown(underStepOverlay([&](StepProgress progress) {
        // The closure captures by reference, which works because the frame it refers to stays
        // alive until the awaited task below has ended. It moves `songIds` out, so it is good for
        // a single call.
        return markSongsFavourite(servers, database, *player, true, std::move(songIds), true, true, std::move(progress));
    }));
    co_await std::move(marking);
}

// The models the song-list dialogs open, made on the run's services.
void attachSongListDialogs(QmlSongListDialogs& dialogs, AppContext& context, AppRouter& router)
{
    // The pointers, including the null or non-null `player`, are fixed when the factory is set.
    // They are plain pointers, so the dialogs must not open a model after the context is gone.
    dialogs.setDeletionFactory(
        [servers = &context.servers(), database = &context.database(), transform = &context.settings().transform,
         bus = &context.bus(), player = context.hasPlayback() ? &context.playback().controller() : nullptr](
            QList<SongEntity> songs, QObject* parent) {
            // The folders are computed from the transform settings for each new model, so a dialog
            // opened after a settings change works with the new values.
            return new DeleteLocalFilesModel(*servers, *database, std::move(songs), currentSongFileFolders(*transform),
                                             *bus, player, parent);
        });
    dialogs.setAdditionFactory(
        [servers = &context.servers(), database = &context.database(), sortTypes = &context.settings().sortType,
         router = &router, player = context.hasPlayback() ? &context.playback().controller() : nullptr](
            QStringList songIds, QObject* parent) {
            // A plain function (not a coroutine) so the run holds no pointer into the closure.
            auto favourites = [servers, database, player](QStringList ids) -> QCoro::Task<> {
                return starSongs(*servers, *database, player, std::move(ids));
            };
            return new AddToPlaylistModel(*servers, *database, *sortTypes, *router, favourites, std::move(songIds), parent);
        });
    dialogs.setDownloadFactory([holders = &context.stateHolders()](QList<SongEntity> songs, QObject* parent) {
        // The download services are looked up when the dialog opens, not during wiring. The empty
        // closure is a callback with nothing to do here.
        return new DownloadSettingsModel(holders->get<DownloadScreenServices>(), std::move(songs), [] {}, parent);
    });
}

} // namespace

// Defaulted here and not in the header because destroying or moving a unique_ptr member may need
// the complete service type, and the header only forward-declares those types.
RootServices::RootServices() = default;
RootServices::RootServices(RootServices&&) noexcept = default;
RootServices& RootServices::operator=(RootServices&&) noexcept = default;
RootServices::~RootServices() = default;

// The pointers are borrowed; this struct stays the owner. Moving it leaves the services at their
// addresses, so published pointers remain good. Assigning over a published struct deletes the old
// services, and the new ones must then be published again.
void RootServices::publish(AppServices& services) const
{
    services.setTransferServices(transfer.get());
    services.setCoverServices(covers.get());
    services.setLoginServices(login.get());
    services.setSongsPageServices(songs.get());
    services.setSettingsServices(settings.get());
    services.setLibraryServices(library.get());
}

RootServices makeRootServices(AppContext& context, AppRouter& router, PageShell& shell)
{
    attachSongListDialogs(*shell.songListDialogs(), context, router);
    RootServices services;
    // The closures below copy this pointer and fetch a holder each time they run, so no holder is
    // requested while the services are being built.
    StateHolderRegistry* holders = &context.stateHolders();
    const NetworkInformation* network = &context.platform().networkInformation();
    services.transfer = std::make_unique<TransferPageServices>(
        context.servers(), context.settings(), context.secrets(),
        [holders]() -> AppBloc& { return holders->get<AppBloc>(); }, router,
        [network](DataTransferServer::OnData onData) {
            // Each call makes a separate server around the callback it receives, all of them
            // reading the same network information.
            return std::make_unique<DataTransferServer>(*network, std::move(onData));
        });
    services.covers = std::make_unique<CoverServices>(context.coverCache(), context.servers());
    services.login = std::make_unique<LoginPageServices>(
        [holders]() -> LoginBloc& { return holders->get<LoginBloc>(); },
        [holders]() -> AppBloc& { return holders->get<AppBloc>(); }, router, context.settings().other,
        context.tvMode(), [holders] { holders->get<BackgroundTaskBloc>().add(CancelOfflineModeCheckEvent{}); },
        [holders](bool suspended) { holders->get<HotkeyBloc>().add(ToggleHotkeyStatusEvent{suspended}); });
    // context.playback() is asked for only after hasPlayback() has said yes. From here on a null
    // `player` stands for "no playback", and the closures that call into it test for that first.
    PlayerController* player = context.hasPlayback() ? &context.playback().controller() : nullptr;
    services.songs = std::make_unique<SongsPageServices>(
        context.servers(), context.database(), context.settings(), context.bus(),
        [player]() -> const PlayQueue* { return player ? player->queue() : nullptr; },
        SongListPlayer{[question = &context.mobileStreamQuestion()] { return question->ask(); },
                       [player](PlayQueue queue) -> QCoro::Task<> {
                           // Without a player the task simply completes, so a caller can await it
                           // in both cases. Captures live in the closure and not in the
                           // coroutine's frame; code added after the co_await could read `player`
                           // only while the closure still exists.
                           if (player)
                               co_await withOutcomeShown(player->playQueue(std::move(queue)));
                       },
                       [connectivity = &context.connectivity()] { return connectivity->current(); }},
        [holders](bool suspended) { holders->get<HotkeyBloc>().add(ToggleHotkeyStatusEvent{suspended}); });
    services.songs->setSearchHistory(&context.serverSettings().musicServer);
    // These are the same song-list dialogs that received their model factories at the start, so
    // what the song pages open works on this context's services.
    services.songs->setShell({*shell.playlistDialogs(), *shell.songListDialogs(), router, player,
                              [holders] { return &holders->get<HomeDataBloc>(); }, &context.sharedUiState()});
    // `player` serves as the test for playback here too: the sleep timer is reached through
    // context.playback(), which is not touched when there is none.
    services.settings = std::make_unique<SettingsPageServices>(
        context.settings(), router, context.bus(), context.tvMode(), context.servers(),
        [player, &context]() -> SleepTimer* { return player ? &context.playback().sleepTimer() : nullptr; });
    services.settings->setPlayer(player);
    services.settings->setDatabase(&context.database());
    // The context is asked for its status bar on every call, whereas the media engine below is
    // read once, now.
    services.settings->setStatusBar([&context] { return context.statusBar(); });
    // The player is returned as its NowPlaying base; a null player converts to null.
    services.settings->setNowPlaying([player]() -> const NowPlaying* { return player; });
    services.settings->setAudioOutput(context.mediaEngine(),
                                      [player]() -> PlayerBackend* { return player ? player->playerForType() : nullptr; });
    // The actions are matched by position, so their order here has to follow the declaration of
    // LibraryPageActions.
    LibraryPageActions libraryActions{
        [player]() -> QCoro::Task<> {
            if (player)
                co_await player->stopAndClearPlayback();
        },
        [holders](BackgroundTaskEvent event) { holders->get<BackgroundTaskBloc>().add(std::move(event)); },
        [holders] { holders->get<LibraryBloc>().add(RefreshLibraryInfoEvent{}); },
        [holders](RestartAppEvent event) { holders->get<AppBloc>().add(std::move(event)); },
        [holders](HomeDataEvent event) { holders->get<HomeDataBloc>().add(std::move(event)); },
        [shell = &shell](bool adding) {
            // True starts adding a server in the login overlay; false marks the shell's library
            // state as having no library.
            if (adding)
                shell->loginOverlay()->startAdding();
            else
                shell->library()->setNoLibrary(true);
        }};
    services.library = std::make_unique<LibraryPageServices>(context.servers(), context.serverSettings(),
                                                             context.secrets(), context.database(), context.bus(),
                                                             std::move(libraryActions));
    // find() gives null when the context has no BackgroundTaskBloc, so the library page can be
    // told there is no task source; get() returns a reference and leaves no room for that.
    services.library->setTaskSource([holders] { return holders->find<BackgroundTaskBloc>(); });
    services.settings->setCustomApiParts(&context.secrets(), &context.translators(), &context.customApiExchange());
    services.settings->setQuoteParts(&context.outsideHttp(), shell.quote());
    services.settings->setStorage(&context.audioCacheTrim(), &context.database(), [player]() -> std::optional<QString> {
        // Two cases end as nullopt: no player, and a player without a current song. Otherwise the
        // song's row id is returned as text.
        const QueueSong* song = player ? player->currentSong() : nullptr;
        return song ? std::optional<QString>(song->rowId.text()) : std::nullopt;
    });
    return services;
}

} // namespace vantelo
