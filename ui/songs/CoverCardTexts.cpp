#include "core/text/Message.h"

namespace vantelo {

// A cover card without a title.
const Message kCoverCardUnknown{"coverCardUnknown", "未知", "未知", "Desconocido", "Unknown"};

} // namespace vantelo
