/*
 * Converts between playlist files and lists of entries, one handler class per format, and writes
 * finished files to disk. Both parsers take their text from linesOf, which checks the encoding and
 * trims the lines, so they see the same clean input whatever the line endings. The writers pass
 * song and playlist fields through oneLine, since a stray line break would be read back as another
 * entry. The order of artist and title differs between the formats, and so does the separator each
 * parser splits at.
 */
#include "library/playlists/PlaylistFiles.h"

#include "core/logging/Log.h"
#include "core/platform/FileCreationMask.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace vantelo {

namespace {

const QString kSeparator = QStringLiteral(" - ");

// Blank lines are kept, and empty content still gives one blank line; the parsers skip them.
QStringList linesOf(const QByteArray& content)
{
    QByteArray bytes = content;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Decoding happens on the conversion to QString. Storing the result as auto would postpone it,
    // and hasError() below would be asked too early.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw PlaylistFileError("the playlist file is not UTF-8 text");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// A field written into a line: line breaks inside it would start new lines.
QString oneLine(QString field)
{
    field.replace(QLatin1Char('\r'), QLatin1Char(' '));
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return field;
}

QString artistsOf(const Song& song) { return oneLine(song.artists.join(QLatin1Char('/'))); }

// The file name of a path written with "/" or "\", without its extension.
QString titleOfPath(const QString& path)
{
    // Without a slash both searches give -1, so mid(0) keeps the whole path. "C:\Music\a.b.flac"
    // gives the name "a.b.flac" and the title "a.b".
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, not the start of an extension: ".demo" stays
    // ".demo".
    return dot > 0 ? name.left(dot) : name;
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

void logEntryCount(const PlaylistFileContent& content)
{
    logDebug(QStringLiteral("共解析到") + QString::number(content.entries.size()) + QStringLiteral("首歌曲"));
}

} // namespace

QString playlistFileTypeName(PlaylistFileType type)
{
    return type == PlaylistFileType::m3u8 ? QStringLiteral("m3u8") : QStringLiteral("txt");
}

QStringList playlistFileExtensions(PlaylistFileType type)
{
    if (type == PlaylistFileType::m3u8)
        return {QStringLiteral("m3u"), QStringLiteral("m3u8")};
    return {QStringLiteral("txt")};
}

// Walks the lines with one bit of state, pathPending, that ties a path to the entry before it. Two
// "#EXTINF" lines followed by one path give the path to the second entry and leave the first
// without one.
PlaylistFileContent M3uPlaylistFileHandler::parse(const QByteArray& content) const
{
    PlaylistFileContent result;
    bool pathPending = false;  // the last entry came from "#EXTINF" and has no path yet
    for (const QString& line : linesOf(content)) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("#EXTINF"))) {
            // "#EXTINF:" is 8 characters long, so the search starts at the duration. In
            // "#EXTINF:215,Ann - Blue" the comma is at 11, the text is "Ann - Blue", and the split
            // at 3 gives artist "Ann" and title "Blue".
            const qsizetype comma = line.indexOf(QLatin1Char(','), 8);
            if (line.size() <= 8 || comma < 0)
                throw PlaylistFileError("an #EXTINF line without a comma");
            const QString text = line.mid(comma + 1);
            PlaylistFileEntry entry;
            if (const qsizetype split = text.indexOf(kSeparator); split >= 0) {
                // A song written without artists reads " - Blue" after the comma; it splits at 0
                // and the empty artist becomes none.
                entry.artist = nonEmpty(text.left(split).trimmed());
                entry.title = text.mid(split + kSeparator.size()).trimmed();
            } else {
                entry.title = text;
            }
            result.entries.append(entry);
            pathPending = true;
        } else if (line.startsWith(QLatin1String("#PLAYLIST:"))) {
            // Skips the 10 characters of "#PLAYLIST:". A later line of this kind replaces the name
            // of an earlier one.
            result.name = line.mid(10);
            // Other "#" lines, the "#EXTM3U" header among them, are ignored by the next branch,
            // which must stay after the two directives. It leaves pathPending alone, so a remark
            // may stand between an entry and its path.
            logDebug(QStringLiteral("m3u文件歌单名：") + *result.name);
        } else if (line.startsWith(QLatin1Char('#'))) {
            continue;
        } else if (pathPending) {
            result.entries.last().path = line;
            pathPending = false;
        } else {
            result.entries.append(PlaylistFileEntry{titleOfPath(line), std::nullopt, line});
        }
    }
    logEntryCount(result);
    return result;
}

