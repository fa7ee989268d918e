#pragma once

#include "core/settings/SettingsSections.h"
#include "ui/shell/ScreenSettings.h"

namespace vantelo::test {

// A test's own settings sections and the screens' view of them
// (`ScreenSettings`, for view models and for an engine's `AppSettings`).
// While it lives they are also the installed sections, which the code below
// the screens still reaches through the section accessors, so the test, the
// screens and that code read the same records.
class TestSettings {
public:
    TestSettings() : m_previous(&installedSettingsSections()) { installSettingsSections(&sections); }
    ~TestSettings()
    {
        if (&installedSettingsSections() == &sections)
            installSettingsSections(m_previous);
    }
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;

    SettingsSections sections;
    ScreenSettings screen{sections};

private:
    SettingsSections* m_previous;
};

// A fixture's own sections, as a base placed before the fixture's other
// bases, so they are installed before any of those builds what reads them.
struct WithTestSettings {
    TestSettings settings;
};

} // namespace vantelo::test
