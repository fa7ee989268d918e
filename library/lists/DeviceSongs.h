#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/SortType.h"
#include "model/lists/ListFilter.h"
#include "model/lists/PagedResult.h"
#include "model/records/Song.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>

namespace vantelo {


// The songs of the client's server and library that this device holds: the
// downloaded ones whose file still exists in `musicFolder`, then those the
// song cache `songCacheFolder` keeps (its regular files, named by the song's
// row key; partial and side files left out). Each song's `size` and `suffix`
// are those of its file. The filters narrow them as the song list's filters
// narrow stored songs; sorted by `sort`, all in one page.
QCoro::Task<PagedResult<SongEntity>> deviceSongs(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                 ListFilters filters, SortType sort, QString musicFolder,
                                                 QString songCacheFolder);

} // namespace vantelo