QStringList M3uPlaylistFileHandler::toLines(const QString& playlistName, const QList<Song>& songs) const
{
    QStringList lines{QStringLiteral("#EXTM3U"), QStringLiteral("#PLAYLIST:") + oneLine(playlistName)};
    for (const Song& song : songs) {
        lines.append(QStringLiteral("#EXTINF:") + QString::number(song.duration) + QLatin1Char(',') + artistsOf(song)
                     + kSeparator + oneLine(song.title));
        // Without a path the entry is its "#EXTINF" line alone, which parse accepts.
        if (song.path && !song.path->isEmpty())
            lines.append(oneLine(*song.path));
    }
    return lines;
}

PlaylistFileContent TxtPlaylistFileHandler::parse(const QByteArray& content) const
{
    PlaylistFileContent result;
    for (const QString& line : linesOf(content)) {
        if (line.isEmpty())
            continue;
        PlaylistFileEntry entry;
        // The last separator is used because the artist comes second here: "Intro - Live - Ann"
        // gives title "Intro - Live" and artist "Ann".
        if (const qsizetype split = line.lastIndexOf(kSeparator); split >= 0) {
            entry.title = line.left(split).trimmed();
            entry.artist = nonEmpty(line.mid(split + kSeparator.size()).trimmed());
        } else {
            entry.title = line;
        }
        result.entries.append(entry);
    }
    logEntryCount(result);
    return result;
}

QStringList TxtPlaylistFileHandler::toLines(const QString&, const QList<Song>& songs) const
{
    QStringList lines;
    // A song without artists is its title alone: a trailing " - " would not survive the trimming of lines.
    for (const Song& song : songs)
        lines.append(song.artists.isEmpty() ? oneLine(song.title) : oneLine(song.title) + kSeparator + artistsOf(song));
    return lines;
}

std::unique_ptr<PlaylistFileHandler> playlistFileHandlerFor(const QString& extension)
{
    const QString lower = extension.toLower();
    if (playlistFileExtensions(PlaylistFileType::m3u8).contains(lower))
        return std::make_unique<M3uPlaylistFileHandler>();
    if (playlistFileExtensions(PlaylistFileType::txt).contains(lower))
        return std::make_unique<TxtPlaylistFileHandler>();
    return nullptr;
}

bool writeTextLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    // Asked before commit() puts the new file in place, after which the path would exist either
    // way.
    const bool replacing = QFileInfo::exists(path);
    if (file.open(QIODevice::WriteOnly)) {
        // A file the user saves where they chose is theirs, made with their
        // usual modes rather than the application's private ones; a file
        // replaced keeps its own.
        if (!replacing)
            file.setPermissions(userFilePermissions());
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
        // QSaveFile remembers a failed write and makes commit() return false, so this one check
        // covers the write above too. Until it succeeds, a file already at the path stays as it
        // was.
        if (file.commit()) {
            logInfo(QStringLiteral("文件已保存至：") + path);
            return true;
        }
    }
    logError(QStringLiteral("保存文件失败：") + file.errorString());
    return false;
}

QString suggestedPlaylistFileName(const QString& playlistName, PlaylistFileType type)
{
    QString name = playlistName;
    for (QChar& c : name) {
        // "AC/DC" exported as m3u8 is suggested as "AC_DC.m3u8"; a separator left in would be
        // taken for a folder.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name + QLatin1Char('.') + playlistFileTypeName(type);
}

} // namespace vantelo
