#include "playback/lyrics/LyricsLineTracker.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/settings/LyricsSettings.h"
#include "playback/lyrics/StatusLyricText.h"

namespace vantelo {

void trackLyricsLine(CurrentLyricsBloc& holder, std::chrono::microseconds position)
{
    try {
        const std::optional<LyricsSongView> song = holder.m_source->currentSong();
        if (!song) {
            holder.add(ChangeCurrentLyricsEvent{});
            return;
        }
        // Both lines are looked up before anything is sent; lines are only made
        // when they may differ from what was sent last.
        const LyricLineFinder finder(holder, *song);
        const std::optional<LyricLineAt> lineAt = finder.lineAt(position);
        // Truncated toward zero: 0.0009 s is no offset at all.
        const auto offset = std::chrono::milliseconds(static_cast<qint64>(lyricsSettings().lyricsNotificationOffset * 1000.0));
        const std::optional<LyricLineAt> aheadAt = finder.lineAt(position + offset);

        CurrentLyricsBloc::TrackerMemory& memory = holder.m_memory;
        const bool linesMayDiffer = lineAt && !isSameLine(memory.lastLines, *song, *lineAt);
        const bool aheadMayDiffer = aheadAt && !isSameLine(memory.lastOffsetLines, *song, *aheadAt);
        std::optional<LyricsLines> offsetLines;
        if (aheadAt && (linesMayDiffer || aheadMayDiffer))
            offsetLines = lyricsLinesAt(holder, *song, *aheadAt);
        if (linesMayDiffer) {
            LyricsLines lines = lyricsLinesAt(holder, *song, *lineAt);
            if (lines != memory.lastLines) {
                memory.lastLines = lines;
                holder.add(ChangeCurrentLyricsEvent{std::move(lines), offsetLines});
            }
        }
        if (aheadMayDiffer && offsetLines != memory.lastOffsetLines) {
            memory.lastOffsetLines = offsetLines;
            holder.m_bus.publishEvent(*offsetLines);
        }
    } catch (const std::exception& error) {
        logError(QStringLiteral("歌词更新失败: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace vantelo
