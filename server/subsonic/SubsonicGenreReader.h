#pragma once

#include "model/records/Genre.h"
#include "server/readers/ReplyXml.h"

namespace vantelo {

// A "genre" element: id and name are its text, "songCount" and "albumCount"
// integers (0 when absent); section "default", kind "subsonic".
Genre subsonicGenreFromXml(XmlNode element);

} // namespace vantelo
