#include "core/text/Message.h"

namespace vantelo {

// Texts of the shell's own controls, read from QML as L10n.texts.<id>.
const Message kBackText{"back", "返回", "返回", "Atrás", "Back"};
const Message kCloseText{"close", "关闭", "關閉", "Cerrar", "Close"};

} // namespace vantelo
