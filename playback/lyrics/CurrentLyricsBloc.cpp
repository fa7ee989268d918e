#include "playback/lyrics/CurrentLyricsBloc.h"

#include "playback/lyrics/LyricsLineTracker.h"

namespace vantelo {

QString ChangeCurrentLyricsEvent::toString() const
{
    const std::optional<QString> current = lines ? lines->currentLine : std::nullopt;
    return QStringLiteral("ChangeCurrentLyricsEvent ") + current.value_or(QStringLiteral("null"));
}

CurrentLyricsBloc::CurrentLyricsBloc(const CurrentLyricsSource& source, AppEventBus& bus, QObject* parent)
    : Bloc(QStringLiteral("CurrentLyricsBloc: "), CurrentLyricsInitial{}, parent), m_source(source), m_bus(bus)
{
    on<ChangeCurrentLyricsEvent>([this](const ChangeCurrentLyricsEvent& event) {
        emitState(CurrentLyricsChanged{event.lines, event.linesAhead});
    });
}

void CurrentLyricsBloc::onPosition(std::chrono::microseconds position) { trackLyricsLine(*this, position); }

void CurrentLyricsBloc::onTrackChanged() { add(ChangeCurrentLyricsEvent{}); }

const std::optional<LyricsLines>& CurrentLyricsBloc::currentLines() const
{
    return std::visit([](const auto& state) -> const std::optional<LyricsLines>& { return state.lines; }, state());
}

} // namespace vantelo
