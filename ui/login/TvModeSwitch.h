#pragma once

#include <QString>

namespace vantelo {

// The connect page's TV-mode switch: saves the opposite of the running mode
// under "personalization", makes it the running mode and says so in a toast.
void toggleTvMode();

// "Long press the confirm key to switch " and the mode it would switch to.
QString tvModeHint();

} // namespace vantelo
