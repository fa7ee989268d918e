#include "playback/lyrics/LyricsLineTracker.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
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
        // Both lines are looked up before anything is sent.
        const LyricLineSettingValues& settings = holder.m_settings.current();
        const LyricLineFinder finder(holder, *song, settings);
        CurrentLyricsBloc::LineHints& hints = holder.m_lineHints;
        const std::optional<LyricLineAt> lineAt = finder.lineAt(position, hints.current);
        const std::optional<LyricLineAt> aheadAt = finder.lineAt(position + settings.notificationOffset, hints.ahead);

        CurrentLyricsBloc::TrackerMemory& memory = holder.m_memory;
        const bool linesMayDiffer = lineAt && !isSameLine(memory.lastLines, *song, *lineAt);
        const bool aheadMayDiffer = aheadAt && !isSameLine(memory.lastOffsetLines, *song, *aheadAt);
        if (!linesMayDiffer && !aheadMayDiffer)
            return; // most reports: still the same lines on both sides

        // Lines are made once per line: the ahead lines still at the line last
        // published are those, and with both lookups at one line (no offset)
        // the state and the bus share one record.
        SharedLyricsLines offsetLines;
        if (aheadAt)
            offsetLines = aheadMayDiffer ? lyricsLinesAt(holder, *song, *aheadAt, settings) : memory.lastOffsetLines;
        if (linesMayDiffer) {
            SharedLyricsLines lines = aheadAt && aheadAt->index == lineAt->index
                                          ? offsetLines
                                          : lyricsLinesAt(holder, *song, *lineAt, settings);
            if (!sameLines(lines, memory.lastLines)) {
                memory.lastLines = lines;
                holder.add(ChangeCurrentLyricsEvent{std::move(lines), offsetLines});
            }
        }
        if (aheadMayDiffer && !sameLines(offsetLines, memory.lastOffsetLines)) {
            memory.lastOffsetLines = offsetLines;
            holder.m_bus.publishShared(std::move(offsetLines));
        }
    } catch (const std::exception& error) {
        logError(QStringLiteral("歌词更新失败: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace vantelo
