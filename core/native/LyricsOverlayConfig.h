#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace vantelo {

class ChannelArguments;

// The overlay-lyrics window's settings as the native side sends them.
struct LyricsOverlayConfig {
    double x = 0.0;
    qint64 y = 0;
    double width = 0.1;
    bool locked = false;
    QString currentLine;
    QString nextLine;
    bool singleLine = false;
    qint64 color = -1; // ARGB colour value
    qint64 fontSize = 16;

    // Absent or null keys take the defaults; a value of another type throws
    // ChannelArgumentError (an integer under "x" too).
    static LyricsOverlayConfig fromArguments(const ChannelArguments& arguments);
    // The nine keys in the order x, y, width, locked, currentLine, nextLine,
    // singleLine, color, fontSize.
    nlohmann::ordered_json toJson() const;

    bool operator==(const LyricsOverlayConfig&) const = default;
};

} // namespace vantelo
