#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/SectionHolder.h"
#include "model/lists/ListFilter.h"
#include "model/lists/PagedResult.h"
#include "model/records/Song.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>

namespace vantelo {


// A new recommendation list id ("yyyy-MM-dd", a blank and 9 random letters
// or digits, today by the clock) saved in "data_fetch_settings": always with
// `force`, else only when the saved id is not of today. Answers the id in force.
QString renewSuggestionListId(SectionHolder<DataFetchSettings>& dataFetch, bool force);

// The recommendation list `listId`: the songs marked with it (of the
// client's server and library) when there are at least `size` of them and
// `force` is not set; otherwise the server's earlier marks are cleared, `size`
// random songs no longer than `maxDurationSeconds` are picked (songsExt) and
// marked, and the marked songs are read again. Fewer than `size` songs give
// an empty list. The list's own `filters` narrow the marked songs in memory.
// One page: total = the number of songs kept, page size = `size`.
QCoro::Task<PagedResult<SongEntity>> dailyRecommendation(WeakRef<MusicServerApi> client,
                                                         WeakRef<LibraryDatabase> database,
                                                         qint64 maxDurationSeconds, int size, QString listId,
                                                         bool force = false, ListFilters filters = {});

} // namespace vantelo
