#pragma once

#include "core/settings/SettingsJson.h"

#include <QString>
#include <array>
#include <optional>

namespace vantelo {

// The server kinds, in the index order every stored record and per-kind table
// uses (jellyfin before emby).
enum class MusicServerType { subsonic = 0, navidrome = 1, jellyfin = 2, emby = 3, audioStation = 4, plex = 5 };

inline constexpr std::array<MusicServerType, 6> kAllServerTypes = {
    MusicServerType::subsonic, MusicServerType::navidrome,    MusicServerType::jellyfin,
    MusicServerType::emby,     MusicServerType::audioStation, MusicServerType::plex,
};

template<>
struct EnumNames<MusicServerType> {
    static constexpr std::array<std::string_view, 6> names{"subsonic", "navidrome",    "jellyfin",
                                                            "emby",     "audioStation", "plex"};
};

inline int serverTypeIndex(MusicServerType type) { return static_cast<int>(type); }
// Nothing for an index outside 0..5 (a stored record with such an index fails to read).
std::optional<MusicServerType> serverTypeFromIndex(qint64 index);

// "Subsonic", "Navidrome", "Jellyfin", "Emby", "Audio Station", "Plex".
QString serverTypeDisplayName(MusicServerType type);
// The enum value's own name: "subsonic", "navidrome", ..., "audioStation", "plex"
// (used in row ids: kind name, "_", server id, "_", item id).
QString serverTypeName(MusicServerType type);

// Default ports of each kind.
int defaultHttpPort(MusicServerType type);
int defaultHttpsPort(MusicServerType type);

} // namespace vantelo
