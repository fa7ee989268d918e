/*
 * Picks the path for a song by testing candidates in order: the recorded download, the file with
 * the song's own suffix, then the transcoded one. When none exists, the returned path names a file
 * that is not there.
 */
#include "store/cache/SongCacheFile.h"

#include "core/settings/TransformSettings.h"
#include "core/storage/CachePaths.h"
#include "core/storage/SafeFileName.h"

#include <QDir>
#include <QFile>

namespace vantelo {

QString songCacheFile(const SongEntity& song, AudioQuality quality)
{
    if (song.localSong && song.localSong->cachedFilePath && !song.localSong->cachedFilePath->isEmpty()) {
        const QString folder = CachePaths::defaultDownloadDir();
        const QString recorded = QDir(folder).filePath(*song.localSong->cachedFilePath);
        // QDir::filePath returns an absolute path unchanged and keeps "..", so a recorded path can
        // lead outside the folder.
        if (isInsideFolder(folder, recorded) && QFile::exists(recorded))
            return recorded;
    }
    const QDir folder(CachePaths::songCacheDir());
    const QString stem = safeFileName(song.rowId) + u'.';
    const QString formatName = enumName(transformSettings().transcodeFormats);
    const QString own = folder.filePath(stem + safeFileName(song.suffix.value_or(formatName)));
    const QString transcoded = folder.filePath(stem + formatName);
    if (QFile::exists(own))
        return own;
    if (QFile::exists(transcoded))
        return transcoded;
    return quality == AudioQuality::origin ? own : transcoded;
}

} // namespace vantelo
