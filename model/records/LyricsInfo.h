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

    // "LyricsInfo{title: …, artist: …, id: …, plugin: …, lyric: …}"
    QString toString() const
    {
        return QStringLiteral("LyricsInfo{title: ") + title + QStringLiteral(", artist: ") + artist
               + QStringLiteral(", id: ") + id + QStringLiteral(", plugin: ") + plugin + QStringLiteral(", lyric: ")
               + lyric + u'}';
    }
    bool operator==(const LyricsInfo&) const = default;
};

} // namespace vantelo
