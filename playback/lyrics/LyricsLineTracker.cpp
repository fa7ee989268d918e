#include "playback/lyrics/LyricsLineTracker.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/settings/LyricsSettings.h"
#include "playback/lyrics/StatusLyricText.h"

namespace vantelo {

void trackLyricsLine(CurrentLyricsBloc& holder, std::chrono::microseconds position)
{
    try {
        if (!holder.m_source->currentSong()) {
            holder.add(ChangeCurrentLyricsEvent{});
            return;
        }
        const std::optional<LyricsLines> lines = statusLyricText(holder, position);
        // Truncated toward zero: 0.0009 s is no offset at all.
        const auto offset = std::chrono::milliseconds(static_cast<qint64>(lyricsSettings().lyricsNotificationOffset * 1000.0));
        const std::optional<LyricsLines> offsetLines = statusLyricText(holder, position + offset);

        CurrentLyricsBloc::TrackerMemory& memory = holder.m_memory;
        if (lines && lines != memory.lastLines) {
            memory.lastLines = lines;
            holder.add(ChangeCurrentLyricsEvent{lines, offsetLines});
        }
        if (offsetLines && offsetLines != memory.lastOffsetLines) {
            memory.lastOffsetLines = offsetLines;
            holder.m_bus.publishEvent(*offsetLines);
        }
    } catch (const std::exception& error) {
        logError(QStringLiteral("歌词更新失败: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace vantelo
