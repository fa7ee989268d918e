#pragma once

namespace vantelo {

// The kind of item whose cover address is built.
enum class CoverType { song = 0, album = 1, artist = 2, playlist = 3 };

} // namespace vantelo
