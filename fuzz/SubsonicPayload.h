#pragma once

#include "FuzzSupport.h"
#include "server/readers/SubsonicReaders.h"
#include "server/subsonic/SubsonicGenreReader.h"
#include "server/subsonic/SubsonicReply.h"

namespace vantelo::fuzz {

// Every Subsonic reader over the payload of a reply and over each element
// inside it, under every element name the client reads.
inline void readSubsonicPayload(const SubsonicReply& reply)
{
    const XmlNode payload = reply.payload();
    if (!payload)
        return;
    const QString server = QStringLiteral("srv");
    auto readAll = [&](XmlNode container) {
        for (const char* name : {"song", "entry", "child"})
            readSubsonicSongs(container, server, name);
        readSubsonicAlbums(container, server);
        readSubsonicArtists(container, server);
        readSubsonicPlaylists(container, server);
        for (XmlNode genre : container.children("genre"))
            readOrRefuse([&] { subsonicGenreFromXml(genre); });
        elementText(container);
    };
    readAll(payload);
    for (XmlNode child : payload.children())
        readAll(child);
}

// One input read as a Subsonic reply by `parse` (the XML or the JSON form),
// then by every reader.
inline void readSubsonicReply(SubsonicReply (*parse)(const QByteArray&), const uint8_t* data, size_t size)
{
    startApp();
    readOrRefuse([&] {
        const SubsonicReply reply = parse(bytesOf(data, size));
        (void)reply.type();
        readSubsonicPayload(reply);
    });
}

} // namespace vantelo::fuzz
