/*
 * Builds the texts sent to a renderer: the SOAP envelope, its SOAPACTION header and the DIDL-Lite
 * description of an item. The DIDL-Lite text travels as an ordinary argument inside the envelope,
 * so it is escaped a second time there and the renderer unescapes it before parsing it as XML.
 */
#include "server/dlna/UpnpMessages.h"

#include <QXmlStreamWriter>

namespace vantelo {

QByteArray soapEnvelope(const QString& serviceType, const QString& action, const SoapArguments& arguments)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    // Written before any element is open, so the declaration lands on the Envelope that follows.
    xml.writeNamespace(soap, QStringLiteral("s"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeAttribute(soap, QStringLiteral("encodingStyle"), QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    // Declared on the action itself: some renderers look for it only there.
    xml.writeStartElement(QStringLiteral("u:") + action);
    xml.writeAttribute(QStringLiteral("xmlns:u"), serviceType);
    // Written in the order given, which callers must therefore choose: UPnP expects arguments in
    // the order the service declares them.
    for (const auto& [name, value] : arguments)
        xml.writeTextElement(name, value);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray soapActionHeader(const QString& serviceType, const QString& action)
{
    // The quotes are part of the header's value. Play on a service type T gives "T#Play".
    return '"' + serviceType.toUtf8() + '#' + action.toUtf8() + '"';
}

// Writes no XML declaration, since the result is a fragment to be embedded. Absent artist, album
// and cover leave their elements out altogether.
QString didlLiteOf(const RsMediaInfo& media)
{
    QString out;
    QXmlStreamWriter xml(&out);
    const QString didl = QStringLiteral("urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/");
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    const QString upnp = QStringLiteral("urn:schemas-upnp-org:metadata-1-0/upnp/");
    xml.writeDefaultNamespace(didl);
    xml.writeNamespace(dc, QStringLiteral("dc"));
    xml.writeNamespace(upnp, QStringLiteral("upnp"));
    xml.writeStartElement(didl, QStringLiteral("DIDL-Lite"));
    xml.writeStartElement(didl, QStringLiteral("item"));
    // An item without an id is sent as 0, which can come back as its id when the metadata is read.
    xml.writeAttribute(QStringLiteral("id"), media.id.value_or(QStringLiteral("0")));
    xml.writeAttribute(QStringLiteral("parentID"), QStringLiteral("-1"));
    xml.writeAttribute(QStringLiteral("restricted"), QStringLiteral("1"));
    xml.writeTextElement(dc, QStringLiteral("title"), media.title);
    if (media.artist) {
        // The artist is written under both names, as dc:creator and upnp:artist, so a renderer
        // that reads just one of them still finds it.
        xml.writeTextElement(dc, QStringLiteral("creator"), *media.artist);
        xml.writeTextElement(upnp, QStringLiteral("artist"), *media.artist);
    }
    if (media.album)
        xml.writeTextElement(upnp, QStringLiteral("album"), *media.album);
    if (media.cover)
        xml.writeTextElement(upnp, QStringLiteral("albumArtURI"), *media.cover);
    // Like kinds below, indexed by the enum's value and bound to the order of RsMediaType.
    static const char* const classes[] = {"object.item.videoItem", "object.item.audioItem.musicTrack",
                                          "object.item.imageItem"};
    xml.writeTextElement(upnp, QStringLiteral("class"), QLatin1String(classes[int(media.mediaType)]));
    static const char* const kinds[] = {"video", "audio", "image"};
    xml.writeStartElement(didl, QStringLiteral("res"));
    const QString type = media.mimeType && !media.mimeType->isEmpty()
        ? *media.mimeType
        : QLatin1String(kinds[int(media.mediaType)]) + QStringLiteral("/*");
    xml.writeAttribute(QStringLiteral("protocolInfo"), QStringLiteral("http-get:*:%1:*").arg(type));
    // Written through the writer so that an ampersand in the URI's query is escaped and the XML
    // stays well formed.
    xml.writeCharacters(media.uri);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return out;
}

} // namespace vantelo
