/*
 * Hands the context's registry one factory per state holder, so that a holder is built when
 * something first looks it up and not at registration. The factories reach settings, servers,
 * database and player through the context, which therefore has to outlive them and the callbacks
 * they pass on. A holder that needs another one asks the registry for it, either while it is being
 * made or later from a callback. Factories that call context.playback() rely on the player having
 * been created by then.
 */
#include "app/startup/RegisterServices.h"

#include "app/context/AppContext.h"
#include "app/outcome/ShowOutcome.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/platform/PlatformServices.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/AppBloc.h"
#include "core/shell/HotkeyBloc.h"
#include "core/shell/MusicBarBloc.h"
#include "core/shell/StartupSettings.h"
#include "core/shell/UserTipsBloc.h"
#include "core/shell/WindowModeBloc.h"
#include "core/platform/ScreenWakeLock.h"
#include "core/bus/AppEventBus.h"
#include "core/text/Localization.h"
#include "library/downloads/DownloadScreenServices.h"
#include "library/lyrics/LyricsPageServices.h"
#include "library/downloads/LibraryDownloadRunner.h"
#include "library/home/HomeDataBloc.h"
#include "library/home/SuggestionBloc.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "library/status/LibraryBloc.h"
#include "playback/dlna/OutputPicker.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/lyrics/QueueLyricsSource.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "playback/queue/PlayQueueBloc.h"
#include "playback/service/MobileStreamQuestion.h"
#include "playback/service/PlayServiceBloc.h"
#include "playback/volume/VolumeBloc.h"
#include "server/core/login/LoginBloc.h"
#include "server/registry/ServerRegistry.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "store/sync/ServerSyncRunner.h"

