#include "app/startup/RegisterServices.h"

#include "app/context/AppContext.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/platform/PlatformServices.h"
#include "core/shell/AppBloc.h"
#include "core/shell/HotkeyBloc.h"
#include "core/shell/StartupSettings.h"
#include "core/shell/WindowModeBloc.h"
#include "core/text/Localization.h"

namespace vantelo {

void registerServices(AppContext& context)
{
    StateHolderRegistry& registry = context.stateHolders();
    PlatformServices& platform = context.platform();
    registry.provide<WindowModeBloc>([&platform](StateHolderRegistry&) {
        return std::make_unique<WindowModeBloc>(
            platform.windowManager(), StartupSettings::windowFrameSize(),
            [](double width, double height) { StartupSettings::saveWindowFrameSize(QSizeF(width, height)); },
            appLocalizationsOf().appTitle());
    });
    // 2 BackgroundTaskBloc, 3 HomeDataBloc, 4 PlayServiceBloc
    registry.provide<HotkeyBloc>([&platform](StateHolderRegistry&) {
        return std::make_unique<HotkeyBloc>(platform.globalHotkeys(),
                                            StartupSettings::systemHotkeyActions(),
                                            &StartupSettings::saveSystemHotkeyActions);
    });
    registry.provide<AppBloc>([](StateHolderRegistry&) { return std::make_unique<AppBloc>(); });
    // 7 LibraryBloc, 8 CurrentLyricsBloc, 9 MusicBarBloc, 10 SuggestionBloc,
    // 11 PlayQueueBloc, 12 VolumeBloc, 13 UserTipsBloc
}

} // namespace vantelo
