/*
 * Turns calls on a renderer into SOAP requests and its pushed notifications into renderEvent.
 * Actions pass through call(), most by way of transport(), and their faults surface as UpnpFault,
 * which renderStop and renderSetMedia partly absorb. Finished commands, state queries and
 * notifications update m_knownState, from which renderSetMedia decides whether to stop first. It
 * also fills the URI-to-id map that gives later answers and events our own ids. The responder
 * holds the SID that renewing and unsubscribing depend on.
 */
#include "server/dlna/RsRender.h"

#include "core/logging/Log.h"
#include "core/time/Clock.h"
#include "server/dlna/NotifyResponder.h"
#include "server/http/HttpClient.h"

#include <QtMath>

namespace vantelo {

namespace {
const QString kInstance = QStringLiteral("InstanceID");
const QString kActionGetMediaInfo = QStringLiteral("GetMediaInfo");
const QString kActionGetPositionInfo = QStringLiteral("GetPositionInfo");
const QString kActionGetTransportInfo = QStringLiteral("GetTransportInfo");
const QString kActionPause = QStringLiteral("Pause");
const QString kActionPlay = QStringLiteral("Play");
const QString kActionSeek = QStringLiteral("Seek");
const QString kActionSetAVTransportURI = QStringLiteral("SetAVTransportURI");
const QString kActionSetVolume = QStringLiteral("SetVolume");
const QString kActionStop = QStringLiteral("Stop");

SoapArguments instanceOnly()
{
    return {{kInstance, QStringLiteral("0")}};
}

// Either code makes renderSetMedia stop the renderer and hand the item over once more; other
// faults go to the caller.
bool isTransitionRefusal(int code)
{
    return code == 701 || code == 705;
}
} // namespace

// The responder's address is read from m_description, since the parameter has been moved from by
// then; this relies on m_description being declared before m_responder. As a child object the
// responder is deleted with the renderer.
RsRender::RsRender(RendererDescription description, std::shared_ptr<HttpClient> http)
    : m_description(std::move(description)), m_http(std::move(http)),
      m_responder(new NotifyResponder(QHostAddress(m_description.avTransport.controlUrl.host()), this))
{
    connect(m_responder, &NotifyResponder::notified, this, &RsRender::onNotify);
}

RsRender::~RsRender() = default;

void RsRender::updateDescription(const RendererDescription& description)
{
    m_description = description;
}

void RsRender::setValidFor(std::chrono::seconds maxAge)
{
    // Counted on the monotonic clock, so setting the computer's time neither shortens nor extends
    // it. A maxAge of 1800 s given at 10 s ends at 1810000 ms.
    m_validUntil = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().monotonic() + maxAge);
}

bool RsRender::expired() const
{
    // Without a setValidFor call there is no limit and the renderer does not expire; reaching the
    // limit exactly already counts as expired.
    return m_validUntil && Clock::instance().monotonic() >= *m_validUntil;
}

QString RsRender::renderInfo() const
{
    return QStringLiteral("%1 (%2 %3) %4")
        .arg(m_description.friendlyName, m_description.manufacturer, m_description.modelName, m_description.udn);
}

QString RsRender::renderName() const
{
    return m_description.friendlyName.isEmpty() ? m_description.udn : m_description.friendlyName;
}

QString RsRender::subscriptionId() const
{
    return m_responder->sid();
}

// The service, action and arguments are taken by value and live in the coroutine, so an
// updateDescription during the wait does not disturb a request under way.
QCoro::Task<QMap<QString, QString>> RsRender::call(UpnpService service, QString action, SoapArguments arguments)
{
    // Holds the renderer until the coroutine ends, even if the last outside owner lets go during a
    // wait. It requires the object to be owned by a shared_ptr.
    const auto self = shared_from_this();
    HttpRequest request = HttpRequest::post(
        service.controlUrl,
        RequestBody::raw(soapEnvelope(service.serviceType, action, arguments), "text/xml; charset=\"utf-8\""));
    request.headers.set("content-type", "text/xml; charset=\"utf-8\"");
    request.headers.set("soapaction", soapActionHeader(service.serviceType, action));
    request.maxRedirects = 0;
    QByteArray body;
    try {
        HttpResponse response = co_await m_http->send(request);
        body = response.body;
    } catch (const HttpError& error) {
        // A fault comes as 500 with its SOAP body; anything else is the transport's.
        if (error.statusCode() == 500 && error.response())
            readSoapAnswer(error.response()->body);
        // Reached when the error was no 500 with a body, or when that body was read without
        // throwing: the HTTP error itself then goes to the caller.
        throw;
    }
    co_return readSoapAnswer(body);
}

