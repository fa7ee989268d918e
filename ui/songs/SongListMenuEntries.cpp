/*
 * Decides what the "More" menu of a song list offers and how it is worded. A list's source key and
 * server kind, passed in as rules, select the entries and the sort options, and a separate lookup
 * turns an action into its text. The functions keep no state, so the same rules give the same
 * entries, and a caller asks again when the rules or the favourite state change. Option labels are
 * resolved to plain strings while the list is built, whereas entries carry just the action and its
 * flags.
 */
#include "ui/songs/SongListMenuEntries.h"

#include "core/text/Message.h"

namespace vantelo {

namespace {

// The arguments are the key, then Simplified Chinese, Traditional Chinese, Spanish and English, so
// a text put in the wrong position shows up in the wrong language.
const Message kMenuAddFavorite{"songListMenuAddFavorite", "喜欢", "喜歡", "Favorito", "Add to Favorites"};
const Message kMenuRemoveFavorite{"songListMenuRemoveFavorite", "不喜欢了", "不喜歡了", "Quitar favorito",
                              "Remove from Favorites"};
const Message kMenuDownloadAll{"songListMenuDownloadAll", "下载全部", "下載全部", "Descargar todo", "Download All"};
const Message kMenuSortMethod{"songListMenuSortMethod", "排序方式", "排序方式", "Orden", "Sort Method"};
const Message kMenuQuantity{"songListMenuQuantity", "调整推荐数量", "調整推薦數量", "Ajustar cantidad",
                        "Adjust Recommendation Count"};
const Message kMenuEdit{"songListMenuEdit", "编辑歌单", "編輯歌單", "Editar lista", "Edit Playlist"};
const Message kMenuImport{"songListMenuImport", "导入歌单", "導入歌單", "Importar lista", "Import Playlist"};
const Message kMenuExport{"songListMenuExport", "导出歌单", "導出歌單", "Exportar lista", "Export Playlist"};
const Message kMenuDeletePlaylist{"songListMenuDeletePlaylist", "删除歌单", "刪除歌單", "Eliminar lista",
                              "Delete Playlist"};
const Message kMenuDeleteFiles{"songListMenuDeleteFiles", "删除文件", "刪除文件", "Eliminar archivo", "Delete File"};

const Message kMenuAddTime{"songSortAddTime", "按添加时间排序", "按添加時間排序", "Ordenar por fecha", "Sort by Add Time"};
const Message kMenuAddTimeDesc{"songSortAddTimeDesc", "按添加时间倒序", "按添加時間倒序", "Fecha descendente",
                           "Sort by Add Time Descending"};
const Message kMenuStarTime{"songSortStarTime", "按收藏时间排序", "按收藏時間排序", "Ordenar por favoritos",
                        "Sort by Star Time"};
const Message kMenuStarTimeDesc{"songSortStarTimeDesc", "按收藏时间倒序", "按收藏時間倒序", "Favoritos descendente",
                            "Sort by Star Time Descending"};
const Message kMenuTrack{"songSortTrack", "按音轨号排序", "按音軌號排序", "Ordenar por número de pista",
                     "Sort by Track Number"};
const Message kMenuName{"songSortName", "按歌曲名排序", "按歌曲名排序", "Ordenar por nombre", "Sort by Song Name"};
const Message kMenuNameDesc{"songSortNameDesc", "按歌曲名倒序", "按歌曲名倒序", "Nombre descendente",
                        "Sort by Song Name Descending"};
const Message kMenuAlbum{"songSortAlbum", "按专辑名排序", "按專輯名排序", "Ordenar por álbum", "Sort by Album Name"};
const Message kMenuAlbumDesc{"songSortAlbumDesc", "按专辑名倒序", "按專輯名倒序", "Álbum descendente",
                         "Sort by Album Name Descending"};
const Message kMenuArtist{"songSortArtist", "按艺术家排序", "按藝術家排序", "Ordenar por artista", "Sort by Artist"};
const Message kMenuArtistDesc{"songSortArtistDesc", "按艺术家倒序", "按藝術家倒序", "Artista descendente",
                          "Sort by Artist Descending"};
// English writes the bare number.
const Message kMenuQuantityUnit{"songListQuantityUnit", "%1 首", "%1 首", "%1 canciones", "%1"};

// An exact, case-sensitive match: "Album" is not "album", and an unknown source simply matches
// none of the special cases below.
bool isSource(const QString& source, const char* key) { return source == QLatin1String(key); }

} // namespace

// Builds the entries from top to bottom, so the order of the appends is the order of the menu. A
// playlist on a server other than audioStation gets eight entries, and an album on audioStation
// gets four: download, sort, export and delete files.
QList<SongListMenuEntry> songListMenuEntries(const SongListRuleInput& rules)
{
    using Action = SongListMenuAction;
    // Computed once because playlist entries are added at two places, on either side of the export
    // entry.
    const bool playlist = isSource(rules.source, "song_list");
    QList<SongListMenuEntry> entries;
    if (rules.kind != MusicServerType::audioStation)
        entries.append({Action::favorite, isSource(rules.source, "album")});
    entries.append({Action::downloadAll});
    // Sorting stays in the menu when the rules forbid it, and is merely disabled; so is the
    // favourite entry on pages other than an album's.
    entries.append({Action::sort, isSortEnabled(rules)});
    if (isSource(rules.source, "suggest"))
        entries.append({Action::suggestionSize});
    if (playlist) {
        entries.append({Action::rename});
        // The import matches songs in the local copy.
        entries.append({Action::importPlaylist, rules.connected && !rules.directMode});
    }
    entries.append({Action::exportPlaylist});
    // The two flags are `enabled` and `destructive`, in that order; the first must be written out
    // to reach the second.
    if (playlist)
        entries.append({Action::deletePlaylist, true, true});
    entries.append({Action::deleteFiles, true, true});
    return entries;
}

QString songListMenuTitle(SongListMenuAction action, bool itemStarred)
{
    // There is no default case, so a compiler with switch warnings on can point out a newly added
    // action that has no text yet.
    switch (action) {
    case SongListMenuAction::favorite: return (itemStarred ? kMenuRemoveFavorite : kMenuAddFavorite).text();
    case SongListMenuAction::downloadAll: return kMenuDownloadAll.text();
    case SongListMenuAction::sort: return kMenuSortMethod.text();
    case SongListMenuAction::suggestionSize: return kMenuQuantity.text();
    case SongListMenuAction::rename: return kMenuEdit.text();
    case SongListMenuAction::importPlaylist: return kMenuImport.text();
    case SongListMenuAction::exportPlaylist: return kMenuExport.text();
    case SongListMenuAction::deletePlaylist: return kMenuDeletePlaylist.text();
    case SongListMenuAction::deleteFiles: return kMenuDeleteFiles.text();
    }
    // Reached just for a value outside the enum, which yields an empty string.
    return {};
}

bool refreshesFromMenuHead(const QString& source)
{
    return isSource(source, "starred_music") || isSource(source, "suggest") || isSource(source, "song_list");
}

// Collects the options group by group. Favourites on navidrome get eleven: two by added time, two
// by star time, three by track and title, four by album and artist. An album on audioStation gets
// the middle three alone.
QList<SortOption> songSortOptions(const SongListRuleInput& rules)
{
    const bool playlist = isSource(rules.source, "song_list");
    QList<SortOption> options;
    if (rules.kind != MusicServerType::audioStation) {
        // A playlist shows the same two labels but sorts by id instead of added time, so the label
        // alone does not tell which SortType is applied.
        options.append({kMenuAddTime.text(), playlist ? SortType::idAsc : SortType::addTimeAsc});
        options.append({kMenuAddTimeDesc.text(), playlist ? SortType::idDesc : SortType::addTimeDesc});
    }
    if (isSource(rules.source, "starred_music")
        && (rules.kind == MusicServerType::subsonic || rules.kind == MusicServerType::navidrome
            || rules.kind == MusicServerType::plex)) {
        options.append({kMenuStarTime.text(), SortType::starTimeAsc});
        options.append({kMenuStarTimeDesc.text(), SortType::starTimeDesc});
    }
    options.append({kMenuTrack.text(), SortType::trackAsc});
    options.append({kMenuName.text(), SortType::nameAsc});
    options.append({kMenuNameDesc.text(), SortType::nameDesc});
    // The songs of an album page share their album, so these four orders are left out there.
    if (!isSource(rules.source, "album")) {
        options.append({kMenuAlbum.text(), SortType::albumAsc});
        options.append({kMenuAlbumDesc.text(), SortType::albumDesc});
        options.append({kMenuArtist.text(), SortType::artistAsc});
        options.append({kMenuArtistDesc.text(), SortType::artistDesc});
    }
    return options;
}

QList<int> recommendationQuantities() { return {50, 100, 150, 200}; }

QString recommendationQuantityLabel(int quantity) { return kMenuQuantityUnit.text().arg(quantity); }

} // namespace vantelo
