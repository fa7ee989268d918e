#pragma once

#include "core/bloc/Bloc.h"
#include "playback/lyrics/CurrentLyricsSource.h"
#include "playback/lyrics/LyricDisplayLines.h"
#include "playback/lyrics/LyricLineSettings.h"
#include "playback/lyrics/LyricsLines.h"

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

namespace vantelo {

class AppEventBus;
class PlayerEventStream;
struct LyricLineAt;
class LyricLineFinder;

// New current lines, and the lines at the position shifted by the lyric
// notification offset. Both are shared, so handing them on copies no lines.
struct ChangeCurrentLyricsEvent {
    SharedLyricsLines lines;
    SharedLyricsLines linesAhead;
    // "ChangeCurrentLyricsEvent " and the current line ("null" when none).
    QString toString() const;
};
using CurrentLyricsEvent = std::variant<ChangeCurrentLyricsEvent>;

// Both states compare their lines by value.
struct CurrentLyricsInitial {
    SharedLyricsLines lines;
    SharedLyricsLines linesAhead;
    QString toString() const { return QStringLiteral("CurrentLyricsInitial"); }
    bool operator==(const CurrentLyricsInitial& other) const
    {
        return sameLines(lines, other.lines) && sameLines(linesAhead, other.linesAhead);
    }
};
struct CurrentLyricsChanged {
    SharedLyricsLines lines;
    SharedLyricsLines linesAhead;
    QString toString() const { return QStringLiteral("CurrentLyricsChanged"); }
    bool operator==(const CurrentLyricsChanged& other) const
    {
        return sameLines(lines, other.lines) && sameLines(linesAhead, other.linesAhead);
    }
};
using CurrentLyricsState = std::variant<CurrentLyricsInitial, CurrentLyricsChanged>;

// Follows the player's position and publishes the lyric lines being sung:
// as its state for the lyric views, and the lines ahead by the notification
// offset on the application event bus (as LyricsLines) for the status-bar
// strip and the media session. A state changes only when the line does.
class CurrentLyricsBloc : public Bloc<CurrentLyricsEvent, CurrentLyricsState> {
    Q_OBJECT
public:
    // `settings`: the lyric sections the lines follow (see LyricLineSettings).
    CurrentLyricsBloc(std::unique_ptr<CurrentLyricsSource> source, AppEventBus& bus, SettingsSections& settings,
                      QObject* parent = nullptr);

    // Follows the position and track-information events of the process-wide
    // player stream until close().
    void followPlayer(const PlayerEventStream& playerEvents);
    // Ends both subscriptions, then closes the holder.
    void close();

    // A position report of the player.
    void onPosition(std::chrono::microseconds position);
    // A new track: the lines are cleared until its first line.
    void onTrackChanged();

    const SharedLyricsLines& currentLines() const
    {
        const State& current = state();
        if (const auto* changed = std::get_if<CurrentLyricsChanged>(&current))
            return changed->lines;
        return std::get<CurrentLyricsInitial>(current).lines;
    }

    // The line tracker's memory: what was last sent to the state and to the bus.
    // Never cleared, also not when the song changes.
    struct TrackerMemory {
        SharedLyricsLines lastLines;
        SharedLyricsLines lastOffsetLines;
    };
    // The display lines the two lookups of a report found last, where the
    // next lookups start.
    struct LineHints {
        qsizetype current = 0;
        qsizetype ahead = 0;
    };

private:
    friend class LyricLineFinder;
    friend SharedLyricsLines lyricsLinesAt(CurrentLyricsBloc& holder, const LyricsSongView& song,
                                           const LyricLineAt& at, const LyricLineSettingValues& settings);
    friend std::optional<LyricsLines> statusLyricText(CurrentLyricsBloc& holder, std::chrono::microseconds position);
    friend void trackLyricsLine(CurrentLyricsBloc& holder, std::chrono::microseconds position);

    std::unique_ptr<CurrentLyricsSource> m_source;
    QMetaObject::Connection m_positions;
    QMetaObject::Connection m_tracks;
    AppEventBus& m_bus;
    LyricDisplayLinesCache m_displayLines;
    LyricLineSettings m_settings;
    TrackerMemory m_memory;
    LineHints m_lineHints;
};

} // namespace vantelo