// Sends an AVTransport action. InstanceID 0 is filled in only when no arguments are given; an
// action with arguments of its own has to list it itself.
QCoro::Task<QMap<QString, QString>> RsRender::transport(QString action, SoapArguments arguments)
{
    if (arguments.isEmpty())
        arguments = instanceOnly();
    return call(m_description.avTransport, std::move(action), std::move(arguments));
}

// The id we handed over with a URI wins over the one in the renderer's metadata. If we set a URI
// with id 42 and the renderer reports it with id 0, the result is 42; for a URI we did not record,
// it is 0.
std::optional<QString> RsRender::idOf(const std::optional<QString>& uri, const std::optional<QString>& didlId) const
{
    if (uri) {
        const auto known = m_idsByUri.constFind(*uri);
        if (known != m_idsByUri.cend())
            return *known;
    }
    return didlId;
}

QCoro::Task<std::optional<RsMediaInfo>> RsRender::renderCurrentMedia()
{
    const auto self = shared_from_this();
    const QMap<QString, QString> answer = co_await transport(kActionGetMediaInfo);
    const QString uri = answer.value(QStringLiteral("CurrentURI"));
    if (uri.isEmpty())
        co_return std::nullopt;
    RsMediaInfo media = didlMediaInfo(answer.value(QStringLiteral("CurrentURIMetaData")));
    // The transport's own URI replaces whatever the metadata gave, and the id is then looked up by
    // it.
    media.uri = uri;
    media.id = idOf(uri, media.id);
    co_return media;
}

QCoro::Task<RsPlaybackState> RsRender::renderTransportState()
{
    const auto self = shared_from_this();
    const QMap<QString, QString> answer = co_await transport(kActionGetTransportInfo);
    const RsPlaybackState state = transportStateOf(answer.value(QStringLiteral("CurrentTransportState")));
    noteState(state);
    co_return state;
}

QCoro::Task<> RsRender::renderPause()
{
    const auto self = shared_from_this();
    co_await transport(kActionPause);
    // Noted only after the renderer has agreed: a fault or HTTP error leaves through the co_await
    // above and the known state stays as it was.
    noteState(RsPlaybackState::paused);
}

QCoro::Task<> RsRender::renderStop()
{
    const auto self = shared_from_this();
    try {
        co_await transport(kActionStop);
    } catch (const UpnpFault& fault) {
        // A 701 falls through to the note below, so the state is recorded as stopped just as after
        // a successful Stop.
        if (fault.code() != 701)
            throw;
    }
    noteState(RsPlaybackState::stopped);
}

QCoro::Task<> RsRender::renderPlay()
{
    const auto self = shared_from_this();
    SoapArguments arguments{{kInstance, QStringLiteral("0")}, {QStringLiteral("Speed"), QStringLiteral("1")}};
    co_await transport(kActionPlay, arguments);
    noteState(RsPlaybackState::playing);
}

QCoro::Task<RsPositionInfo> RsRender::renderPositionInfo()
{
    const auto self = shared_from_this();
    const QMap<QString, QString> answer = co_await transport(kActionGetPositionInfo);
    RsPositionInfo info;
    info.duration = upnpTimeSeconds(answer.value(QStringLiteral("TrackDuration")));
    info.position = upnpTimeSeconds(answer.value(QStringLiteral("RelTime")));
    co_return info;
}

QCoro::Task<> RsRender::renderSeek(quint64 seconds)
{
    const auto self = shared_from_this();
    SoapArguments arguments{{kInstance, QStringLiteral("0")},
                            {QStringLiteral("Unit"), QStringLiteral("REL_TIME")},
                            {QStringLiteral("Target"), upnpTimeText(seconds)}};
    co_await transport(kActionSeek, arguments);
}

// Takes the item by reference, so the caller must keep it alive until the task completes;
// renderSetMedia does so with its by-value parameter.
QCoro::Task<> RsRender::setTransportUri(const RsMediaInfo& media)
{
    SoapArguments arguments{{kInstance, QStringLiteral("0")},
                            {QStringLiteral("CurrentURI"), media.uri},
                            {QStringLiteral("CurrentURIMetaData"), didlLiteOf(media)}};
    co_await transport(kActionSetAVTransportURI, arguments);
}

