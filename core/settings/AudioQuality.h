#pragma once

#include <QtGlobal>
#include <optional>

namespace vantelo {

// Streaming and download quality, stored by index.
enum class AudioQuality { origin = 0, high = 1, standard = 2, low = 3, higher = 4, unknown = 5 };

// Nothing for an index outside 0..5 (a stored value like that fails its read).
inline std::optional<AudioQuality> audioQualityFromIndex(qint64 index)
{
    if (index < 0 || index > 5)
        return std::nullopt;
    return static_cast<AudioQuality>(index);
}

inline int audioQualityIndex(AudioQuality quality) { return static_cast<int>(quality); }

} // namespace vantelo
