#pragma once

#include "core/settings/SettingsSections.h"
#include "ui/shell/ScreenSettings.h"

namespace vantelo::test {

// A test's own settings sections and the screens' view of them
// (`ScreenSettings`, for view models and for an engine's `AppSettings`).
class TestSettings {
public:
    TestSettings() = default;
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;

    SettingsSections sections;
    ScreenSettings screen{sections};
};

// A fixture's own sections, as a base placed before the fixture's other
// bases, so they exist before any of those builds what reads them.
struct WithTestSettings {
    TestSettings settings;
};

} // namespace vantelo::test
