/*
 * Maps a server kind to its names and default ports, and a stored number back to its kind. The
 * switches have no default label, so a compiler that warns about unhandled enumerators points to
 * each one a new kind still needs; the return after a switch serves only values outside the enum.
 */
#include "model/server/MusicServerType.h"

namespace vantelo {

std::optional<MusicServerType> serverTypeFromIndex(qint64 index)
{
    // The range is checked on the 64-bit value before the cast, so a large number cannot wrap into
    // a valid kind: 5 gives plex, 6 gives nothing.
    if (index < 0 || index >= qint64(kAllServerTypes.size()))
        return std::nullopt;
    return static_cast<MusicServerType>(index);
}

QString serverTypeDisplayName(MusicServerType type)
{
    switch (type) {
    case MusicServerType::subsonic: return QStringLiteral("Subsonic");
    case MusicServerType::navidrome: return QStringLiteral("Navidrome");
    case MusicServerType::jellyfin: return QStringLiteral("Jellyfin");
    case MusicServerType::emby: return QStringLiteral("Emby");
    case MusicServerType::audioStation: return QStringLiteral("Audio Station");
    case MusicServerType::plex: return QStringLiteral("Plex");
    }
    return {};
}

QString serverTypeName(MusicServerType type) { return enumName(type); }

int defaultHttpPort(MusicServerType type)
{
    switch (type) {
    case MusicServerType::subsonic: return 4040;
    case MusicServerType::navidrome: return 4533;
    case MusicServerType::jellyfin: return 8096;
    case MusicServerType::emby: return 8096;
    case MusicServerType::audioStation: return 5000;
    case MusicServerType::plex: return 32400;
    }
    return 80;
}

int defaultHttpsPort(MusicServerType type)
{
    switch (type) {
    case MusicServerType::subsonic: return 443;
    case MusicServerType::navidrome: return 443;
    case MusicServerType::jellyfin: return 8920;
    case MusicServerType::emby: return 8920;
    case MusicServerType::audioStation: return 5001;
    case MusicServerType::plex: return 8443;
    }
    return 443;
}

} // namespace vantelo
