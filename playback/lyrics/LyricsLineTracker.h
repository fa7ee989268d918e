#pragma once

#include "playback/lyrics/CurrentLyricsBloc.h"

namespace vantelo {

// Turns one position report into a state change (when the current line
// changed) and a bus message (when the line ahead by "lyricsNotificationOffset"
// changed). Both lines are looked up before either is sent. Errors are logged
// as "歌词更新失败: " and the report is dropped.
void trackLyricsLine(CurrentLyricsBloc& holder, std::chrono::microseconds position);

} // namespace vantelo
