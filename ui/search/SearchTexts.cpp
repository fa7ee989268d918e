/*
 * Defines the search texts as constants, each an id followed by its wording in Simplified Chinese,
 * Traditional Chinese, Spanish and English, in that order. Keep the order when adding a text,
 * since the position alone tells the languages apart.
 */
#include "core/text/Message.h"

// The texts of the search page and the search tab; QML reads them as
// `L10n.texts.<id>`.
namespace vantelo {

// Each wording ends in a colon and a space, so a keyword can follow it directly.
const Message kSearchPageTitle{"searchPageTitle", "搜索: ", "搜索: ", "Buscar: ", "Search: "};
const Message kSearchPageField{"searchPageField", "搜索", "搜索", "Buscar", "Search"};
const Message kSearchPageHistory{"searchPageHistory", "搜索历史", "搜索歷史", "Historial", "Search History"};
// The id is longer than the constant's name suggests; a lookup by id needs
// "searchPageHistoryClear".
const Message kSearchPageClear{"searchPageHistoryClear", "清空", "清空", "Limpiar", "Clear"};
const Message kSearchPageArtists{"searchPageArtists", "歌手", "歌手", "Artistas", "Artists"};
const Message kSearchPageAlbums{"searchPageAlbums", "专辑", "專輯", "Álbumes", "Albums"};
const Message kSearchPageSongs{"searchPageSongs", "歌曲", "歌曲", "Canciones", "Songs"};
const Message kSearchPageMultiSelect{"searchPageMultiSelect", "多选", "多選", "Selección múltiple", "Multi Select"};
const Message kSearchPageFinished{"searchPageFinished", "完成", "完成", "Finalizar", "Finished"};
const Message kSearchPageSelectAll{"searchPageSelectAll", "全选", "全選", "Seleccionar todo", "Select All"};
const Message kSearchPageNoData{"searchPageNoData", "暂无数据", "暫無數據", "Sin datos", "No Data"};
const Message kSearchPageFailed{"searchPageFailed", "搜索失败", "搜索失敗", "La búsqueda falló", "Search failed"};
const Message kSearchPageRetry{"searchPageRetry", "重试", "重試", "Reintentar", "Retry"};
const Message kSearchPageResults{"searchPageResults", "搜索结果", "搜索結果", "Resultados", "Search results"};
const Message kSearchPageLoading{"searchPageLoading", "搜索中", "搜索中", "Buscando", "Searching"};

} // namespace vantelo