namespace vantelo {

// Application::showRootWindow calls this first: it looks up WindowModeBloc straight afterwards and
// then loads the root view over the same context, so the factories must be in place by then.
void registerServices(AppContext& context)
{
    StateHolderRegistry& registry = context.stateHolders();
    // The factories run after this function has returned. Capturing these local references by
    // reference is still valid, because the captures refer to the context's own objects and not to
    // the locals.
    PlatformServices& platform = context.platform();
    SettingsSections& settings = context.settings();
    registry.provide<WindowModeBloc>([&platform, &settings](StateHolderRegistry&) {
        // The saved frame size and the title are read when the holder is made. The callback writes
        // to the same section the size came from: a width of 1200 and a height of 800 are stored
        // as QSizeF(1200, 800).
        return std::make_unique<WindowModeBloc>(
            platform.windowManager(), StartupSettings::windowFrameSize(settings.windowFrame),
            [&settings](double width, double height) {
                StartupSettings::saveWindowFrameSize(settings.windowFrame, QSizeF(width, height));
            },
            appLocalizationsOf().appTitle());
    });
    registry.provide<BackgroundTaskBloc>([&context](StateHolderRegistry&) {
        return std::make_unique<BackgroundTaskBloc>(context.downloads(), context.serverSync(), context.servers(),
                                                    context.bus(), context.connectivity());
    });
    registry.provide<HomeDataBloc>([&context](StateHolderRegistry&) {
        return std::make_unique<HomeDataBloc>(context.servers(), context.database(), context.settings(), context.bus());
    });
    registry.provide<PlayServiceBloc>([&context](StateHolderRegistry&) {
        // The callback keeps a pointer to the context's question and calls ask() each time it
        // runs, so an answer is fetched when it is needed and not fixed when the holder is made.
        const MobileStreamQuestion* question = &context.mobileStreamQuestion();
        return std::make_unique<PlayServiceBloc>(context.playback().controller(), context.database(),
                                                 [question] { return question->ask(); }, loadingOverlayScope());
    });
    // The status bar's button handler looks this holder up at the moment of a press, so that
    // handler can be set up before this registration. The stored actions are read at creation, and
    // changes go back to the same desktop section.
    registry.provide<HotkeyBloc>([&platform, &settings](StateHolderRegistry&) {
        return std::make_unique<HotkeyBloc>(platform.globalHotkeys(),
                                            StartupSettings::systemHotkeyActions(settings.desktop),
                                            [&settings](const QList<HotKeyAction>& actions) {
                                                StartupSettings::saveSystemHotkeyActions(settings.desktop, actions);
                                            });
    });
    registry.provide<AppBloc>([](StateHolderRegistry&) { return std::make_unique<AppBloc>(); });
    registry.provide<LibraryBloc>(
        [&context](StateHolderRegistry&) { return std::make_unique<LibraryBloc>(context.servers()); });
    registry.provide<CurrentLyricsBloc>([&context](StateHolderRegistry&) {
        PlaybackSystem& playback = context.playback();
        auto holder = std::make_unique<CurrentLyricsBloc>(std::make_unique<QueueLyricsSource>(playback.controller()),
                                                          context.bus(), context.settings());
        // Connected before the holder is handed out, so whoever looks it up first gets one that
        // already follows the player. Player events from before that first lookup do not reach it.
        holder->followPlayer(playback.playerEvents());
        return holder;
    });
    registry.provide<MusicBarBloc>(
        [&context](StateHolderRegistry&) { return std::make_unique<MusicBarBloc>(context.settings()); });
    registry.provide<SuggestionBloc>([&context](StateHolderRegistry&) {
        PlaybackSystem& playback = context.playback();
        return std::make_unique<SuggestionBloc>(context.servers(), context.database(), playback.controller(),
                                                playback.playerEvents(), context.bus());
    });
    registry.provide<PlayQueueBloc>([&context](StateHolderRegistry&) {
        return std::make_unique<PlayQueueBloc>(context.playback().controller());
    });
    // Made with the player at start-up; the context keeps it.
    registry.provideShared<VolumeBloc>([&context] { return &context.volume(); });
    // 13: one for the whole run.
    registry.provide<UserTipsBloc>([](StateHolderRegistry&) { return std::make_unique<UserTipsBloc>(); });
    registry.provide<DownloadScreenServices>([&context](StateHolderRegistry& holders) {
        // This lookup creates BackgroundTaskBloc if nothing has asked for it yet. Its factory must
        // not look up DownloadScreenServices in turn, or the two would wait on each other. The
        // callback below keeps the reference, so the registry has to keep that holder for as long
        // as these services can send events.
        BackgroundTaskBloc& backgroundTasks = holders.get<BackgroundTaskBloc>();
        return std::make_unique<DownloadScreenServices>(
            context.database(), context.servers(), context.bus(), context.downloads(),
            [&backgroundTasks](BackgroundTaskEvent event) { backgroundTasks.add(std::move(event)); });
    });
    // One output picker for every place that shows its button.
    registry.provide<OutputPickerController>([&context](StateHolderRegistry&) {
        return std::make_unique<OutputPickerController>(context.playback().controller());
    });
    registry.provide<LoginBloc>([&context](StateHolderRegistry&) {
        return std::make_unique<LoginBloc>(context.servers(), context.sharedUiState(), context.settings(), [&context]() -> QCoro::Task<> {
            // The window comes up even when start-up stopped early, so a run may have no player.
            // There is then nothing to stop, and the callback completes at once.
            if (!context.hasPlayback())
                co_return;
            // The captured context belongs to the closure and not to the coroutine's frame. It is
            // used before the wait and not after it, so resuming does not depend on the closure
            // still existing; keep it that way when adding steps below.
            QCoro::Task<> stop = context.playback().controller().stopAndClearPlayback();
            co_await std::move(stop);
        });
    });
    // What the bars, the queue panel and the speed dialog send their commands through.
    registry.provide<NowPlayingServices>([&context](StateHolderRegistry&) {
        auto services = std::make_unique<NowPlayingServices>(context.playback(), context.servers(), context.database());
        // Passed as a pointer to the context's own holder, so ownership stays with the context.
        services->setOutsideHttp(&context.outsideHttp());
        return services;
    });
    // The lyrics search and lyrics text pages.
    registry.provide<LyricsPageServices>([&context](StateHolderRegistry& holders) {
        PlaybackSystem& playback = context.playback();
        auto services = std::make_unique<LyricsPageServices>(context.servers(), context.database(),
                                                             context.outsideHttp(), context.translators(),
                                                             playback.controller(), playback.playerEvents());
        // The hot-key holder is looked up when the suspender is called, not here, so making the
        // lyrics services does not create it. The flag is passed on unchanged: true arrives as
        // ToggleHotkeyStatusEvent{true}.
        services->setHotkeySuspender(
            [&holders](bool suspended) { holders.get<HotkeyBloc>().add(ToggleHotkeyStatusEvent{suspended}); });
        return services;
    });
    // The now-playing page keeps the display awake through the session's screen saver.
    registry.provide<ScreenWakeLock>([](StateHolderRegistry&) {
        // sessionBus() returns a connection object even when no session bus can be reached, so a
        // missing bus does not stop the holder from being made.
        return std::make_unique<ScreenWakeLock>(QDBusConnection::sessionBus());
    });
}

} // namespace vantelo
