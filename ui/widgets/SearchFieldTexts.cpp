#include "core/text/Message.h"

namespace vantelo {

// Texts of the shared search fields, read from QML as L10n.texts.<id>.
const Message kSearchFieldHint{"searchFieldHint", "搜索", "搜索", "Buscar", "Search"};
const Message kSearchFieldClear{"searchFieldClear", "清除", "清除", "Borrar", "Clear"};
// The drop-down of the sidebar's box, as a screen reader names it.
const Message kSearchFieldHistory{"searchFieldHistory", "搜索历史", "搜索歷史", "Historial", "Search History"};

} // namespace vantelo
