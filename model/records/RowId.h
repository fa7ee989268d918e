#pragma once

#include <QString>

namespace vantelo {

// The key of an item across servers: the server kind's name, "_", the server
// configuration's id, "_", the server's own item id ("emby_s1_x").
inline QString rowIdFor(const QString& serverType, const QString& serverId, const QString& itemId)
{
    return serverType + u'_' + serverId + u'_' + itemId;
}

} // namespace vantelo
