/*
 * Builds the song lists offered for automatic download, fixed entries first and playlists after
 * them, with one entry for each key.
 */
#include "ui/settings/AutoDownloadChoices.h"

#include "core/text/Message.h"

#include <algorithm>

namespace vantelo {

namespace {
const Message kAutoDownloadFavorites{"autoDownloadFavorites", "我喜欢的音乐", "我喜歡的音樂", "Mis favoritos",
                                     "Favorite Songs"};
const Message kAutoDownloadFrequent{"autoDownloadFrequent", "最常播放", "最常播放", "Más escuchadas",
                                    "Frequently Played"};
} // namespace

QList<AutoDownloadChoice> autoDownloadChoices(std::optional<MusicServerType> serverType,
                                              const QList<Playlist>& playlists)
{
    QList<AutoDownloadChoice> choices{{QStringLiteral("starred_music"), kAutoDownloadFavorites.text()}};
    // With no server in use the type is empty, which is unequal to Audio Station, so the entry is
    // still offered.
    if (serverType != MusicServerType::audioStation)
        choices.append({QStringLiteral("frequently_song"), kAutoDownloadFrequent.text()});
    for (const Playlist& playlist : playlists) {
        AutoDownloadChoice choice{QStringLiteral("song_list=") + playlist.itemId, playlist.name};
        // Two playlists with id 7, named A and then B, leave one entry "song_list=7" with the text
        // B, at A's position. The fixed entries cannot be replaced, as their keys lack the prefix.
        const auto same = std::find_if(choices.begin(), choices.end(),
                                       [&](const AutoDownloadChoice& c) { return c.key == choice.key; });
        if (same != choices.end())
            *same = std::move(choice);
        else
            choices.append(std::move(choice));
    }
    return choices;
}

} // namespace vantelo
