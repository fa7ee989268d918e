#include "core/platform/FileCreationMask.h"

#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// Start-up narrows the mask of a process started with 027; what the process
// makes with no mode of its own is then its user's alone, and the user's
// modes stay known for songs saved where the user chose.
TEST(FileCreationMask, NewFilesArePrivateAndTheUsersModesStayKnown)
{
    const ScopedCreationMask startMask(027);
    QTemporaryDir root;
    keepNewFilesPrivate();
    keepNewFilesPrivate(); // a second call keeps the mask the process started with

    QFile file(root.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(modeOf(file.fileName()), "0600");
    ASSERT_TRUE(QDir().mkdir(root.filePath(QStringLiteral("folder"))));
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("folder"))), "0700");

    EXPECT_EQ(userFilePermissions(), QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::WriteOwner
                                         | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    EXPECT_EQ(userFolderPermissions(), QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::WriteOwner
                                           | QFileDevice::WriteUser | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
}

} // namespace
} // namespace vantelo::test
