/*
 * Plays a UPnP media renderer on loopback: it answers SSDP searches over UDP, serves its
 * description, SOAP control and event subscriptions over HTTP, and fetches the media it is told to
 * play. A control request is checked in onControl and handed to the transport or rendering
 * handler; a change of transport state then goes through changeState, which notifies the
 * subscribers. The play position is never ticked but worked out on demand from a base in seconds
 * and the clock reading at which playing began, so the handlers must update both before they
 * report a new state or arm the end timer. Timers and positions use Clock::instance(), while
 * sockets and HTTP replies need a running event loop.
 */
#include "FakeRenderer.h"

#include "core/time/Clock.h"
#include "server/dlna/UpnpMessages.h"
#include "server/dlna/UpnpReplies.h"

#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <QXmlStreamWriter>
#include <pugixml.hpp>

namespace vantelo::test {

namespace {

// The description advertises these strings and onControl compares requests with them, so a client
// that copies the service type from the description passes the check.
const QString kTransportType = QStringLiteral("urn:schemas-upnp-org:service:AVTransport:1");
const QString kRenderingType = QStringLiteral("urn:schemas-upnp-org:service:RenderingControl:1");
const QString kDeviceType = QStringLiteral("urn:schemas-upnp-org:device:MediaRenderer:1");

// Required arguments of each action; one missing is fault 402.
const QMap<QString, QStringList>& requiredArguments()
{
    // An action that is not in the table yields an empty list from value(), so it passes the
    // argument check and is refused later by its handler with fault 401.
    static const QMap<QString, QStringList> table{
        {QStringLiteral("SetAVTransportURI"), {"InstanceID", "CurrentURI", "CurrentURIMetaData"}},
        {QStringLiteral("Play"), {"InstanceID", "Speed"}},
        {QStringLiteral("Pause"), {"InstanceID"}},
        {QStringLiteral("Stop"), {"InstanceID"}},
        {QStringLiteral("Seek"), {"InstanceID", "Unit", "Target"}},
        {QStringLiteral("GetTransportInfo"), {"InstanceID"}},
        {QStringLiteral("GetPositionInfo"), {"InstanceID"}},
        {QStringLiteral("GetMediaInfo"), {"InstanceID"}},
        {QStringLiteral("SetVolume"), {"InstanceID", "Channel", "DesiredVolume"}},
        {QStringLiteral("GetVolume"), {"InstanceID", "Channel"}},
    };
    return table;
}

// Cuts the prefix off a qualified name, since pugixml leaves names as written: "u:Play" becomes
// "Play". A name without a colon comes back whole.
QString localName(const char* name)
{
    const QString full = QString::fromUtf8(name);
    return full.section(u':', -1);
}

// The response element is named after the action, so "Play" is answered by "PlayResponse".
QByteArray soapReply(const QString& serviceType, const QString& action, const QList<std::pair<QString, QString>>& out)
{
    return soapEnvelope(serviceType, action + QStringLiteral("Response"), out);
}

// Builds a UPnP error: HTTP status 500 with a SOAP fault whose detail holds the numeric code. The
// faultcode and faultstring are the same for each error, so a client can tell errors apart only by
// errorCode and errorDescription.
FakeReply fault(int code, const QString& description)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    xml.writeNamespace(soap, QStringLiteral("s"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    xml.writeStartElement(soap, QStringLiteral("Fault"));
    xml.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("s:Client"));
    xml.writeTextElement(QStringLiteral("faultstring"), QStringLiteral("UPnPError"));
    xml.writeStartElement(QStringLiteral("detail"));
    xml.writeDefaultNamespace(QStringLiteral("urn:schemas-upnp-org:control-1-0"));
    xml.writeStartElement(QStringLiteral("UPnPError"));
    xml.writeTextElement(QStringLiteral("errorCode"), QString::number(code));
    xml.writeTextElement(QStringLiteral("errorDescription"), description);
    // Closes the elements still open, from UPnPError out to Envelope.
    xml.writeEndDocument();
    return FakeReply::text(body, "text/xml; charset=\"utf-8\"", 500);
}

FakeReply ok(const QString& serviceType, const QString& action, const QList<std::pair<QString, QString>>& out = {})
{
    return FakeReply::text(soapReply(serviceType, action, out), "text/xml; charset=\"utf-8\"");
}

} // namespace

// Sets up the search socket and the HTTP routes from the options. The description is built once
// here, so its name, UDN and service list are those of the options at construction.
FakeRenderer::FakeRenderer(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_network(std::make_unique<QNetworkAccessManager>())
{
    // Port 0 lets the system pick a free port, so several fakes can run side by side. No multicast
    // group is joined here; a search has to be sent straight to this port.
    m_ssdp.bind(QHostAddress::LocalHost, 0);
    connect(&m_ssdp, &QUdpSocket::readyRead, this, &FakeRenderer::onSearch);
    // The request is taken but its answer is put off by 24 * 3600 * 1000 = 86,400,000 ms, a full
    // day, so a client gets on only through its own timeout.
    if (m_options.hangDescription) {
        FakeReply never = FakeReply::xml(description());
        never.delayMs = 24 * 3600 * 1000;
        m_http.route("GET", QStringLiteral("/description.xml"), never);
    } else {
        m_http.route("GET", QStringLiteral("/description.xml"), FakeReply::xml(description()));
    }
    // The flag tells onControl which service the path belongs to: true for AVTransport, false for
    // RenderingControl. It decides both the expected service type and the handler.
    m_http.route("POST", QStringLiteral("/AVTransport/control"),
                 [this](const RecordedRequest& request) { return onControl(request, true); });
    // description() tests the same option, so the service is either both advertised and routed or
    // neither.
    if (m_options.renderingControl) {
        m_http.route("POST", QStringLiteral("/RenderingControl/control"),
                     [this](const RecordedRequest& request) { return onControl(request, false); });
    }
    // The wildcard brings other methods to onEvents too, which answers them with 405. The
    // description names the event URL even when this option is off, so a client may then try to
    // subscribe where no route was added.
    if (m_options.events) {
        m_http.route("*", QStringLiteral("/AVTransport/event"),
                     [this](const RecordedRequest& request) { return onEvents(request); });
    }
}

FakeRenderer::FakeRenderer() : FakeRenderer(Options()) {}

FakeRenderer::~FakeRenderer()
{
    // Event connections still open report into members about to go.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
        // Dropping the connections first keeps the delete from running the disconnected handler,
        // which would write to m_notifyStatuses. Left to the QObject base, the sockets would be
        // deleted after the members were already destroyed.
        socket->disconnect();
        delete socket;
    }
    if (m_endTimer)
        Clock::instance().cancel(m_endTimer);
}

// Answers SSDP searches for the renderer type or for everything; other datagrams are passed over
// in silence, as there is no error reply in SSDP.
void FakeRenderer::onSearch()
{
    // One readyRead can stand for several datagrams, and those left unread would hold back further
    // signals, so the queue is emptied each time.
    while (m_ssdp.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_ssdp.receiveDatagram();
        // Splitting at the line feed leaves a carriage return at the end of each line, which the
        // trimming below removes. The first line is the request line and is checked on its own.
        const QList<QByteArray> lines = datagram.data().split('\n');
        QMap<QByteArray, QByteArray> headers;
        for (const QByteArray& line : lines.mid(1)) {
            // Only the first colon separates name and value, so a HOST value keeps its port. Lines
            // without a name, such as the closing blank one, are skipped, and upper-casing the
            // names makes their lookup independent of case.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                headers.insert(line.left(colon).trimmed().toUpper(), line.mid(colon + 1).trimmed());
        }
        // MX has to be present and a whole number, but its value is not used: the delay of the
        // answer comes from answerDelay alone.
        bool mxOk = false;
        headers.value("MX").toInt(&mxOk);
        const QByteArray target = headers.value("ST");
        if (!m_answering || !lines.value(0).startsWith("M-SEARCH * HTTP/1.1") || headers.value("MAN") != "\"ssdp:discover\""
            || !mxOk || (target != kDeviceType.toUtf8() && target != "ssdp:all"))
            continue;
        // With this option the HOST header must name the SSDP multicast group, even though the
        // datagram itself came by unicast.
        if (m_options.searchNeedsGroupHost && headers.value("HOST") != "239.255.255.250:1900")
            continue;
        const QString host = m_options.locationHost.isEmpty() ? QStringLiteral("127.0.0.1") : m_options.locationHost;
        // A search for "ssdp:all" gets this same single answer, with the renderer type as ST
        // instead of an echo of the target.
        const QByteArray reply = "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=" + QByteArray::number(m_options.maxAge)
                                 + "\r\nEXT:\r\nLOCATION: http://"
                                 + host.toUtf8() + ':' + QByteArray::number(m_http.port())
                                 + "/description.xml\r\nSERVER: Linux UPnP/1.0 FakeRenderer/1\r\nST: "
                                 + kDeviceType.toUtf8() + "\r\nUSN: " + m_options.udn.toUtf8()
                                 + "::" + kDeviceType.toUtf8() + "\r\n\r\n";
        if (m_options.answerDelay.count() == 0) {
            m_ssdp.writeDatagram(reply, datagram.senderAddress(), quint16(datagram.senderPort()));
            continue;
        }
        // The sender's address and port are copied into the callback because the datagram is gone
        // by the time it runs.
        Clock::instance().schedule(m_options.answerDelay, this,
                                   [this, reply, to = datagram.senderAddress(), port = quint16(datagram.senderPort())] {
                                       m_ssdp.writeDatagram(reply, to, port);
                                   });
    }
}

// Builds the device description. Its control and event URLs are relative, so a client resolves
// them against the address it loaded the description from, and the paths must match the routes of
// the constructor. The name is escaped, while the UDN is inserted as given and so must hold no
// markup characters.
QByteArray FakeRenderer::description() const
{
    QByteArray services =
        "<service><serviceType>" + kTransportType.toUtf8()
        + "</serviceType><serviceId>urn:upnp-org:serviceId:AVTransport</serviceId>"
          "<SCPDURL>/AVTransport/scpd.xml</SCPDURL><controlURL>/AVTransport/control</controlURL>"
          "<eventSubURL>/AVTransport/event</eventSubURL></service>";
    if (m_options.renderingControl) {
        services += "<service><serviceType>" + kRenderingType.toUtf8()
                    + "</serviceType><serviceId>urn:upnp-org:serviceId:RenderingControl</serviceId>"
                      "<SCPDURL>/RenderingControl/scpd.xml</SCPDURL><controlURL>/RenderingControl/control</controlURL>"
                      "<eventSubURL>/RenderingControl/event</eventSubURL></service>";
    }
    return "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\"><specVersion><major>1</major>"
           "<minor>0</minor></specVersion><device><deviceType>"
           + kDeviceType.toUtf8() + "</deviceType><friendlyName>" + m_options.name.toHtmlEscaped().toUtf8()
           + "</friendlyName><manufacturer>Fake</manufacturer><modelName>Renderer</modelName><UDN>"
           + m_options.udn.toUtf8() + "</UDN><serviceList>" + services + "</serviceList></device></root>";
}

// Adds the whole seconds since playing began to the base: a base of 60 and 2500 ms of playing give
// 62. A negative m_playingSinceMs means the position stands still. The result is capped at the
// item's length, so a seek beyond the end reports the end.
quint64 FakeRenderer::positionSeconds() const
{
    if (m_streamFailed && m_options.playingWhenStreamFails)
        return 0;
    quint64 position = m_positionBase;
    if (m_playingSinceMs >= 0)
        position += quint64((Clock::instance().monotonic().count() - m_playingSinceMs) / 1000);
    return std::min(position, m_durations.value(m_uri, m_options.defaultLength));
}

// Picks the recorded requests by the end of their SOAPACTION header, such as '#Play"'; the '#'
// keeps a name from matching the tail of a longer one. How a call was answered plays no part.
// Transport calls come before rendering calls, so arrival order holds only within one service.
QList<RecordedRequest> FakeRenderer::soapCalls(const QString& action) const
{
    QList<RecordedRequest> calls;
    for (const QString& path : {QStringLiteral("/AVTransport/control"), QStringLiteral("/RenderingControl/control")}) {
        for (const RecordedRequest& request : m_http.requestsTo(path)) {
            if (request.header("soapaction").endsWith('#' + action.toUtf8() + '"'))
                calls << request;
        }
    }
    return calls;
}

// Checks a SOAP call in a fixed order: action and namespace (401), required arguments (402), then
// the instance (718). Only a call that passes all of them reaches a handler, so the handlers can
// rely on the required arguments being there, though not on their values.
FakeReply FakeRenderer::onControl(const RecordedRequest& request, bool transport)
{
    if (m_dead) {
        FakeReply cut;
        cut.dropConnection = true;
        return cut;
    }
    // m_headsHeld counts HEAD requests that timed out and are still open. One leaves control
    // working; from the second on, each control call hangs for a day until a HEAD finishes and
    // lowers the count.
    if (m_headsHeld >= 2) {
        FakeReply never = fault(501, QStringLiteral("Busy"));
        never.delayMs = 24 * 3600 * 1000;
        return never;
    }
    const QString serviceType = transport ? kTransportType : kRenderingType;
    pugi::xml_document doc;
    if (!doc.load_buffer(request.body.constData(), size_t(request.body.size())))
        return fault(401, QStringLiteral("Invalid Action"));
    pugi::xml_node body;
    // The default parse drops the XML declaration, so the document's first child is the envelope.
    // Without a Body the nodes stay null, which pugixml reads as empty names and values, and the
    // namespace check below then gives 401.
    for (pugi::xml_node node : doc.first_child().children()) {
        if (localName(node.name()) == QLatin1String("Body"))
            body = node;
    }
    const pugi::xml_node call = body.first_child();
    const QString action = localName(call.name());
    // The namespace is read from the call element itself: for "u:Play" the attribute "xmlns:u". A
    // declaration on the envelope, or a default namespace without a prefix, is not found and leads
    // to fault 401.
    const QString callNamespace = QString::fromUtf8(call.attribute(("xmlns:" + QString::fromUtf8(call.name()).section(u':', 0, 0)).toUtf8().constData()).value());
    // The quotes belong to the header value, so an unquoted SOAPACTION is refused.
    const QByteArray expected = '"' + serviceType.toUtf8() + '#' + action.toUtf8() + '"';
    if (request.header("soapaction") != expected || callNamespace != serviceType)
        return fault(401, QStringLiteral("Invalid Action ") + QString::fromUtf8(request.header("soapaction")) + u' ' + callNamespace + u' ' + QString::fromUtf8(request.body));
    // An empty element still counts as given, so empty CurrentURIMetaData passes the check for
    // missing arguments. When a name is repeated, the last value stands.
    QMap<QString, QString> arguments;
    for (pugi::xml_node argument : call.children())
        arguments.insert(localName(argument.name()), QString::fromUtf8(argument.text().get()));
    for (const QString& name : requiredArguments().value(action)) {
        if (!arguments.contains(name))
            return fault(402, QStringLiteral("Invalid Args"));
    }
    // Instance 0 is the only one. This comes before the action is looked up, so an unknown action
    // without an InstanceID gets 718 and not 401.
    if (arguments.value(QStringLiteral("InstanceID")) != QLatin1String("0"))
        return fault(718, QStringLiteral("Invalid InstanceID"));
    return transport ? onTransportAction(action, arguments) : onRenderingAction(action, arguments);
}

// Runs the transport's state machine. A command that the present state or a missing URI rules out
// gets 701. Play, Pause and Stop set the position fields first and call changeState after, so that
// the state and its position agree once the event goes out.
FakeReply FakeRenderer::onTransportAction(const QString& action, const QMap<QString, QString>& arguments)
{
    const QString type = kTransportType;
    if (action == QLatin1String("SetAVTransportURI")) {
        if (m_options.lockedWhilePlaying && m_state == QLatin1String("PLAYING"))
            return fault(705, QStringLiteral("Transport is locked"));
        if (!m_options.headBeforeAccept)
            return takeUri(arguments);
        // The answer waits for the HEAD of the URI.
        FakeReply reply;
        // The reply goes back unanswered and is completed through the shared object, which the
        // callback keeps alive. The arguments are copied as well, since this call has long
        // returned when the HEAD settles.
        reply.later = std::make_shared<FakeLaterReply>();
        askContentType(arguments.value(QStringLiteral("CurrentURI")),
                       [this, later = reply.later, arguments](const std::optional<QByteArray>& contentType) {
                           if (!contentType || contentType->isEmpty() || contentType->contains('*'))
                               later->answer(fault(714, QStringLiteral("Illegal MIME-type")));
                           else
                               later->answer(takeUri(arguments));
                       });
        return reply;
    }
    if (action == QLatin1String("Play")) {
        if (m_uri.isEmpty())
            return fault(701, QStringLiteral("Transition not available"));
        // A Play while already PLAYING succeeds without a second GET, event or restart of the
        // position.
        if (m_state != QLatin1String("PLAYING")) {
            m_playingSinceMs = Clock::instance().monotonic().count();
            // Kept apart from m_playingSinceMs, which Seek and Pause overwrite, because
            // lengthUnknownFor is measured from the Play itself.
            m_playStartedMs = m_playingSinceMs;
            // With pausedUriIgnored, Play after a pause goes on with the stream already fetched,
            // whatever URI was set meanwhile. In other cases Play fetches again, even when it
            // resumes from a pause.
            const bool resumeOld = m_options.pausedUriIgnored && m_state == QLatin1String("PAUSED_PLAYBACK");
            if (!resumeOld || m_fetchedUri.isEmpty())
                fetchMedia();
            // The state has to be PLAYING before scheduleEnd, which otherwise arms no timer.
            changeState(QStringLiteral("PLAYING"));
            scheduleEnd();
        }
        return ok(type, action);
    }
    if (action == QLatin1String("Pause")) {
        if (m_state != QLatin1String("PLAYING"))
            return fault(701, QStringLiteral("Transition not available"));
        // The position must be taken while m_playingSinceMs still holds: a base of 10 and 5
        // seconds of playing become a base of 15. With the two lines swapped, those 5 seconds
        // would be lost.
        m_positionBase = positionSeconds();
        m_playingSinceMs = -1;
        changeState(QStringLiteral("PAUSED_PLAYBACK"));
        return ok(type, action);
    }
    if (action == QLatin1String("Stop")) {
        if (m_state == QLatin1String("NO_MEDIA_PRESENT"))
            return fault(701, QStringLiteral("Transition not available"));
        // Clearing the failure matters under pausedUriIgnored, where takeUri ignores new URIs for
        // as long as it is set.
        m_streamFailed = false;
        m_fetchedUri.clear();
        m_positionBase = 0;
        m_playingSinceMs = -1;
        changeState(m_uri.isEmpty() ? QStringLiteral("NO_MEDIA_PRESENT") : QStringLiteral("STOPPED"));
        return ok(type, action);
    }
    if (action == QLatin1String("Seek")) {
        if (arguments.value(QStringLiteral("Unit")) != QLatin1String("REL_TIME"))
            return fault(710, QStringLiteral("Seek mode not supported"));
        if (m_uri.isEmpty())
            return fault(701, QStringLiteral("Transition not available"));
        // The target is not limited here; positionSeconds caps it and scheduleEnd treats a target
        // beyond the end as no time left. Seeking while stopped is allowed and sets where the next
        // Play begins.
        m_positionBase = upnpTimeSeconds(arguments.value(QStringLiteral("Target")));
        // Restarts the count from the new base. Otherwise a seek to 100 after 30 seconds of
        // playing would report 130.
        if (m_playingSinceMs >= 0)
            m_playingSinceMs = Clock::instance().monotonic().count();
        scheduleEnd();
        return ok(type, action);
    }
    if (action == QLatin1String("GetTransportInfo")) {
        return ok(type, action,
                  {{"CurrentTransportState", m_state}, {"CurrentTransportStatus", "OK"}, {"CurrentSpeed", "1"}});
    }
    if (action == QLatin1String("GetPositionInfo")) {
        if (m_failPositionInfo)
            return fault(501, QStringLiteral("Action Failed"));
        quint64 length = m_uri.isEmpty() ? 0 : m_durations.value(m_uri, m_options.defaultLength);
        // For a while after Play the duration is reported as zero, as if the stream's length were
        // not known yet; RelTime still advances. With lengthUnknownFor at 2000 ms, a query at 1500
        // ms gets 0 and one at 2000 ms the real length.
        if (m_playStartedMs >= 0 && Clock::instance().monotonic().count() - m_playStartedMs < m_options.lengthUnknownFor.count())
            length = 0;
        return ok(type, action,
                  {{"Track", m_uri.isEmpty() ? "0" : "1"},
                   {"TrackDuration", upnpTimeText(length)},
                   {"TrackMetaData", m_options.echoMetadata ? m_metadata : QString()},
                   {"TrackURI", m_uri},
                   {"RelTime", upnpTimeText(m_uri.isEmpty() ? 0 : positionSeconds())},
                   {"AbsTime", "NOT_IMPLEMENTED"},
                   {"RelCount", "2147483647"},
                   {"AbsCount", "2147483647"}});
    }
    if (action == QLatin1String("GetMediaInfo")) {
        // Unlike GetPositionInfo, this reports the duration without regard to lengthUnknownFor.
        return ok(type, action,
                  {{"NrTracks", m_uri.isEmpty() ? "0" : "1"},
                   {"MediaDuration", upnpTimeText(m_durations.value(m_uri, m_options.defaultLength))},
                   {"CurrentURI", m_uri},
                   {"CurrentURIMetaData", m_options.echoMetadata ? m_metadata : QString()},
                   {"NextURI", ""},
                   {"NextURIMetaData", ""},
                   {"PlayMedium", "NETWORK"},
                   {"RecordMedium", "NOT_IMPLEMENTED"},
                   {"WriteStatus", "NOT_IMPLEMENTED"}});
    }
    return fault(401, QStringLiteral("Invalid Action"));
}

// Stores a new URI, either at once or after the HEAD has settled. The answer is a success in all
// cases, so a client can find out whether the URI took effect only by asking for the position or
// media info or by watching the events.
FakeReply FakeRenderer::takeUri(const QMap<QString, QString>& arguments)
{
    const QString type = kTransportType;
    const QString action = QStringLiteral("SetAVTransportURI");
    if (m_options.pausedUriIgnored && m_streamFailed)
        return ok(type, action); // taken, and ignored
    // Set before changeState, so the event already carries the new URI and metadata.
    m_uri = arguments.value(QStringLiteral("CurrentURI"));
    m_metadata = arguments.value(QStringLiteral("CurrentURIMetaData"));
    // Paused on A and given B, the renderer now names B, but m_fetchedUri still holds A and the
    // next Play resumes without a GET.
    if (m_options.pausedUriIgnored && m_state == QLatin1String("PAUSED_PLAYBACK"))
        return ok(type, action); // reported, while the old stream stays
    m_positionBase = 0;
    m_playingSinceMs = -1;
    m_fetchedUri.clear();
    // Leaving PLAYING also cancels the end timer. If the state was STOPPED already, no event is
    // sent for the new URI.
    changeState(QStringLiteral("STOPPED"));
    return ok(type, action);
}

// Keeps one volume whatever Channel is named. A level that is not a number or lies outside 0 to
// 100 gets 402 and leaves the old volume; a change of volume sends no event.
FakeReply FakeRenderer::onRenderingAction(const QString& action, const QMap<QString, QString>& arguments)
{
    if (action == QLatin1String("SetVolume")) {
        bool valid = false;
        const int level = arguments.value(QStringLiteral("DesiredVolume")).toInt(&valid);
        if (!valid || level < 0 || level > 100)
            return fault(402, QStringLiteral("Invalid Args"));
        m_volume = level;
        return ok(kRenderingType, action);
    }
    if (action == QLatin1String("GetVolume"))
        return ok(kRenderingType, action, {{"CurrentVolume", QString::number(m_volume)}});
    return fault(401, QStringLiteral("Invalid Action"));
}

// Handles SUBSCRIBE and UNSUBSCRIBE. A SUBSCRIBE with a SID is a renewal, one without it creates a
// subscription.
FakeReply FakeRenderer::onEvents(const RecordedRequest& request)
{
    if (m_dead) {
        FakeReply cut;
        cut.dropConnection = true;
        return cut;
    }
    const QByteArray sid = request.header("sid");
    if (request.method == "SUBSCRIBE") {
        const bool fresh = !request.header("callback").isEmpty() || !request.header("nt").isEmpty();
        if (!sid.isEmpty()) {
            if (fresh) // a renewal carries the SID only
                return FakeReply::statusOnly(400);
            // A SID that was never given out, or was dropped since, gets 412, which tells the
            // client to subscribe anew. A valid renewal leaves the stored callback and sequence as
            // they are.
            if (!m_subscriptions.contains(QString::fromUtf8(sid)))
                return FakeReply::statusOnly(412);
            return FakeReply::statusOnly(200).withHeader("SID", sid).withHeader("TIMEOUT", "Second-300");
        }
        const QByteArray callback = request.header("callback");
        if (request.header("nt") != "upnp:event" || !callback.startsWith('<') || !callback.endsWith('>'))
            return FakeReply::statusOnly(412);
        const QString newSid = QStringLiteral("uuid:fake-sub-%1").arg(m_nextSid++);
        // The angle brackets are cut off the callback, so just one URL is supported. The sequence
        // starts at 0.
        m_subscriptions.insert(newSid, {QUrl(QString::fromUtf8(callback.mid(1, callback.size() - 2))), 0});
        // The initial event follows the answer.
        QMetaObject::invokeMethod(
            this,
            [this, newSid] {
                // The subscription may have been removed before the queued call runs. The check
                // also matters because operator[] would insert an empty entry for an unknown SID.
                if (m_subscriptions.contains(newSid))
                    notify(m_subscriptions[newSid], newSid, QHostAddress::LocalHost);
            },
            Qt::QueuedConnection);
        return FakeReply::statusOnly(200).withHeader("SID", newSid.toUtf8()).withHeader("TIMEOUT", "Second-300");
    }
    if (request.method == "UNSUBSCRIBE") {
        // remove() reports whether an entry was there, so cancelling the same SID twice gives 200
        // and then 412.
        if (!m_subscriptions.remove(QString::fromUtf8(sid)))
            return FakeReply::statusOnly(412);
        return FakeReply::statusOnly(200);
    }
    return FakeReply::statusOnly(405);
}

// Describes the present state as a LastChange event, which is an XML document carried as text
// inside another one.
QByteArray FakeRenderer::lastChangeBody() const
{
    QString inner;
    {
        QXmlStreamWriter xml(&inner);
        xml.writeDefaultNamespace(QStringLiteral("urn:schemas-upnp-org:metadata-1-0/AVT/"));
        xml.writeStartElement(QStringLiteral("Event"));
        xml.writeStartElement(QStringLiteral("InstanceID"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("0"));
        const QList<std::pair<QString, QString>> values{
            {"TransportState", m_state},
            {"CurrentTrackURI", m_uri},
            {"CurrentTrackMetaData", m_options.echoMetadata ? m_metadata : QString()}};
        for (const auto& [name, value] : values) {
            xml.writeEmptyElement(name);
            xml.writeAttribute(QStringLiteral("val"), value);
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    const QString gena = QStringLiteral("urn:schemas-upnp-org:event-1-0");
    xml.writeNamespace(gena, QStringLiteral("e"));
    xml.writeStartElement(gena, QStringLiteral("propertyset"));
    xml.writeStartElement(gena, QStringLiteral("property"));
    // Writing the inner document as text escapes its markup, so the receiver must parse twice:
    // first the property set, then the text of LastChange. Metadata, being XML inside an
    // attribute, is escaped once more than the rest.
    xml.writeTextElement(QStringLiteral("LastChange"), inner);
    xml.writeEndDocument();
    return body;
}

void FakeRenderer::sendEvent(const QHostAddress& from)
{
    for (auto it = m_subscriptions.begin(); it != m_subscriptions.end(); ++it)
        notify(*it, it.key(), from);
}

// Sends to the first subscriber's callback under a SID of the caller's choice, which need not be
// the subscriber's own. It uses up one number of that subscription's sequence, and without
// subscribers it does nothing.
void FakeRenderer::sendEventWithSid(const QString& sid)
{
    if (!m_subscriptions.isEmpty())
        notify(m_subscriptions.first(), sid, QHostAddress::LocalHost);
}

// Writes the NOTIFY by hand over a socket bound to `from`, the address the receiver sees as the
// sender. The body is built now, so it shows the state at the time of the call even if that
// changes before the connection opens. Each notification adds one entry to m_notifyStatuses,
// guarded by the flag the handlers share.
void FakeRenderer::notify(Subscription& subscription, const QString& sid, const QHostAddress& from)
{
    const QByteArray body = lastChangeBody();
    const QUrl callback = subscription.callback;
    const QByteArray request = "NOTIFY " + callback.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHOST: "
                               + callback.authority().toUtf8()
                               + "\r\nCONTENT-TYPE: text/xml; charset=\"utf-8\"\r\nNT: upnp:event\r\nNTS: "
                                 "upnp:propchange\r\nSID: "
                               + sid.toUtf8() + "\r\nSEQ: " + QByteArray::number(subscription.sequence++)
                               + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    // Being a child of the renderer lets the destructor find a socket that is still open.
    auto* socket = new QTcpSocket(this);
    socket->bind(from, 0);
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::connected, socket, [socket, request] { socket->write(request); });
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, answered] {
        const QByteArray head = socket->readAll();
        // In "HTTP/1.1 200 OK" the three characters from index 9 are "200". Only the first chunk
        // is looked at, so the status line has to arrive in it.
        if (!*answered)
            m_notifyStatuses << head.mid(9, 3).toInt();
        *answered = true;
        socket->disconnectFromHost();
    });
    // Refused or cut without an answer: status 0.
    connect(socket, &QTcpSocket::disconnected, socket, [this, socket, answered] {
        if (!*answered)
            m_notifyStatuses << 0;
        *answered = true;
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::errorOccurred, socket, [this, socket, answered](QAbstractSocket::SocketError) {
        // A refused connection was never open and so emits no disconnected signal; the status and
        // the cleanup have to come from here. Errors on a socket in another state are left to the
        // handler above.
        if (socket->state() != QAbstractSocket::UnconnectedState || *answered)
            return;
        m_notifyStatuses << 0;
        *answered = true;
        socket->deleteLater();
    });
    // No name lookup takes place: the callback's host must be a numeric address, and its port must
    // be written out.
    socket->connectToHost(QHostAddress(callback.host()), quint16(callback.port()));
}

// Puts the renderer into PLAYING without a control call, as if another controller had started the
// item. Nothing is fetched and no end timer is started here.
void FakeRenderer::playForeign(const QString& uri, const QString& metadata)
{
    m_uri = uri;
    m_metadata = metadata;
    m_positionBase = 0;
    m_playingSinceMs = Clock::instance().monotonic().count();
    // Assigned directly, without an event, so that changeState below sees a difference and
    // notifies even if the renderer was PLAYING already.
    m_state = QStringLiteral("STOPPED");
    changeState(QStringLiteral("PLAYING"));
}

// Forces a state from outside. Leaving PLAYING freezes the position first; setting PLAYING changes
// only the reported state and does not start the position running.
void FakeRenderer::setState(const QString& state)
{
    if (state != QLatin1String("PLAYING")) {
        m_positionBase = positionSeconds();
        m_playingSinceMs = -1;
    }
    changeState(state);
}

// Stores the state and notifies the subscribers; setting the same state again does neither. The
// URI and metadata must be up to date before the call, since the event is built from them here.
void FakeRenderer::changeState(const QString& state)
{
    if (state == m_state)
        return;
    m_state = state;
    // An end timer left running after a pause or stop would later move the position to the end of
    // the item.
    if (m_endTimer && state != QLatin1String("PLAYING")) {
        Clock::instance().cancel(m_endTimer);
        m_endTimer = 0;
    }
    sendEvent();
}

// Arms the timer that stops the item at its end, replacing an earlier one. It counts from
// m_positionBase alone, so the caller must have just restarted m_playingSinceMs.
void FakeRenderer::scheduleEnd()
{
    if (m_endTimer)
        Clock::instance().cancel(m_endTimer);
    m_endTimer = 0;
    if (m_state != QLatin1String("PLAYING"))
        return;
    const quint64 length = m_durations.value(m_uri, m_options.defaultLength);
    // At 180 of 200 seconds the timer gets 20. The comparison keeps the unsigned difference from
    // wrapping: a seek to 250 leaves 0 seconds, not a huge number.
    const quint64 left = length > m_positionBase ? length - m_positionBase : 0;
    m_endTimer = Clock::instance().schedule(std::chrono::seconds(left), this, [this] {
        // Cleared first, so changeState does not try to cancel the timer that is just firing.
        m_endTimer = 0;
        // The item ran out: stopped, the position kept at its end.
        m_positionBase = m_durations.value(m_uri, m_options.defaultLength);
        m_playingSinceMs = -1;
        changeState(QStringLiteral("STOPPED"));
    });
}

// Requests the current URI and collects the body and status for the test. The outcome arrives
// later through the event loop, so Play has already succeeded when a stream turns out to fail.
// m_mediaStatus is 0 until then, afterwards the HTTP status, or -1 if the request failed without
// one.
void FakeRenderer::fetchMedia()
{
    ++m_mediaRequests;
    m_mediaBytes.clear();
    m_mediaStatus = 0;
    m_fetchedUri = m_uri;
    m_streamFailed = false;
    QNetworkRequest request{QUrl(m_uri)};
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { m_mediaBytes += reply->readAll(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        m_mediaBytes += reply->readAll();
        m_mediaStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError && m_mediaStatus == 0)
            m_mediaStatus = -1;
        reply->deleteLater();
        // Without playingWhenStreamFails a failure only sets the flag: the state stays PLAYING and
        // the end timer keeps running.
        if (m_mediaStatus < 0 || m_mediaStatus >= 400) {
            m_streamFailed = true;
            if (m_options.playingWhenStreamFails) {
                // Stays PLAYING at 0:00:00, and never ends.
                m_positionBase = 0;
                if (m_endTimer)
                    Clock::instance().cancel(m_endTimer);
                m_endTimer = 0;
            }
        }
    });
}

// Announces departure with three notices: for the root device, the device's UDN and its type. They
// go by unicast to the given loopback port, although HOST names the multicast group. The fake
// itself keeps running.
void FakeRenderer::sayByebye(quint16 port)
{
    const QByteArray udn = m_options.udn.toUtf8();
    const QList<std::pair<QByteArray, QByteArray>> notices{
        {"upnp:rootdevice", udn + "::upnp:rootdevice"}, {udn, udn}, {kDeviceType.toUtf8(), udn + "::" + kDeviceType.toUtf8()}};
    for (const auto& [type, usn] : notices) {
        m_ssdp.writeDatagram("NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nNT: " + type
                                 + "\r\nNTS: ssdp:byebye\r\nUSN: " + usn + "\r\n\r\n",
                             QHostAddress::LocalHost, port);
    }
}

// Makes the renderer vanish without a byebye: control and event requests are cut off, searches go
// unanswered and, with the subscriptions gone, later state changes notify nobody.
void FakeRenderer::die()
{
    m_dead = true;
    m_answering = false;
    m_subscriptions.clear();
}

// Sends a HEAD for the URI and calls `done` once: with no value on a timeout, an empty one for an
// error status or a missing type, and the content type otherwise. The limit and the reply race
// each other, and the shared flag `settled` lets only the first of them report.
void FakeRenderer::askContentType(const QString& uri,
                                  std::function<void(const std::optional<QByteArray>&)> done)
{
    ++m_headsSent;
    QNetworkReply* reply = m_network->head(QNetworkRequest(QUrl(uri)));
    auto settled = std::make_shared<bool>(false);
    auto finish = std::make_shared<std::function<void(const std::optional<QByteArray>&)>>(std::move(done));
    // No answer within the limit (on the injectable clock): the HEAD is held
    // open, as the renderer would, and the URI refused.
    const quint64 limit = Clock::instance().schedule(kHeadLimit, this, [this, settled, finish] {
        *settled = true;
        ++m_headsHeld;
        (*finish)(std::nullopt);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, settled, finish, limit] {
        reply->deleteLater();
        // The limit has already reported, so a late answer only releases its place in m_headsHeld,
        // which can make onControl answer again.
        if (*settled) {
            --m_headsHeld;
            return;
        }
        *settled = true;
        Clock::instance().cancel(limit);
        // A failed connection has no status and reads as 0, so it takes the other branch, where
        // the missing header gives an empty type as well.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400)
            (*finish)(QByteArray());
        else
            (*finish)(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    });
}

} // namespace vantelo::test