QCoro::Task<> RsRender::renderSetMedia(RsMediaInfo media)
{
    const auto self = shared_from_this();
    // Recorded before the first wait, so that a notification arriving during the hand-over already
    // finds our id.
    if (media.id)
        m_idsByUri.insert(media.uri, *media.id);
    // An unknown state differs from stopped too, so the first item given to a newly found renderer
    // is preceded by a Stop.
    if (m_knownState != RsPlaybackState::stopped)
        co_await renderStop();
    // The refusal is carried out of the handler in a flag because C++ does not allow co_await
    // inside a catch block.
    bool refused = false;
    try {
        co_await setTransportUri(media);
    } catch (const UpnpFault& fault) {
        if (!isTransitionRefusal(fault.code()))
            throw;
        refused = true;
    }
    if (refused) {
        // Its state was not what we knew: stopped, it takes the item.
        co_await renderStop();
        // Tried just once more: a second refusal goes to the caller.
        co_await setTransportUri(media);
    }
    // A further item set right after this one skips the Stop, until a command, query or
    // notification records another state.
    noteState(RsPlaybackState::stopped);
}

QCoro::Task<> RsRender::renderSetVolume(float volume)
{
    const auto self = shared_from_this();
    if (!m_description.renderingControl)
        co_return;
    // Clamped before scaling, so the level stays within 0 to 100: 0.256 becomes 26, and 1.7
    // becomes 100.
    const int level = qRound(std::clamp(double(volume), 0.0, 1.0) * 100);
    SoapArguments arguments{{kInstance, QStringLiteral("0")},
                            {QStringLiteral("Channel"), QStringLiteral("Master")},
                            {QStringLiteral("DesiredVolume"), QString::number(level)}};
    co_await call(*m_description.renderingControl, kActionSetVolume, arguments);
}

QCoro::Task<> RsRender::renderSubscribe()
{
    const auto self = shared_from_this();
    // Must come before the request, which carries the callback URL the renderer will send its
    // events to.
    if (!m_responder->listen())
        throw std::runtime_error("no local address reaches the renderer");
    HttpRequest request = HttpRequest::make("SUBSCRIBE", m_description.avTransport.eventSubUrl);
    request.headers.set("callback", '<' + m_responder->callbackUrl().toEncoded() + '>');
    request.headers.set("nt", "upnp:event");
    request.headers.set("timeout", "Second-300");
    request.maxRedirects = 0;
    // Announced before sending, because the first event can arrive ahead of the answer that brings
    // the SID. Both outcomes below then call setSid, with an empty one on failure.
    m_responder->expectSid();
    QString sid;
    try {
        HttpResponse response = co_await m_http->send(request);
        sid = QString::fromUtf8(response.headers.valueOr("sid"));
    } catch (...) {
        m_responder->setSid({});
        throw;
    }
    // Set even when empty, so that no SID is held when the error below is thrown.
    m_responder->setSid(sid);
    if (sid.isEmpty())
        throw std::runtime_error("the renderer answered the subscription without a SID");
}

// Without a SID this is a plain subscription. With one, the request carries the SID but neither
// CALLBACK nor NT, which is how GENA tells a renewal from a new subscription.
QCoro::Task<> RsRender::renderRenewSubscription()
{
    const auto self = shared_from_this();
    if (m_responder->sid().isEmpty()) {
        co_await renderSubscribe();
        co_return;
    }
    HttpRequest request = HttpRequest::make("SUBSCRIBE", m_description.avTransport.eventSubUrl);
    request.headers.set("sid", m_responder->sid().toUtf8());
    request.headers.set("timeout", "Second-300");
    request.maxRedirects = 0;
    bool lapsed = false;
    try {
        HttpResponse response = co_await m_http->send(request);
        (void)response;
    } catch (const HttpError& error) {
        if (error.statusCode() != 412)
            throw;
        lapsed = true;
    }
    // Subscribes anew outside the handler, where waiting is allowed. The lapsed SID is dropped
    // first; errors other than 412 keep it.
    if (lapsed) {
        m_responder->setSid({});
        co_await renderSubscribe();
    }
}

QCoro::Task<> RsRender::renderUnsubscribe()
{
    const auto self = shared_from_this();
    const QString sid = m_responder->sid();
    if (sid.isEmpty())
        co_return;
    // Cleared before the wait: an overlapping second call finds nothing to do, and a failed
    // request does not bring the SID back.
    m_responder->setSid({});
    HttpRequest request = HttpRequest::make("UNSUBSCRIBE", m_description.avTransport.eventSubUrl);
    request.headers.set("sid", sid.toUtf8());
    request.maxRedirects = 0;
    HttpResponse response = co_await m_http->send(request);
    (void)response;
}

// Notifications without a transport state are dropped, even if they name a new URI. The state is
// noted before the signal, so a slot that calls renderSetMedia already works from it.
void RsRender::onNotify(const QByteArray& body)
{
    const std::optional<TransportChange> change = readTransportNotify(body);
    if (!change || !change->state)
        return;
    RsRenderEvent event;
    event.state = *change->state;
    noteState(event.state);
    event.mediaId = idOf(change->currentUri, change->metadataId);
    emit renderEvent(event);
}

} // namespace vantelo
