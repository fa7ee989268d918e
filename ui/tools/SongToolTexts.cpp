/*
 * Defines the labels and hints of the song tool pages, each as an id followed by its wording in
 * simplified Chinese, traditional Chinese, Spanish and English. The constants cannot be named from
 * outside this namespace, so the id alone ties a text to its use in QML and must change in both
 * places together.
 */
#include "core/text/Message.h"

// The texts of the duplicate and unorganised-song pages (QML reads them by id).
namespace vantelo {

namespace {

const Message kDuplicateDetailHint{
    "duplicateDetailHint", "在服务端删除歌曲后，记得手动同步应用数据哦～", "在服務端刪除歌曲後，記得手動同步應用數據哦～",
    "Sincroniza manualmente después de eliminar canciones del servidor",
    "After deleting the song on the server, remember to manually synchronize the application data~"};
const Message kUnorganizedSongsHint{
    "unorganizedSongsHint", "移动服务端歌曲后，记得手动同步应用数据哦～", "移動服務端歌曲後，記得手動同步應用數據哦～",
    "Sincroniza después de mover canciones",
    "After moving the song on the server, remember to manually synchronize the application data~"};
const Message kSongToolCopy{"songToolCopy", "复制", "複製", "Copiar", "Copy"};
// The first two wordings are equal because the word is written alike in both scripts. Both must
// still be given, or the later languages would move up one place.
const Message kSongToolPlay{"songToolPlay", "播放", "播放", "Reproducir", "Play"};
const Message kSongToolDetails{"songToolDetails", "详情", "詳情", "Detalles", "Details"};
const Message kDuplicateAddToPlaylist{"duplicateAddToPlaylist", "添加到歌单", "添加到歌單", "Añadir a lista",
                                      "Add to playlist"};
const Message kDuplicateDeleteFiles{"duplicateDeleteFiles", "删除", "刪除", "Eliminar", "Delete"};
const Message kDuplicateKeepThis{"duplicateKeepThis", "保留此首，删除其他", "保留此首，刪除其他",
                                 "Conservar esta y eliminar las demás", "Keep this one, delete the others"};

} // namespace

} // namespace vantelo
