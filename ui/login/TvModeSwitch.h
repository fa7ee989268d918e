#pragma once

#include "core/settings/OtherSettings.h"
#include "core/settings/SectionHolder.h"

#include <QString>

namespace vantelo {

class TvMode;

// The connect page's TV-mode switch: saves the opposite of the running mode
// under "personalization", makes it the running mode and says so in a toast.
void toggleTvMode(SectionHolder<OtherSettings>& personalization, TvMode& tvMode);

// "Long press the confirm key to switch " and the mode it would switch to
// from the running one (`active`: TV mode).
QString tvModeHint(bool active);

} // namespace vantelo
