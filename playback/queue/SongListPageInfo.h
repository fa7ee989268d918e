#pragma once

#include "core/settings/SettingsJson.h"

#include <QString>

namespace vantelo {

// The song-list page a queue was started from: the list's kind, its id and its title.
struct SongListPageInfo {
    QString type;
    QString id;
    QString title;

    // The page arguments map: "type", "id", "title".
    Json toMap() const;
    // Missing keys read as empty texts.
    static SongListPageInfo fromMap(const Json& map);
    bool operator==(const SongListPageInfo&) const = default;
};

// The queue id of a page: its type, or type + "=" + id when the id is not blank.
QString pageInfoKey(const SongListPageInfo& page);

} // namespace vantelo
