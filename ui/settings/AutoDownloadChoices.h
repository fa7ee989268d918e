#pragma once

#include "model/records/Playlist.h"
#include "model/server/MusicServerType.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace vantelo {

// One song list the automatic download may take: its key in
// "autoDownloadSongTypes" and its text.
struct AutoDownloadChoice {
    QString key;
    QString text;
    bool operator==(const AutoDownloadChoice&) const = default;
};

// In order: the favourite songs ("starred_music"), the most played songs
// ("frequently_song", not on an Audio Station server, which keeps no play
// counts to ask for), then each playlist as "song_list=" + its item id; a
// later playlist with the same key takes the earlier one's place.
QList<AutoDownloadChoice> autoDownloadChoices(std::optional<MusicServerType> serverType,
                                              const QList<Playlist>& playlists);

} // namespace vantelo
