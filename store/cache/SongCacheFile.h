#pragma once

#include "core/settings/AudioQuality.h"
#include "model/records/Song.h"

#include <QString>

namespace vantelo {

// The file that keeps a streamed song. A recorded cache path that names an
// existing file inside the download folder wins. Otherwise the file in the
// song cache named with the song's row id (made safe as a file name), "."
// and a suffix: the song's own suffix or the transcoding format's name,
// whichever file exists, else the own suffix for quality origin and the
// format's name for any other.
QString songCacheFile(const SongEntity& song, AudioQuality quality);

} // namespace vantelo
