#pragma once

#include "core/settings/SettingsJson.h"

#include <QMap>
#include <QString>

namespace vantelo {

// The one record that describes a song list: written into the "songs" route's
// query, read back by the page, kept with a queue started from the list.
// Only pageTitle changes later (a playlist renamed while its page is open).
struct SongListPageInfo {
    QString type;  // the list-source key ("all_music", "album", "folder", …)
    QString id;    // the list within its source; empty for sources without one
    QString pageTitle;
    QString pageSubTitle;
    bool isSmartPlaylist = false;
    bool playlistVisible = false;
    QString playlistComment;

    // The queue's stored form: "type", "id", "title".
    Json toMap() const;
    // Missing keys read as empty texts.
    static SongListPageInfo fromMap(const Json& map);
    bool operator==(const SongListPageInfo&) const = default;
};

// The "songs" route's query: the seven entries, booleans as "true"/"false".
QMap<QString, QString> songListPageArgs(const SongListPageInfo& info);
// Back from a query: a missing text is empty; a flag is true only for the exact text "true".
SongListPageInfo pageInfoFromMap(const QMap<QString, QString>& query);

// The id a queue started from the list carries: the type, or type "=" id when
// the id is not blank.
QString playQueueIdOf(const SongListPageInfo& page);
// Which list a remembered play mode belongs to, and the text a queue's id is
// compared with to tell whether it came from this list: the key for the
// id-less sources, key "=" id (even with an empty id) for the sources with
// one, empty for every other source.
QString playSourceTag(const SongListPageInfo& page);

} // namespace vantelo
