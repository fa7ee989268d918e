#pragma once

#include "model/records/Song.h"

#include <QString>
#include <variant>

namespace vantelo {

// A folder as a server lists it.
struct ServerFolder {
    QString serverType; // kind name
    QString id;
    QString name;
    QString path;

    bool operator==(const ServerFolder&) const = default;
};

// One entry of a folder listing: a sub-folder or a song.
using FolderEntry = std::variant<ServerFolder, Song>;

} // namespace vantelo
