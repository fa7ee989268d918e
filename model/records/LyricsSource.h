#pragma once

#include <QString>

namespace vantelo {

// Which lyrics lookup answered.
enum class LyricsSource { server, custom, none };

// "LyricsSource.server" and the like.
QString toString(LyricsSource source);

} // namespace vantelo
