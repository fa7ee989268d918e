#pragma once

#include <QFileDevice>

namespace vantelo {

// From here on, whatever the process creates (files of its own, of SQLite,
// of the media engine) is its user's alone: the creation mask becomes 077.
// Start-up calls it before anything is written; a second call changes nothing.
void keepNewFilesPrivate();

// The permissions that the mask the process started with gives a new file
// or folder: for what is made on the user's behalf outside the application's
// own folders, such as songs downloaded to a folder the user chose.
QFileDevice::Permissions userFilePermissions();
QFileDevice::Permissions userFolderPermissions();

} // namespace vantelo
