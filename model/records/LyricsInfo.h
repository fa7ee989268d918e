#pragma once

#include <QString>

namespace vantelo {

// One lyrics candidate; `plugin` names its source ("Emby API", "Custom API", ...).
struct LyricsInfo {
    QString title;
    QString artist;
    QString id;
    QString plugin;
    QString lyric;

    bool operator==(const LyricsInfo&) const = default;
};

} // namespace vantelo
