/*
 * Turns what UPnP renderers send (SSDP datagrams, device descriptions, SOAP answers, event bodies,
 * DIDL-Lite metadata) into plain records. The XML readers pass their bytes through parseUpnpXml()
 * and then walk the tree with child() and path(), which ignore namespace prefixes and let a
 * missing element flow on as a null node. Discovery data is tied to its origin: a LOCATION has to
 * name the sender, and service addresses have to stay on the location's host. Refused input gives
 * an empty optional, an empty record or a default value, except in readSoapAnswer(), which throws
 * UpnpFault. The functions share no mutable state, so they can be called in any order.
 */
#include "server/dlna/UpnpReplies.h"

#include "server/dlna/PeerListener.h"

#include <QRegularExpression>
#include <cstring>
#include <pugixml.hpp>

namespace vantelo {

namespace {

// The version after the last colon is left open: "...:MediaRenderer:1" and "...:MediaRenderer:3"
// both pass. The closing colon in the prefix keeps out longer type names that merely begin the
// same way.
bool isMediaRendererType(const QString& type)
{
    return type.startsWith(QLatin1String("urn:schemas-upnp-org:device:MediaRenderer:"));
}

bool isServiceOf(const QString& type, QLatin1String name)
{
    return type.startsWith(QLatin1String("urn:schemas-upnp-org:service:") + name + u':');
}

// Parses a renderer's document: bounded in size, never with a DTD (no
// entity of the sender's is ever expanded).
bool parseUpnpXml(pugi::xml_document& doc, const QByteArray& xml)
{
    // These checks run on the raw bytes before pugixml sees them, so a refused document costs no
    // parsing. The embedded documents of readTransportNotify() and didlItem() come through here
    // too and meet the same limit.
    if (xml.size() > kMaxUpnpXmlBytes || xml.contains("<!DOCTYPE") || xml.contains("<!ENTITY"))
        return false;
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    // load_buffer() copies the bytes into the document, so `xml` may go away while nodes of `doc`
    // are still in use.
    return bool(doc.load_buffer(xml.constData(), size_t(xml.size()), options));
}

QString text(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.text().get()).trimmed();
}

// The child of `node` whose name without its namespace prefix is `name`.
pugi::xml_node child(const pugi::xml_node& node, const char* name)
{
    // Prefixes are the sender's choice, so "s:Body" and "SOAP-ENV:Body" both answer to "Body". The
    // comparison is case-sensitive, the first match wins, and a null `node` has no children and
    // yields a null node again.
    for (pugi::xml_node each : node.children()) {
        const char* full = each.name();
        const char* colon = std::strrchr(full, ':');
        if (std::strcmp(colon ? colon + 1 : full, name) == 0)
            return each;
    }
    return {};
}

// A missing step turns `node` null and the remaining steps keep it null, so callers test just the
// final result.
pugi::xml_node path(pugi::xml_node node, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        node = child(node, name);
    return node;
}

std::optional<QUrl> serviceAddress(const QUrl& base, const QString& relative, const QUrl& location)
{
    // An empty reference would resolve to `base` itself and pass for a service address, so it is
    // refused first.
    if (relative.isEmpty())
        return std::nullopt;
    const QUrl resolved = base.resolved(QUrl(relative));
    if (resolved.scheme() != QLatin1String("http") || resolved.host() != location.host())
        return std::nullopt;
    return resolved;
}

std::optional<UpnpService> readService(const pugi::xml_node& node, const QUrl& base, const QUrl& location)
{
    UpnpService service;
    service.serviceType = text(child(node, "serviceType"));
    const auto control = serviceAddress(base, text(child(node, "controlURL")), location);
    const auto events = serviceAddress(base, text(child(node, "eventSubURL")), location);
    // A service without a usable control address cannot be commanded and is dropped. A missing
    // event address is tolerated and leaves eventSubUrl empty, so test it before subscribing.
    if (!control)
        return std::nullopt;
    service.controlUrl = *control;
    service.eventSubUrl = events.value_or(QUrl());
    return service;
}

std::optional<RendererDescription> readDevice(const pugi::xml_node& device, const QUrl& base, const QUrl& location,
                                              int depth)
{
    // The root device is depth 0, so five levels are read; the bound keeps a deeply nested
    // document from driving the recursion further.
    if (depth > 4)
        return std::nullopt;
    if (isMediaRendererType(text(child(device, "deviceType")))) {
        RendererDescription found;
        found.udn = text(child(device, "UDN"));
        found.friendlyName = text(child(device, "friendlyName"));
        found.manufacturer = text(child(device, "manufacturer"));
        found.modelName = text(child(device, "modelName"));
        bool hasTransport = false;
        for (pugi::xml_node node : child(device, "serviceList").children()) {
            const QString type = text(child(node, "serviceType"));
            // hasTransport is set once readService() succeeds, so an AVTransport entry with a
            // refused address does not block a later usable one. RenderingControl below works the
            // same way through its empty optional.
            if (isServiceOf(type, QLatin1String("AVTransport")) && !hasTransport) {
                if (auto service = readService(node, base, location)) {
                    found.avTransport = *service;
                    hasTransport = true;
                }
            } else if (isServiceOf(type, QLatin1String("RenderingControl")) && !found.renderingControl) {
                found.renderingControl = readService(node, base, location);
            }
        }
        // A renderer lacking a transport or a UDN is not the end of the search: control falls
        // through to its embedded devices, depth first in document order.
        if (hasTransport && !found.udn.isEmpty())
            return found;
    }
    for (pugi::xml_node inner : child(device, "deviceList").children()) {
        if (auto found = readDevice(inner, base, location, depth + 1))
            return found;
    }
    return std::nullopt;
}

QString headerValue(const QList<QByteArray>& lines, const char* name)
{
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    return {};
}

bool sameHost(const QString& host, const QHostAddress& sender)
{
    // QHostAddress parses literal addresses and does no name lookup, so a LOCATION with a host
    // name gives a null address and is refused.
    const QHostAddress named(host);
    return !named.isNull() && sameHostAddress(named, sender);
}

} // namespace

