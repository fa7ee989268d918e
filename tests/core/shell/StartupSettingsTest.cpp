#include "core/shell/StartupSettings.h"

#include "tests/core/settings/SettingsFixture.h"

using namespace vantelo;

namespace {
class StartupSettingsTest : public test::SettingsFixture {};
} // namespace

// The developer flag is read before logging starts; a section that cannot be
// read must not stop start-up (its failure line comes when the sections load).
TEST_F(StartupSettingsTest, DeveloperFlagStraightFromTheStore)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        bool expected;
    };
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"on", QStringLiteral(R"({"debugMode":true,"language":"es"})"), true},
        {"null", QStringLiteral(R"({"debugMode":null})"), false},
        {"off", QStringLiteral(R"({"debugMode":false})"), false},
        {"wrong type", QStringLiteral(R"({"debugMode":"yes"})"), false},
        {"not JSON", QStringLiteral("{oops"), false},
        {"array", QStringLiteral("[true]"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().remove(QStringLiteral("other"));
        if (c.stored)
            putText("other", *c.stored);
        EXPECT_EQ(StartupSettings::storedDebugMode(settingsStore), c.expected);
    }
}
