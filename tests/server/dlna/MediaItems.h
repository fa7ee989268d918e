/*
 * Builds a media record with just id, address and title set; other fields keep their defaults.
 */
#pragma once

#include "server/dlna/RsRecords.h"

namespace vantelo::test {

inline RsMediaInfo mediaItem(const QString& id, const QString& uri, const QString& title)
{
    RsMediaInfo media;
    media.id = id;
    media.uri = uri;
    media.title = title;
    return media;
}

} // namespace vantelo::test
