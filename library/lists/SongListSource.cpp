/*
 * Sets a new list's page size from its source key; other keys keep the default 100.
 */
#include "library/lists/SongListSource.h"

namespace vantelo {

SongListSource::SongListSource(SongListPageInfo info) : pageInfo(std::move(info))
{
    if (pageInfo.type == QLatin1String("folder"))
        pageSize = 1000;
    else if (pageInfo.type == QLatin1String("genre"))
        pageSize = 200;
}

} // namespace vantelo
