#include "core/platform/FileCreationMask.h"

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <sys/stat.h>

namespace vantelo {

namespace {

constexpr mode_t kUsualMask = S_IWGRP | S_IWOTH;

// The mask the process started with; -1 until keepNewFilesPrivate has run.
std::atomic<int> startMask{-1};

// The mask in force, read without changing it: umask() can only be read by
// setting it, and a file another thread creates meanwhile would get the
// value set.
mode_t currentMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return kUsualMask;
}

mode_t maskAtStart()
{
    const int saved = startMask.load();
    return saved >= 0 ? mode_t(saved) : currentMask();
}

QFileDevice::Permissions permissionsOf(mode_t mode)
{
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IXUSR, QFileDevice::ExeOwner | QFileDevice::ExeUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther},
        {S_IXOTH, QFileDevice::ExeOther},
    };
    QFileDevice::Permissions permissions;
    for (const auto& [bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

} // namespace

void keepNewFilesPrivate()
{
    const mode_t previous = ::umask(S_IRWXG | S_IRWXO);
    int unset = -1;
    startMask.compare_exchange_strong(unset, int(previous));
}

QFileDevice::Permissions userFilePermissions() { return permissionsOf(0666 & ~maskAtStart()); }

QFileDevice::Permissions userFolderPermissions() { return permissionsOf(0777 & ~maskAtStart()); }

} // namespace vantelo
