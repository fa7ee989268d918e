#include "core/storage/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace vantelo {

bool makeFolders(const QString& path, QFileDevice::Permissions permissions)
{
    if (path.isEmpty())
        return false;
    // QDir::mkpath would give the missing parents the process's default mode.
    QStringList missing;
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo::exists(folder)) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString& each : std::as_const(missing)) {
        // Another thread may create it meanwhile; what counts is that it is there.
        if (!QDir().mkdir(each, permissions)) {
            if (!QFileInfo(each).isDir())
                return false;
            continue;
        }
        // The creation mask may have narrowed them.
        QFile::setPermissions(each, permissions);
    }
    return QFileInfo(path).isDir();
}

bool makePrivateFolder(const QString& path) { return makeFolders(path, kOwnerOnlyFolder); }

bool openPrivateFile(QFile& file, QIODevice::OpenMode mode) { return file.open(mode, kOwnerOnlyFile); }

void restrictToOwner(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.exists())
        return;
    const QFileDevice::Permissions wanted = info.isDir() ? kOwnerOnlyFolder : kOwnerOnlyFile;
    // Only the owner's bits as Qt reports them for the owner (ReadUser for
    // the user running the process) are compared.
    const QFileDevice::Permissions current =
        info.permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    if (current != wanted)
        QFile::setPermissions(path, wanted);
}

} // namespace vantelo
