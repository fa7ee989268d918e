#pragma once

#include "model/records/Song.h"

#include <QByteArray>
#include <QCoroTask>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vantelo {

// The playlist file formats export offers, in this order.
enum class PlaylistFileType { m3u8 = 0, txt = 1 };

// "m3u8" or "txt": the type's name, also the suggested file extension.
QString playlistFileTypeName(PlaylistFileType type);
// The extensions a type is read from: "m3u", "m3u8"; "txt".
QStringList playlistFileExtensions(PlaylistFileType type);

// One song named in a playlist file.
struct PlaylistFileEntry {
    QString title;
    std::optional<QString> artist;  // as written; several artists stay joined with "/"
    std::optional<QString> path;    // as written, never opened

    bool operator==(const PlaylistFileEntry&) const = default;
};

struct PlaylistFileContent {
    std::optional<QString> name;
    QList<PlaylistFileEntry> entries;

    bool operator==(const PlaylistFileContent&) const = default;
};

// A file that cannot be read as its format.
struct PlaylistFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reader and writer of one format. Files are UTF-8 (a leading byte
// order mark is dropped); lines end at line feeds and are trimmed, so CR LF
// files read the same. Written lines are joined with "\n" without a final one.
class PlaylistFileHandler {
public:
    virtual ~PlaylistFileHandler() = default;
    // Throws PlaylistFileError for text that is not UTF-8 or breaks the format.
    virtual PlaylistFileContent parse(const QByteArray& content) const = 0;
    virtual QStringList toLines(const QString& playlistName, const QList<Song>& songs) const = 0;
};

// M3U: "#EXTM3U", "#PLAYLIST:" + name, then per song "#EXTINF:" + whole
// seconds + "," + artists joined with "/" + " - " + title, and its path on a
// line of its own when it has one. Read back: the entry text is everything
// after the first "," and splits at the first " - " into artist and title
// (no " - ": all of it is the title); a path line belongs to the entry
// before it unless that already has a path: then it is an entry of its own,
// titled by its file name. An "#EXTINF" line without "," fails the reading.
class M3uPlaylistFileHandler : public PlaylistFileHandler {
public:
    PlaylistFileContent parse(const QByteArray& content) const override;
    QStringList toLines(const QString& playlistName, const QList<Song>& songs) const override;
};

// Plain text: one line per song, title + " - " + artists joined with "/".
// Read back: a line splits at its last " - " into title and artist (no
// " - ": all of it is the title); blank lines are skipped. No name.
class TxtPlaylistFileHandler : public PlaylistFileHandler {
public:
    PlaylistFileContent parse(const QByteArray& content) const override;
    QStringList toLines(const QString& playlistName, const QList<Song>& songs) const override;
};

// The handler of a file extension (any case): "m3u" and "m3u8", "txt"; none otherwise.
std::unique_ptr<PlaylistFileHandler> playlistFileHandlerFor(const QString& extension);

// Writes the lines joined with "\n" to `path` as UTF-8, replacing the file
// only once everything is written ("文件已保存至：" + path is logged); false,
// logging "保存文件失败：" + the error, when it cannot be written.
bool writeTextLines(const QString& path, const QStringList& lines);

// The file name export suggests: the playlist name with "/", "\" and control
// characters replaced by "_", then "." and the type's name.
QString suggestedPlaylistFileName(const QString& playlistName, PlaylistFileType type);

} // namespace vantelo
