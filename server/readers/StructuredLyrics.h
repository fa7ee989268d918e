#pragma once

#include <QString>
#include <optional>

namespace vantelo {

// Turns a server's structured lyrics (JSON text: a list whose first element
// holds a "line" list of {"start": milliseconds or absent, "value": text})
// into LRC text: the written LRC tag, a blank and "value\n" per timed line,
// "value\n" per untimed one. Absent or blank text, or an empty decoded value, gives none. A value of
// another shape throws ReplyReadError naming "lyrics".
std::optional<QString> structuredLyricsToLrc(const std::optional<QString>& text);

} // namespace vantelo
