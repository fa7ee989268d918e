#pragma once

#include "core/settings/AudioFormat.h"
#include "model/records/Song.h"
#include "store/download/DownloadTask.h"

#include <QDateTime>
#include <optional>

namespace vantelo {

// The file name of a downloaded song without extension and random part: the
// last segment of its server path ("\" counts as "/") without extension, or
// "artists - title" (artists joined with "/"). Made safe as one file name
// part and cut to at most 200 UTF-8 bytes on a character boundary.
QString downloadBaseName(const Song& song);

// The file extension: the song's own suffix when the original file is
// fetched (quality origin, or no transcoding format), else the format's name.
// Only 1 to 10 ASCII letters or digits pass; a song without such a suffix
// gets the format's name, or "bin" when nothing else is known.
QString downloadSuffix(const Song& song, AudioQuality quality, AudioFormat format);

// A new pending task for the song: base name, "_" and 6 random letters or
// digits as its title.
DownloadTask downloadTaskFromSong(const SongEntity& song, AudioQuality quality, AudioFormat format,
                                  const QDateTime& now);

// Where a task's file goes: directly inside the folder, never beside or
// below it (a stored row with a path-like title or suffix gives none).
struct DownloadPaths {
    QString file;  // folder + title + "." + suffix
    QString part;  // file + ".part", renamed to file once complete
};
std::optional<DownloadPaths> downloadPathsFor(const QString& folder, const DownloadTask& task);

} // namespace vantelo
