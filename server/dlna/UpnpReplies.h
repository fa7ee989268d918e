#pragma once

#include "server/dlna/RsRecords.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QUrl>
#include <optional>
#include <stdexcept>

namespace vantelo {

// The largest XML document taken from a renderer; a longer one is refused.
inline constexpr qsizetype kMaxUpnpXmlBytes = 256 * 1024;

// A renderer's answer to an M-SEARCH.
struct SsdpReply {
    QUrl location;
    QString searchTarget;
    QString usn;
    int maxAgeSeconds = 1800;
};
// A 200 answer naming a MediaRenderer (any version) whose LOCATION is an
// http address on `sender` itself; nothing otherwise.
std::optional<SsdpReply> readSsdpReply(const QByteArray& datagram, const QHostAddress& sender);
// The UDN of a device leaving the network: a "NOTIFY * HTTP/1.1" with
// "NTS: ssdp:byebye" whose USN starts with "uuid:"; nothing otherwise.
std::optional<QString> readSsdpByebye(const QByteArray& datagram);

struct UpnpService {
    QString serviceType; // as the description declares it, version included
    QUrl controlUrl;
    QUrl eventSubUrl;
};

// What a device description tells about one MediaRenderer.
struct RendererDescription {
    QString udn;
    QString friendlyName;
    QString manufacturer;
    QString modelName;
    UpnpService avTransport;
    std::optional<UpnpService> renderingControl;
};
// The first MediaRenderer of the description fetched from `location`, with an
// AVTransport; every service address resolved and on the location's host.
// Nothing for a document that is too large, has a DTD, is no XML, or lacks them.
std::optional<RendererDescription> readRendererDescription(const QByteArray& xml, const QUrl& location);

// A SOAP fault of a renderer (UPnPError), or an answer it could not give.
class UpnpFault : public std::runtime_error {
public:
    UpnpFault(int code, const QString& description);
    int code() const { return m_code; }

private:
    int m_code;
};
// The output arguments of a SOAP answer, by name. Throws UpnpFault for a
// fault (code 0 when it names none) and for a document that is no answer.
QMap<QString, QString> readSoapAnswer(const QByteArray& xml);

// What one GENA NOTIFY of an AVTransport says; every part optional.
struct TransportChange {
    std::optional<RsPlaybackState> state;
    std::optional<QString> currentUri;
    std::optional<QString> metadataId; // the item id of CurrentTrackMetaData
};
// Reads the LastChange of an AVTransport NOTIFY body; nothing when the body is
// no property set.
std::optional<TransportChange> readTransportNotify(const QByteArray& xml);

// PLAYING, PAUSED_PLAYBACK and TRANSITIONING map over; everything else is stopped.
RsPlaybackState transportStateOf(const QString& text);
// "H+:MM:SS[.F]" in whole seconds; NOT_IMPLEMENTED and anything unreadable are 0.
quint64 upnpTimeSeconds(const QString& text);
// Whole seconds as "H:MM:SS".
QString upnpTimeText(quint64 seconds);
// The id of the first item of DIDL-Lite metadata, read leniently (renderers
// echo metadata that is not always well-formed).
std::optional<QString> didlItemId(const QString& metadata);
// The item id, title, artist, album and cover of DIDL-Lite metadata, leniently.
RsMediaInfo didlMediaInfo(const QString& metadata);

} // namespace vantelo
