#pragma once

#include "core/text/Message.h"

namespace vantelo::storageTexts {

// The storage page's texts the model writes itself; the rest QML reads as
// `L10n.texts.storage…`.
extern const Message cleaning;
extern const Message loading;
extern const Message audio;
extern const Message metadata;
extern const Message other;

} // namespace vantelo::storageTexts
