#pragma once

#include "model/records/Song.h"
#include "model/server/MusicServerType.h"

#include <QList>
#include <QVariantList>
#include <optional>

namespace vantelo {

// What a song row's menu entry asks for.
enum class SongMenuAction {
    none,
    playNext,
    markPlayed,
    addToPlaylist,
    removeFromSongList,
    toggleFavorite,
    rate,
    download,
    deleteFile,
    artist,
    album,
    info,
};

struct SongMenuEntry {
    enum class Kind { normal, checkbox, separator, submenu };
    Kind kind = Kind::normal;
    QString label;
    bool enabled = true;
    bool checked = false;
    SongMenuAction action = SongMenuAction::none;
    double stars = 0;               // rate: the stars chosen
    QList<SongMenuEntry> entries;   // submenu
};

// The context menu of a song row, built anew each time it opens so it shows
// the song as it is then. `server` is the connected server's kind (none
// without one): it decides the mark-as-played entry and the rating submenu,
// whose checked entry follows the song's rating on that server's scale.
QList<SongMenuEntry> buildSongTileMenu(const SongEntity& song, bool inSongList,
                                       std::optional<MusicServerType> server);

// The label an action carries in the menu and the action sheet alike
// (empty for the entries whose label depends on the song).
QString songActionLabel(SongMenuAction action);

// The entries as QML's menu reads them: maps with "kind" ("normal",
// "checkbox", "separator", "submenu"), "label", "enabled", "checked",
// "action" (the SongMenuAction's number), "stars" and "entries".
QVariantList songMenuForQml(const QList<SongMenuEntry>& entries);

} // namespace vantelo
