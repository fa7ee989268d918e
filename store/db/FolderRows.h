#pragma once

#include "store/db/RowEncoding.h"

#include <optional>

namespace vantelo {

// One folder of a server section's directory tree (table folder), derived from
// the songs' paths.
struct FolderRecord {
    std::optional<QString> id;  // server id, "_", section id, "_", folder path
    QString serverId;
    QString serverType;
    QString sectionId;
    QString folderName;  // last path component
    std::optional<QString> folderNameAlpha;
    QString folderPath;  // full path from the root "/"
    std::optional<QString> parentId;  // none for the root

    bool operator==(const FolderRecord&) const = default;
};

// The eight folder columns with the record's values unchanged, then the
// case-folded search copy of the name.
RowValues folderRowFields(const FolderRecord& folder);
FolderRecord folderFromRow(const RowReader& row);

} // namespace vantelo
