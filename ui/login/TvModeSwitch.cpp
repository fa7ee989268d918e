/*
 * Switches between TV and normal mode and builds the texts that go with it.
 */
#include "ui/login/TvModeSwitch.h"

#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/TvMode.h"
#include "core/text/Toasts.h"
#include "ui/login/LoginTexts.h"

namespace vantelo {

void toggleTvMode(SectionHolder<OtherSettings>& personalization, TvMode& tvMode)
{
    // Starts from the running mode, so the press flips what is in force even if the stored value
    // differs.
    personalization.get().tvMode = !tvMode.active();
    saveSection(personalization);
    tvMode.setActive(personalization.get().tvMode);
    // Read after setActive(), so the toast names the new mode.
    showSuccessToast((tvMode.active() ? kLoginTvMode : kLoginNormalMode).text() + kLoginModeEnabled.text());
}

QString tvModeHint(bool active)
{
    return kLoginLongPressHint.text() + (active ? kLoginNormalMode : kLoginTvMode).text();
}

} // namespace vantelo
