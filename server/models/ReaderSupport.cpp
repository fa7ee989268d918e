/*
 * Keeps one shared text per server type and one for the default section, built on first use, so
 * readers get references that last until the program ends.
 */
#include "server/models/ReaderSupport.h"

#include <array>

namespace vantelo::readers {

const QString& kindText(MusicServerType type)
{
    static const std::array<QString, 6> names = [] {
        std::array<QString, 6> all;
        for (MusicServerType kind : kAllServerTypes)
            all[size_t(serverTypeIndex(kind))] = serverTypeName(kind);
        return all;
    }();
    return names[size_t(serverTypeIndex(type))];
}

const QString& defaultSectionId()
{
    static const QString section = QStringLiteral("default");
    return section;
}

} // namespace vantelo::readers
