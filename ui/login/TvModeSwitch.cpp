#include "ui/login/TvModeSwitch.h"

#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/TvMode.h"
#include "core/text/Toasts.h"
#include "ui/login/LoginTexts.h"

namespace vantelo {

void toggleTvMode(SectionHolder<OtherSettings>& personalization)
{
    personalization.get().tvMode = !tvModeActive();
    saveSection(personalization);
    setTvModeActive(personalization.get().tvMode);
    showSuccessToast((tvModeActive() ? kLoginTvMode : kLoginNormalMode).text() + kLoginModeEnabled.text());
}

QString tvModeHint()
{
    return kLoginLongPressHint.text() + (tvModeActive() ? kLoginNormalMode : kLoginTvMode).text();
}

} // namespace vantelo
