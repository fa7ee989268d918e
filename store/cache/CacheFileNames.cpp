/*
 * Tells cache files from foreign ones by a prefix: a server type's name followed directly by an
 * underscore.
 */
#include "store/cache/CacheFileNames.h"

#include "model/server/MusicServerType.h"

namespace vantelo {

bool isCacheNamedFile(const QString& fileName)
{
    for (const MusicServerType type : kAllServerTypes) {
        if (fileName.startsWith(serverTypeName(type) + u'_'))
            return true;
    }
    return false;
}

} // namespace vantelo
