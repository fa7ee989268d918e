/*
 * Converts folder records to rows of the table folder and back. Writing pairs values with columns
 * by position, while reading looks each column up by name.
 */
#include "store/db/FolderRows.h"

#include "store/db/SearchKey.h"

namespace vantelo {

using namespace RowEncoding;

RowValues folderRowFields(const FolderRecord& folder)
{
    // The order must match the value list below; a column added or moved in one list alone would
    // shift values into the wrong columns.
    static const QStringList columns = {"_id",       "server_id",         "server_type", "section_id", "folder_name",
                                        "folder_name_alpha", "folder_path", "parent_id", "folder_name_fold"};
    return {columns,
            {orNull(folder.id), folder.serverId, folder.serverType, folder.sectionId, folder.folderName,
             orNull(folder.folderNameAlpha), folder.folderPath, orNull(folder.parentId),
             foldForSearch(folder.folderName)}};
}

FolderRecord folderFromRow(const RowReader& row)
{
    // The folded name is not read back, since it is derived from the folder name on each write.
    FolderRecord folder;
    folder.id = row.optionalText(QStringLiteral("_id"));
    folder.serverId = row.requiredText(QStringLiteral("server_id"));
    folder.serverType = row.requiredText(QStringLiteral("server_type"));
    folder.sectionId = row.requiredText(QStringLiteral("section_id"));
    folder.folderName = row.requiredText(QStringLiteral("folder_name"));
    folder.folderPath = row.requiredText(QStringLiteral("folder_path"));
    folder.folderNameAlpha = row.optionalText(QStringLiteral("folder_name_alpha"));
    folder.parentId = row.optionalText(QStringLiteral("parent_id"));
    return folder;
}

} // namespace vantelo
