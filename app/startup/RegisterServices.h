#pragma once

namespace vantelo {

class AppContext;

// Provides the application-wide state holders to the context's registry in
// their fixed order (each created on its first lookup):
//   1 WindowModeBloc, 2 BackgroundTaskBloc, 3 HomeDataBloc, 4 PlayServiceBloc,
//   5 HotkeyBloc, 6 AppBloc, 7 LibraryBloc, 8 CurrentLyricsBloc, 9 MusicBarBloc,
//   10 SuggestionBloc, 11 PlayQueueBloc, 12 VolumeBloc (global), 13 UserTipsBloc (global).
// Each holder is added at its place as its subsystem is built.
void registerServices(AppContext& context);

} // namespace vantelo
