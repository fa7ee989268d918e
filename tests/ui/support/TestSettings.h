#pragma once

#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "ui/widgets/ScreenSettings.h"

namespace vantelo::test {

// A test's own settings store (closed until a test opens it on a file), the
// sections saved to it and the screens' view of them (`ScreenSettings`, for
// view models and for an engine's `AppSettings`).
class TestSettings {
public:
    TestSettings() = default;
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;

    SettingsStore store;
    SettingsSections sections{store};
    ScreenSettings screen{sections};
};

// A fixture's own sections, as a base placed before the fixture's other
// bases, so they exist before any of those builds what reads them.
struct WithTestSettings {
    TestSettings settings;
};

} // namespace vantelo::test
