/*
 * Converts the overlay settings from channel arguments into a struct and from the struct into
 * JSON. Both directions use the same nine key names, so a renamed or added setting has to be
 * changed in both methods.
 */
#include "core/native/LyricsOverlayConfig.h"

#include "core/native/ChannelArguments.h"

namespace vantelo {

LyricsOverlayConfig LyricsOverlayConfig::fromArguments(const ChannelArguments& arguments)
{
    // Starts from the member defaults, so they are defined in one place, the struct. Arguments of
    // y = 40 and locked = null give 40 and false, with the rest unchanged. A wrong type throws, so
    // no half-filled config is returned.
    LyricsOverlayConfig config;
    config.x = arguments.optionalDouble(QStringLiteral("x")).value_or(config.x);
    config.y = arguments.optionalInt(QStringLiteral("y")).value_or(config.y);
    config.width = arguments.optionalDouble(QStringLiteral("width")).value_or(config.width);
    config.locked = arguments.optionalBool(QStringLiteral("locked")).value_or(config.locked);
    config.currentLine = arguments.optionalString(QStringLiteral("currentLine")).value_or(config.currentLine);
    config.nextLine = arguments.optionalString(QStringLiteral("nextLine")).value_or(config.nextLine);
    config.singleLine = arguments.optionalBool(QStringLiteral("singleLine")).value_or(config.singleLine);
    config.color = arguments.optionalInt(QStringLiteral("color")).value_or(config.color);
    config.fontSize = arguments.optionalInt(QStringLiteral("fontSize")).value_or(config.fontSize);
    return config;
}

nlohmann::ordered_json LyricsOverlayConfig::toJson() const
{
    // ordered_json keeps insertion order where plain json would sort the keys, so the order of the
    // assignments below is the order of the output.
    nlohmann::ordered_json json;
    json["x"] = x;
    json["y"] = y;
    json["width"] = width;
    json["locked"] = locked;
    json["currentLine"] = currentLine.toStdString();
    json["nextLine"] = nextLine.toStdString();
    json["singleLine"] = singleLine;
    json["color"] = color;
    json["fontSize"] = fontSize;
    return json;
}

} // namespace vantelo
