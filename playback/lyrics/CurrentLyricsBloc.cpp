/*
 * Turns player events into lyric state changes. A position report goes to trackLyricsLine, which
 * adds a ChangeCurrentLyricsEvent when the line differs, while a track change adds an empty one
 * directly. The handler registered in the constructor turns either into a CurrentLyricsChanged
 * state.
 */
#include "playback/lyrics/CurrentLyricsBloc.h"

#include "playback/events/PlayerEventStream.h"
#include "playback/lyrics/LyricsLineTracker.h"

namespace vantelo {

QString ChangeCurrentLyricsEvent::toString() const
{
    const std::optional<QString> current = lines ? lines->currentLine : std::nullopt;
    return QStringLiteral("ChangeCurrentLyricsEvent ") + current.value_or(QStringLiteral("null"));
}

CurrentLyricsBloc::CurrentLyricsBloc(std::unique_ptr<CurrentLyricsSource> source, AppEventBus& bus,
                                     SettingsSections& settings, QObject* parent)
    : Bloc(QStringLiteral("CurrentLyricsBloc: "), CurrentLyricsInitial{}, parent), m_source(std::move(source)), m_bus(bus),
      m_settings(settings)
{
    on<ChangeCurrentLyricsEvent>([this](const ChangeCurrentLyricsEvent& event) {
        emitState(CurrentLyricsChanged{event.lines, event.linesAhead});
    });
}

void CurrentLyricsBloc::followPlayer(const PlayerEventStream& playerEvents)
{
    m_positions = positionEvents(playerEvents).listen(this, [this](const DurationStateEvent& event) {
        onPosition(event.progress);
    });
    m_tracks = audioInfoEvents(playerEvents).listen(this, [this](const std::optional<QueueSong>&) { onTrackChanged(); });
}

void CurrentLyricsBloc::close()
{
    // Disconnected before the base closes, so no later player event calls add() on a closed
    // holder.
    disconnect(m_positions);
    disconnect(m_tracks);
    Bloc::close();
}

void CurrentLyricsBloc::onPosition(std::chrono::microseconds position) { trackLyricsLine(*this, position); }

// Without lines the views go blank; m_memory stays as it was, so the tracker still compares
// against the lines it sent last.
void CurrentLyricsBloc::onTrackChanged() { add(ChangeCurrentLyricsEvent{}); }



} // namespace vantelo
