#pragma once

#include "core/settings/SettingsJson.h"

#include <QString>
#include <optional>

namespace vantelo {

// The song whose lyrics the lyrics search page looks for (route
// "searchLyrics", path "lyrics/search"), passed in map form.
struct LyricsSearchTarget {
    QString id;
    QString itemId;
    QString title;
    QString artist;
    QString album;
    QString path;

    // {"id", "itemId", "title", "artist", "album", "path"}.
    Json toMap() const;
    // Every key must hold a text; throws SettingsReadError otherwise.
    static LyricsSearchTarget fromMap(const Json& map);
    bool operator==(const LyricsSearchTarget&) const = default;
};

// The route's record: the empty target without an extra value, else read from the map.
LyricsSearchTarget lyricsSearchTargetFromExtra(const std::optional<Json>& extra);

} // namespace vantelo
