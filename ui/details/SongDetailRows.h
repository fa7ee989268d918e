#pragma once

#include "model/records/Song.h"
#include "model/server/MusicServerType.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace vantelo {

// One label/value row of the song details page. `key` names the row for its
// action and for tests: "title", "album", "albumArtist", "artist", "lyrics",
// "year", "discNumber", "trackNumber", "downloadLocation", "cachedLocation",
// "filePath", "fileSize", "fileFormat", "duration", "bitRate", "playCount",
// "lastPlayedTime", "creationTime", "albumGain", "albumPeak", "trackGain", "trackPeak".
struct SongDetailRow {
    QString key;
    QString label;
    QString value;
    bool selectable = false; // a path, selectable as text
    bool actionable = false; // activating the row does something
};

// A titled group of rows: "basic", "extended", "replayGain".
struct SongDetailGroup {
    QString key;
    QString title;
    QList<SongDetailRow> rows;
};

// What the page shows of `song` (none while loading: placeholders, no
// action), with the stream-cache file `cachedPath` when one exists. The
// replay-gain group only on the kinds that report it (Navidrome, Synology
// Audio Station, Plex).
QList<SongDetailGroup> songDetailGroups(const std::optional<SongEntity>& song, const std::optional<QString>& cachedPath,
                                        std::optional<MusicServerType> serverType);
// The groups as QML reads them: maps of "key", "title" and "rows" (maps of the row's fields).
QVariantList songDetailGroupMaps(const QList<SongDetailGroup>& groups);

// The lyrics the page offers: the saved ones, else the song's own.
QString songDetailLyrics(const SongEntity& song);

} // namespace vantelo
