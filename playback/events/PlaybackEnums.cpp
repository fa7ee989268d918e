/*
 * Turns playback enums and position reports into text by joining a fixed prefix to the name from
 * enumName or to printed durations, so PlayerType::dlna becomes "PlayerType.dlna".
 */
#include "playback/events/PlaybackEnums.h"

#include "core/bloc/TextForm.h"

namespace vantelo {

QString toString(PlayerEventType type) { return QStringLiteral("PlayerEventType.") + enumName(type); }
QString toString(PlayerType type) { return QStringLiteral("PlayerType.") + enumName(type); }
QString toString(PlayMode mode) { return QStringLiteral("PlayMode.") + enumName(mode); }

QString DurationStateEvent::toString() const
{
    return QStringLiteral("DurationStateEvent{progress: ") + printedDuration(progress) + QStringLiteral(", buffered: ")
           + printedDuration(buffered) + QStringLiteral(", total: ") + printedDuration(total) + QLatin1Char('}');
}

} // namespace vantelo
