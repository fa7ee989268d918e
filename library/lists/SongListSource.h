#pragma once

#include "model/lists/ListFilter.h"
#include "playback/queue/SongListPageInfo.h"

#include <QString>
#include <optional>

namespace vantelo {

// The paging state of one song list, as a list page starts it: page 1 of
// 1000 songs for a folder, 200 for a genre, 100 for any other list; more
// pages assumed until one says otherwise.
struct SongListSource {
    SongListPageInfo pageInfo;
    qint64 page = 1;
    int pageSize = 100;
    qint64 total = 0;
    bool hasMore = true;
    QString keyword;  // the list's search text; a keyword filter when not blank
    std::optional<ListFilter> filter;  // one further filter of the list
    bool forceRemote = false;  // the next request goes to the server (genre lists)
    bool hasRules = false;     // a playlist with rules (a smart playlist)
    QString subTitle;          // the device's songs: the space their files take

    explicit SongListSource(SongListPageInfo info);
};

} // namespace vantelo
