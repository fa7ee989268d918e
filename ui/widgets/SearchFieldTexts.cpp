#include "core/text/Message.h"

namespace vantelo {

// Texts of the shared search fields, read from QML as L10n.texts.<id>.
const Message kSearchFieldHint{"searchFieldHint", "搜索", "搜索", "Buscar", "Search"};
const Message kSearchFieldClear{"searchFieldClear", "清除", "清除", "Borrar", "Clear"};

} // namespace vantelo
