/*
 * Names downloads: a song becomes a pending task with a file title and suffix, and a task becomes
 * the paths of its finished and partial file. The title is built by taking a raw name, making it
 * safe, cutting it and adding a random part. The path step checks title and suffix again and
 * returns none when they do not fit, as it relies only on what the task holds.
 */
#include "store/download/DownloadNaming.h"

#include "core/storage/SafeFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace vantelo {

namespace {

// Leaves room under the 240 bytes isPlainFileName accepts: with "_" and 6 random characters a
// title reaches at most 207.
constexpr qsizetype kMaxBaseNameBytes = 200;

bool isValidSuffix(const QString& suffix)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    return pattern.match(suffix).hasMatch();
}

QString cutToUtf8Bytes(const QString& text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is taken as one step, so the cut never splits it; a 3-byte character
        // with 2 bytes left is dropped whole.
        const qsizetype step = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype size = text.mid(end, step).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += step;
    }
    return text.left(end);
}

// One file name part that cannot leave its folder or hide itself.
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.toUtf8().size() > 240)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\')
            return false;
    }
    return true;
}

QString randomPart()
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString part;
    for (int i = 0; i < 6; ++i)
        part += letters.at(QRandomGenerator::global()->bounded(int(letters.size())));
    return part;
}

QString rawBaseName(const Song& song)
{
    const QString path = song.path.value_or(QString()).trimmed();
    if (!path.isEmpty()) {
        QString last = QString(path).replace(u'\\', u'/').section(u'/', -1);
        const qsizetype dot = last.lastIndexOf(u'.');
        // "music/01 Intro.flac" gives "01 Intro"; a name whose only dot comes first, like ".flac",
        // is kept whole.
        return dot > 0 ? last.left(dot) : last;
    }
    const QString artists = song.artists.join(u'/');
    if (artists.trimmed().isEmpty())
        return song.title;
    if (song.title.trimmed().isEmpty())
        return artists;
    return artists + QStringLiteral(" - ") + song.title;
}

} // namespace

QString downloadBaseName(const Song& song)
{
    return cutToUtf8Bytes(safeFileName(rawBaseName(song)), kMaxBaseNameBytes);
}

QString downloadSuffix(const Song& song, AudioQuality quality, AudioFormat format)
{
    const QString own = song.suffix.value_or(QString());
    // Either origin setting selects the song's own suffix, but an unusable one falls through to
    // the format's name, or to "bin" if the format is origin too.
    const bool original = quality == AudioQuality::origin || format == AudioFormat::origin;
    if (original && isValidSuffix(own))
        return own;
    if (format != AudioFormat::origin)
        return enumName(format);
    return QStringLiteral("bin");
}

DownloadTask downloadTaskFromSong(const SongEntity& song, AudioQuality quality, AudioFormat format,
                                  const QDateTime& now)
{
    DownloadTask task;
    task.id = song.rowId;
    // The random part makes it unlikely that songs with equal base names share a file.
    task.title = downloadBaseName(song) + u'_' + randomPart();
    task.quality = quality;
    task.suffix = downloadSuffix(song, quality, format);
    task.createTime = now;
    task.status = DownloadStatus::pending;
    return task;
}

std::optional<DownloadPaths> downloadPathsFor(const QString& folder, const DownloadTask& task)
{
    if (!isValidSuffix(task.suffix) || !isPlainFileName(task.title) || folder.isEmpty())
        return std::nullopt;
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist yet, so the cleaned absolute
    // path stands in.
    const QString base = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    DownloadPaths paths{base + u'/' + task.title + u'.' + task.suffix, QString()};
    paths.part = paths.file + QStringLiteral(".part");
    // absolutePath gives the parent folder, which must be exactly the base for both files.
    if (QFileInfo(paths.file).absolutePath() != base || QFileInfo(paths.part).absolutePath() != base)
        return std::nullopt;
    return paths;
}

} // namespace vantelo