UpnpFault::UpnpFault(int code, const QString& description)
    : std::runtime_error(QStringLiteral("UPnP error %1: %2").arg(code).arg(description).toStdString()), m_code(code)
{
}

std::optional<SsdpReply> readSsdpReply(const QByteArray& datagram, const QHostAddress& sender)
{
    if (datagram.size() > 8192)
        return std::nullopt;
    const QList<QByteArray> lines = datagram.split('\n');
    if (lines.isEmpty() || !lines.first().trimmed().startsWith("HTTP/1.1 200"))
        return std::nullopt;
    SsdpReply reply;
    reply.searchTarget = headerValue(lines, "ST");
    reply.usn = headerValue(lines, "USN");
    // StrictMode makes a malformed address invalid instead of repairing it, and an empty one is
    // invalid as well, so a reply without LOCATION fails the check below.
    reply.location = QUrl(headerValue(lines, "LOCATION"), QUrl::StrictMode);
    if (!isMediaRendererType(reply.searchTarget) || !reply.location.isValid()
        || reply.location.scheme() != QLatin1String("http") || !sameHost(reply.location.host(), sender))
        return std::nullopt;
    // Seven digits at most keep toInt() within range. Without a match the record keeps its default
    // of 1800 seconds.
    static const QRegularExpression maxAge(QStringLiteral("max-age\\s*=\\s*(\\d{1,7})"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto match = maxAge.match(headerValue(lines, "CACHE-CONTROL"));
    if (match.hasMatch())
        reply.maxAgeSeconds = match.captured(1).toInt();
    return reply;
}

std::optional<QString> readSsdpByebye(const QByteArray& datagram)
{
    if (datagram.size() > 8192)
        return std::nullopt;
    const QList<QByteArray> lines = datagram.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != "NOTIFY * HTTP/1.1"
        || headerValue(lines, "NTS").compare(QLatin1String("ssdp:byebye"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // "uuid:<device>" alone or followed by "::" and the type it announced.
    const QString udn = headerValue(lines, "USN").section(QStringLiteral("::"), 0, 0);
    // "uuid:" is five characters long, so a USN with nothing behind the prefix names no device and
    // is refused.
    if (!udn.startsWith(QLatin1String("uuid:")) || udn.size() <= 5)
        return std::nullopt;
    return udn;
}

std::optional<RendererDescription> readRendererDescription(const QByteArray& xml, const QUrl& location)
{
    pugi::xml_document doc;
    if (!parseUpnpXml(doc, xml))
        return std::nullopt;
    const pugi::xml_node root = child(doc, "root");
    QUrl base = location;
    const QString urlBase = text(child(root, "URLBase"));
    if (!urlBase.isEmpty()) {
        const QUrl declared(urlBase);
        // URLBase replaces the base only when it stays on the host the description came from;
        // otherwise relative addresses resolve against `location`. The service addresses are
        // compared with `location` in either case.
        if (declared.scheme() == QLatin1String("http") && declared.host() == location.host())
            base = declared;
    }
    return readDevice(child(root, "device"), base, location, 0);
}

QMap<QString, QString> readSoapAnswer(const QByteArray& xml)
{
    pugi::xml_document doc;
    if (!parseUpnpXml(doc, xml))
        throw UpnpFault(0, QStringLiteral("unreadable SOAP answer"));
    const pugi::xml_node body = path(doc, {"Envelope", "Body"});
    // The fault has to be looked for before the answer: it is an element of the Body too and would
    // otherwise be read as output arguments.
    if (const pugi::xml_node fault = child(body, "Fault")) {
        const pugi::xml_node error = path(fault, {"detail", "UPnPError"});
        bool ok = false;
        // A missing or non-numeric errorCode leaves `ok` false and is thrown as code 0. The
        // description falls back to the SOAP faultstring when the UPnPError has none.
        const int code = text(child(error, "errorCode")).toInt(&ok);
        QString description = text(child(error, "errorDescription"));
        if (description.isEmpty())
            description = text(child(fault, "faultstring"));
        throw UpnpFault(ok ? code : 0, description);
    }
    // A missing Envelope or Body arrives here as a null node, so it ends in the same exception as
    // an empty Body.
    const pugi::xml_node answer = body.first_child();
    if (!answer || answer.type() != pugi::node_element)
        throw UpnpFault(0, QStringLiteral("empty SOAP answer"));
    QMap<QString, QString> arguments;
    for (pugi::xml_node argument : answer.children()) {
        // Argument names keep any prefix they carry and values are not trimmed, unlike those read
        // with text(). When a name repeats, the last value replaces the earlier ones.
        if (argument.type() == pugi::node_element)
            arguments.insert(QString::fromUtf8(argument.name()), QString::fromUtf8(argument.text().get()));
    }
    return arguments;
}

std::optional<TransportChange> readTransportNotify(const QByteArray& xml)
{
    pugi::xml_document doc;
    if (!parseUpnpXml(doc, xml))
        return std::nullopt;
    const pugi::xml_node set = child(doc, "propertyset");
    if (!set)
        return std::nullopt;
    TransportChange change;
    for (pugi::xml_node property : set.children()) {
        const pugi::xml_node lastChange = child(property, "LastChange");
        if (!lastChange)
            continue;
        // LastChange carries a second XML document as escaped text. Reading the text has already
        // undone the escaping, so it is parsed again on its own; an unreadable one skips this
        // property and leaves the others to be read.
        pugi::xml_document inner;
        if (!parseUpnpXml(inner, QByteArray(lastChange.text().get())))
            continue;
        const pugi::xml_node instance = path(inner, {"Event", "InstanceID"});
        if (const auto state = child(instance, "TransportState"))
            change.state = transportStateOf(QString::fromUtf8(state.attribute("val").value()));
        // The order of names is the order of preference: the current track first, then the address
        // set on the transport. The first value found is kept across properties, whereas a later
        // TransportState replaces an earlier one.
        for (const char* name : {"CurrentTrackURI", "AVTransportURI"}) {
            if (const auto uri = child(instance, name); uri && !change.currentUri)
                change.currentUri = QString::fromUtf8(uri.attribute("val").value());
        }
        for (const char* name : {"CurrentTrackMetaData", "AVTransportURIMetaData"}) {
            // didlItemId() gives nothing for metadata without a readable item id, so the loop then
            // tries AVTransportURIMetaData.
            if (const auto meta = child(instance, name); meta && !change.metadataId)
                change.metadataId = didlItemId(QString::fromUtf8(meta.attribute("val").value()));
        }
    }
    return change;
}

RsPlaybackState transportStateOf(const QString& text)
{
    // The match is exact and case-sensitive: "playing" or "NO_MEDIA_PRESENT" both end as stopped.
    if (text == QLatin1String("PLAYING"))
        return RsPlaybackState::playing;
    if (text == QLatin1String("PAUSED_PLAYBACK"))
        return RsPlaybackState::paused;
    if (text == QLatin1String("TRANSITIONING"))
        return RsPlaybackState::transitioning;
    return RsPlaybackState::stopped;
}

quint64 upnpTimeSeconds(const QString& text)
{
    // The fraction may be decimal or a ratio and is dropped: "1:02:03.5" gives 3600 + 120 + 3 =
    // 3723. Minutes and seconds are not held below 60, so "0:90:00" is 5400. A negative time does
    // not match.
    static const QRegularExpression form(QStringLiteral("^\\s*\\+?(\\d{1,9}):(\\d{1,2}):(\\d{1,2})(?:\\.\\d+(?:/\\d+)?)?\\s*$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return 0;
    return match.captured(1).toULongLong() * 3600 + match.captured(2).toULongLong() * 60 + match.captured(3).toULongLong();
}

QString upnpTimeText(quint64 seconds)
{
    // 3723 becomes "1:02:03": hours are unpadded and may grow past two digits, minutes and seconds
    // are filled to two.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// Renderers may echo "&" unescaped: repair bare ampersands before parsing.
QByteArray repairedAmpersands(const QString& metadata)
{
    // The lookahead spares the five predefined entities and numeric references, so text that is
    // already escaped is not escaped twice: "a&b" becomes "a&amp;b" while "a&amp;b" stays. Other
    // entities such as "&nbsp;" turn into literal text.
    static const QRegularExpression bare(QStringLiteral("&(?!(?:amp|lt|gt|quot|apos|#\\d+|#x[0-9a-fA-F]+);)"));
    QString repaired = metadata;
    repaired.replace(bare, QStringLiteral("&amp;"));
    return repaired.toUtf8();
}

// The returned node points into `doc`, which the caller therefore owns and has to keep alive while
// using it. An item is preferred; a container serves when there is none.
pugi::xml_node didlItem(pugi::xml_document& doc, const QString& metadata)
{
    if (metadata.trimmed().isEmpty() || !parseUpnpXml(doc, repairedAmpersands(metadata)))
        return {};
    const pugi::xml_node didl = child(doc, "DIDL-Lite");
    pugi::xml_node item = child(didl, "item");
    return item ? item : child(didl, "container");
}

std::optional<QString> optionalText(const pugi::xml_node& node)
{
    // Absent and empty are kept apart: an empty artist element gives an empty string, and
    // didlMediaInfo() then does not fall back to the creator.
    if (!node)
        return std::nullopt;
    return text(node);
}

} // namespace

std::optional<QString> didlItemId(const QString& metadata)
{
    pugi::xml_document doc;
    const pugi::xml_node item = didlItem(doc, metadata);
    if (!item || !item.attribute("id"))
        return std::nullopt;
    return QString::fromUtf8(item.attribute("id").value());
}

RsMediaInfo didlMediaInfo(const QString& metadata)
{
    pugi::xml_document doc;
    const pugi::xml_node item = didlItem(doc, metadata);
    RsMediaInfo info;
    if (!item)
        return info;
    if (item.attribute("id"))
        info.id = QString::fromUtf8(item.attribute("id").value());
    info.title = text(child(item, "title"));
    info.artist = optionalText(child(item, "artist"));
    if (!info.artist)
        info.artist = optionalText(child(item, "creator"));
    info.album = optionalText(child(item, "album"));
    info.cover = optionalText(child(item, "albumArtURI"));
    return info;
}

} // namespace vantelo
