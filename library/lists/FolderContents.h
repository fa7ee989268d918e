#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/SortType.h"
#include "model/lists/ListFilter.h"
#include "model/lists/PagedResult.h"
#include "model/records/Song.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/FolderRows.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <optional>
#include <variant>

namespace vantelo {


// One entry of a folder page: a sub-folder or a song.
using FolderItem = std::variant<FolderRecord, SongEntity>;

// One stored folder with its sub-folders (by name) and its songs.
struct FolderContents {
    FolderRecord folder;
    QList<FolderRecord> subfolders;
    QList<SongEntity> songs;
};

// The folders and then the songs of the folder a `folder` filter names (the
// library's root without one). Only Emby, Audio Station and Plex in direct
// mode are asked (their songs are stored); a failure there is logged
// ("foldersExt error: ") and answered locally. Locally the page is the whole
// folder (total 0) ordered by the first sort type, which is required.
QCoro::Task<PagedResult<FolderItem>> foldersExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                ListFilters filters, qint64 page, int pageSize,
                                                QList<SortType> sorts);

// The stored folder a `folder` filter names (the root of the client's server
// and library without one), or none. A folder holding only one sub-folder
// and no songs opens that sub-folder instead, down the chain. The other
// filters narrow the songs as they narrow any song list; a `keyword` filter
// narrows the sub-folders (name) too.
QCoro::Task<std::optional<FolderContents>> localFolderContents(WeakRef<MusicServerApi> client,
                                                               WeakRef<LibraryDatabase> database,
                                                               ListFilters filters, SortType sort);

// The stored songs of one folder, narrowed by the `keyword` filters.
QCoro::Task<QList<SongEntity>> folderSongsQuery(WeakRef<LibraryDatabase> database, QString folderId,
                                                const ListFilters& filters, SortType sort);

} // namespace vantelo
