/*
 * Checks when prefersSoftwareScene() asks for software drawing, given an environment and a device
 * folder that are both passed in. Every row gets a fresh folder and environment, so neither the
 * machine's GPU nor its own variables can change the result. With no backend named, a missing
 * render or card node or LIBGL_ALWAYS_SOFTWARE=1 gives true.
 */
#include "ui/root/AppEntry.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

TEST(SceneBackend, SoftwareOnlyWhenOpenGlCannotUseAGpuAndNothingWasChosen)
{
    struct Case {
        const char* name;
        QStringList devices; // nodes in the device folder
        QList<std::pair<QString, QString>> environment;
        bool software;
    };
    // A named backend gives false even if it is "software" and no device exists: the variable has
    // already chosen, so no preference is added.
    const Case cases[] = {
        {"no device node", {}, {}, true},
        {"render node", {"renderD128"}, {}, false},
        {"card node only", {"card0"}, {}, false},
        {"other nodes only", {"by-path"}, {}, true},
        {"software asked for, GPU present", {"renderD128"}, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, true},
        {"opengl named, no device", {}, {{"QT_QUICK_BACKEND", "opengl"}}, false},
        {"LIBGL_ALWAYS_SOFTWARE=0", {"card0"}, {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, false},
        {"backend named, no device", {}, {{"QT_QUICK_BACKEND", "software"}}, false},
        {"rhi backend named, no device", {}, {{"QSG_RHI_BACKEND", "opengl"}}, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        for (const QString& device : c.devices) {
            // An empty ordinary file is enough here, because the rows differ only in the node's
            // name: "card0" counts as a device, "by-path" does not.
            QFile node(QDir(folder.path()).filePath(device));
            ASSERT_TRUE(node.open(QIODevice::WriteOnly)) << c.name;
        }
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment)
            environment.insert(name, value);
        EXPECT_EQ(prefersSoftwareScene(environment, folder.path()), c.software) << c.name;
    }
    // No device folder at all (containers without a GPU).
    EXPECT_TRUE(prefersSoftwareScene(QProcessEnvironment(), QStringLiteral("/nonexistent/dri")));
}

} // namespace
} // namespace vantelo::test
