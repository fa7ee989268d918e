#pragma once

#include <QString>
#include <optional>

namespace vantelo {

// The lyrics a media file carries in its tags: unsynchronised lyrics (ID3v2
// USLT, Vorbis "LYRICS", MP4 and APE lyrics), else ID3v2 synchronised lyrics
// (SYLT) written as LRC lines. None when the file has none or cannot be read.
std::optional<QString> readTagLyrics(const QString& path);

} // namespace vantelo
