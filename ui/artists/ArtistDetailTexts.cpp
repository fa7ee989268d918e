/*
 * Defines the texts of the artist page, each under an id equal to its variable name. The arguments
 * after the id are the Simplified Chinese, Traditional Chinese, Spanish and English texts, in that
 * order. The header's extern declarations give these constants external linkage; without that
 * include, a const at namespace scope would be private to this file and other users would fail to
 * link.
 */
#include "ui/artists/ArtistDetailTexts.h"

namespace vantelo::msg {

const Message artistPageTitle{"artistPageTitle", "歌手", "歌手", "Artista", "Artist"};
const Message artistPageMore{"artistPageMore", "更多", "更多", "Más", "More"};
// Serves both as a tab title and as the word after the number in the counts line, as
// artistPageSongs does, so a new wording shows in both places.
const Message artistPageAlbums{"artistPageAlbums", "专辑", "專輯", "Álbumes", "Albums"};
const Message artistPageSongs{"artistPageSongs", "歌曲", "歌曲", "Canciones", "Songs"};
const Message artistPageSimilar{"artistPageSimilar", "相似歌手", "相似歌手", "Artistas similares", "Similar"};
const Message artistPageNoData{"artistPageNoData", "暂无数据", "暫無數據", "Sin datos", "No Data"};
const Message artistPageRetry{"artistPageRetry", "重试", "重試", "Reintentar", "Retry"};
// Stands in for the year of an album that has none.
const Message artistPageUnknown{"artistPageUnknown", "未知", "未知", "Desconocido", "Unknown"};
const Message artistAddFavorite{"artistAddFavorite", "喜欢", "喜歡", "Favorito", "Add to Favorites"};
const Message artistRemoveFavorite{"artistRemoveFavorite", "不喜欢了", "不喜歡了", "Quitar favorito",
                                   "Remove from Favorites"};
// Shown once the server has taken the change, unlike artistAddFavorite, which labels the menu
// entry.
const Message artistAddedToFavorites{"artistAddedToFavorites", "收藏成功", "收藏成功", "Agregado a favoritos",
                                     "Added to favorites successfully"};
const Message artistRemovedFromFavorites{"artistRemovedFromFavorites", "取消收藏成功", "取消收藏成功",
                                         "Eliminado de favoritos con éxito", "Successfully removed"};
const Message artistAutoMatch{"artistAutoMatch", "自动匹配", "自動匹配", "Emparejar automáticamente", "Auto Match"};
const Message artistMatchSuccess{"artistMatchSuccess", "匹配成功", "匹配成功", "Emparejado con éxito", "Match Success"};
const Message artistMatchFailed{"artistMatchFailed", "匹配失败", "匹配失敗", "Error al emparejar", "Match Failed"};
const Message artistDuplicateSongs{"artistDuplicateSongs", "重复歌曲检测", "重複歌曲檢測", "Detección de duplicados",
                                   "Duplicate Song Detection"};
const Message artistUnorganizedSongs{"artistUnorganizedSongs", "未整理歌曲检测", "未整理歌曲檢測",
                                     "Detección de canciones no organizadas", "Unorganized Songs Detection"};

} // namespace vantelo::msg
