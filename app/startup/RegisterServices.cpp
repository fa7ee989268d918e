#include "app/startup/RegisterServices.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/platform/PlatformServices.h"
#include "core/shell/AppBloc.h"
#include "core/shell/HotkeyBloc.h"
#include "core/shell/StartupSettings.h"
#include "core/shell/WindowModeBloc.h"
#include "core/text/Localization.h"

namespace vantelo {

void registerServices(StateHolderRegistry& registry)
{
    registry.provide<WindowModeBloc>([](StateHolderRegistry&) {
        return std::make_unique<WindowModeBloc>(
            PlatformServices::instance().windowManager(), StartupSettings::windowFrameSize(),
            [](double width, double height) { StartupSettings::saveWindowFrameSize(QSizeF(width, height)); },
            appLocalizationsOf().appTitle());
    });
    // 2 BackgroundTaskBloc, 3 HomeDataBloc, 4 PlayServiceBloc
    registry.provide<HotkeyBloc>([](StateHolderRegistry&) {
        return std::make_unique<HotkeyBloc>(PlatformServices::instance().globalHotkeys(),
                                            StartupSettings::systemHotkeyActions(),
                                            &StartupSettings::saveSystemHotkeyActions);
    });
    registry.provide<AppBloc>([](StateHolderRegistry&) { return std::make_unique<AppBloc>(); });
    // 7 LibraryBloc, 8 CurrentLyricsBloc, 9 MusicBarBloc, 10 SuggestionBloc,
    // 11 PlayQueueBloc, 12 VolumeBloc, 13 UserTipsBloc
}

} // namespace vantelo
