#pragma once

#include "server/readers/ReplyXml.h"
#include "server/records/MSSection.h"
#include "server/records/PlexConnection.h"
#include "server/records/PlexMatch.h"
#include "server/records/PlexResource.h"
#include "server/records/PlexServerInfo.h"
#include "server/records/PlexUser.h"

namespace vantelo {

// Readers of the Plex account service's and the Plex server's own XML (the
// library items have theirs in PlexReaders.h). Flags are true when the
// attribute reads "1"; a whole number that does not parse throws
// ReplyReadError naming the attribute.

// The sign-in reply: the root element and its first "profile" child. Absent
// time stamps give the current time.
PlexUser plexUserFromXml(const QByteArray& reply);
// One "resource" element with the connections of its first child element.
PlexResource plexResourceFromElement(XmlNode element);
PlexConnection plexConnectionFromElement(XmlNode element);
// One "Directory" element of "library/sections".
MSSection sectionFromPlexDirectory(XmlNode element);
// One child element of a metadata-matches reply.
PlexMatch plexMatchFromElement(XmlNode element);
// The root element of the server root's reply.
PlexServerInfo plexServerInfoFromXml(XmlNode root);

} // namespace vantelo
