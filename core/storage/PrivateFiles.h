#pragma once

#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

namespace vantelo {

// What the application keeps for itself (database, logs, caches, settings)
// is readable by its user alone: folders 0700, files 0600.
inline constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates `path` and its missing parents with exactly `permissions`, whatever
// the creation mask; folders that exist keep theirs. True when `path` is a
// folder afterwards.
bool makeFolders(const QString& path, QFileDevice::Permissions permissions);
// makeFolders with kOwnerOnlyFolder.
bool makePrivateFolder(const QString& path);
// Opens `file`; a file this creates gets kOwnerOnlyFile.
bool openPrivateFile(QFile& file, QIODevice::OpenMode mode);
// Narrows an existing file to kOwnerOnlyFile and an existing folder to
// kOwnerOnlyFolder. Symbolic links and missing paths are left alone: a link
// may point at something that is not ours.
void restrictToOwner(const QString& path);

} // namespace vantelo
