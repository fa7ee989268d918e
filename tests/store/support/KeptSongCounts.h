#pragma once

#include <QString>

namespace vantelo::test {

// Each section's kept number of songs and each section's rows counted, one
// "server/section=songs" line per section, sorted: the two lists are equal
// when the kept numbers are right.
inline QString keptSongCountLines()
{
    return QStringLiteral("select server_id || '/' || section_id || '=' || songs from song_scope_count "
                          "where songs != 0 order by 1");
}

inline QString countedSongLines()
{
    return QStringLiteral("select server_id || '/' || section_id || '=' || count(*) from song "
                          "group by server_id, section_id order by 1");
}

} // namespace vantelo::test
