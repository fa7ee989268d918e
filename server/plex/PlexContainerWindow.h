#pragma once

#include "server/http/QueryItems.h"

namespace vantelo {

// The slice of a Plex list: "X-Plex-Container-Start" and "-Size".
inline QueryItems plexContainerWindow(qint64 start, qint64 size)
{
    return {{QStringLiteral("X-Plex-Container-Start"), QString::number(start)},
            {QStringLiteral("X-Plex-Container-Size"), QString::number(size)}};
}

} // namespace vantelo
