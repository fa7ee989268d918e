/*
 * Gives each lyrics source its fixed text; none and values outside the enum share the return after
 * the switch.
 */
#include "model/records/LyricsSource.h"

namespace vantelo {

QString toString(LyricsSource source)
{
    switch (source) {
    case LyricsSource::server: return QStringLiteral("LyricsSource.server");
    case LyricsSource::custom: return QStringLiteral("LyricsSource.custom");
    case LyricsSource::none: break;
    }
    return QStringLiteral("LyricsSource.none");
}

} // namespace vantelo
