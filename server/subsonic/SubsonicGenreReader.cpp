/*
 * Builds a Genre record from one "genre" element, whose text serves as both id and name.
 */
#include "server/subsonic/SubsonicGenreReader.h"

#include "server/subsonic/SubsonicReply.h"

namespace vantelo {

Genre subsonicGenreFromXml(XmlNode element)
{
    XmlReplyFields fields(element);
    // An element without text gives an empty id and name.
    const QString name = elementText(element);
    return newGenre(name, name, QStringLiteral("default"), QStringLiteral("subsonic"), fields.integer("songCount", 0),
                    fields.integer("albumCount", 0));
}

} // namespace vantelo
